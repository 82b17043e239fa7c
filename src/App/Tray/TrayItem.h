#pragma once

#include "App/Tray/TrayMenuModel.h"

#include <QMenu>
#include <QObject>
#include <QProxyStyle>
#include <QSystemTrayIcon>

// The style of a menu that lists pictures: room for them at their menu size.
class MenuThumbnailStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
};

// The tray item and its menu: Qt shows it as a StatusNotifier item where the desktop runs a
// watcher, else in an XEmbed tray. It only shows what it is given and says what was chosen; a click
// on the icon drops the same menu down as a right click does.
class TrayItem : public QObject {
    Q_OBJECT

public:
    explicit TrayItem(QObject* parent = nullptr);

    void setItems(const QList<TrayMenuItem>& items);
    void setVisible(bool visible);
    bool isVisible() const { return m_icon.isVisible(); }
    QMenu& menu() { return m_menu; }

Q_SIGNALS:
    // A row was chosen: its id, and its place in a recent list (else -1).
    void chosen(const QString& id, int index);
    // The menu is about to drop down: a moment to bring its rows up to date.
    void menuAboutToShow();

private:
    void fill(QMenu& menu, const QList<TrayMenuItem>& items);

    MenuThumbnailStyle m_thumbnailStyle;
    QMenu m_menu;
    QSystemTrayIcon m_icon;
};
