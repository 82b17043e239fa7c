#pragma once

#include "Platform/ScreenshotTool.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>
#include <functional>

// Screenshots through the desktop's screenshot portal (org.freedesktop.portal.Screenshot on the
// session bus): the way a program may capture on GNOME and KDE under Wayland. Areas and windows use
// the portal's interactive request (the desktop's own selection), screens the non-interactive one.
// The answer arrives as the Response signal of the request object: 0 is a picture, given as a file
// URI that is read once and removed when it sits in the temporary folder; 1 is the user's cancel;
// anything else is the desktop's refusal. A portal that never answers is given up by a watchdog,
// which also closes the request.
class PortalScreenshotTool : public ScreenshotTool {
public:
    // How long an answer is waited for: an interactive request waits on the user.
    struct Timeouts {
        int interactiveMs = 10 * 60 * 1000;
        int plainMs = 60 * 1000;
    };

    explicit PortalScreenshotTool(QDBusConnection bus = QDBusConnection::sessionBus());
    PortalScreenshotTool(QDBusConnection bus, Timeouts timeouts);

    ScreenshotResult take(const ScreenshotRequest& request) override;
    // `stopRequested` is asked now and then; true gives the request up.
    ScreenshotResult take(const ScreenshotRequest& request, const std::function<bool()>& stopRequested);

    // Whether the bus has a portal that offers screenshots.
    static bool isOffered(const QDBusConnection& bus);

    static constexpr const char* service = "org.freedesktop.portal.Desktop";
    static constexpr const char* path = "/org/freedesktop/portal/desktop";
    static constexpr const char* screenshotInterface = "org.freedesktop.portal.Screenshot";
    static constexpr const char* requestInterface = "org.freedesktop.portal.Request";

private:
    QDBusConnection m_bus;
    Timeouts m_timeouts;
};

// Receives the Response signal of one portal request (an object with a slot, as Qt D-Bus wants).
class PortalResponse : public QObject {
    Q_OBJECT

public:
    bool answered = false;
    uint code = 2;
    QVariantMap results;

public Q_SLOTS:
    void receive(uint response, const QVariantMap& answer);

Q_SIGNALS:
    void received();
};
