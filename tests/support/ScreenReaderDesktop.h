#pragma once

#include "support/AccessibilityBus.h"
#include "support/SessionBus.h"
#include "support/WaitingAssertions.h"

#include <QAccessible>
#include <QString>

// A desktop where a screen reader runs, for a test of the program's own widgets: a private session
// bus with the desktop's accessibility bus on it, which turns this process's accessibility on, as
// it does for a program on such a desktop. Everything ends with this object.
class ScreenReaderDesktop {
public:
    // Empty once accessibility is on; else why it is not.
    QString start() {
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        if (m_session.address().isEmpty()) {
            return QStringLiteral("the private session bus did not start");
        }
        if (!m_accessibility.start()) {
            return m_accessibility.errorText();
        }
        if (!becomesTrueWithin([] { return QAccessible::isActive(); })) {
            return QStringLiteral("accessibility never came on");
        }
        return {};
    }

private:
    PrivateSessionBus m_session;
    AccessibilityBus m_accessibility;
};
