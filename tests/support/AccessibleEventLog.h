#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <utility>

// The events the program sends assistive tools while the log lives, each with the object it
// names, as a screen reader would hear them. Accessibility counts as on meanwhile; the previous
// handler and state come back at the end. One log at a time.
class AccessibleEventLog {
public:
    AccessibleEventLog() : m_wasActive(QAccessible::isActive()) {
        current() = this;
        m_previous = QAccessible::installUpdateHandler(&AccessibleEventLog::record);
        QAccessible::setActive(true);
    }
    ~AccessibleEventLog() {
        QAccessible::installUpdateHandler(m_previous);
        QAccessible::setActive(m_wasActive);
        current() = nullptr;
    }
    AccessibleEventLog(const AccessibleEventLog&) = delete;
    AccessibleEventLog& operator=(const AccessibleEventLog&) = delete;

    void clear() { m_events.clear(); }
    // The objects that were sent an event of this kind, once per event.
    QList<QObject*> objectsOf(QAccessible::Event type) const {
        QList<QObject*> objects;
        for (const auto& [object, kind] : m_events) {
            if (kind == type) {
                objects.append(object);
            }
        }
        return objects;
    }

private:
    static AccessibleEventLog*& current() {
        static AccessibleEventLog* log = nullptr;
        return log;
    }
    static void record(QAccessibleEvent* event) {
        if (current()) {
            current()->m_events.append({event->object(), event->type()});
        }
    }

    bool m_wasActive;
    QAccessible::UpdateHandler m_previous = nullptr;
    QList<std::pair<QObject*, QAccessible::Event>> m_events;
};
