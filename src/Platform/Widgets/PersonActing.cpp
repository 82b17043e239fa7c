#include "Platform/Widgets/PersonActing.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Notes each of the person's inputs as it comes, until the event loop turns to the next piece of
// work: what is done meanwhile is done in answer to it.
class PersonInputWatch : public QObject {
public:
    static PersonInputWatch& shared() {
        static auto* watch = [] {
            auto* made = new PersonInputWatch(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(made);
            return made;
        }();
        return *watch;
    }

    bool isBeingHandled() const { return m_handling; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (isPersonsInput(*event) && !m_handling) {
            m_handling = true;
            // Posted behind the input, so it runs once the input and all it set off at once is done.
            QMetaObject::invokeMethod(
                this, [this] { m_handling = false; }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;

    static bool isPersonsInput(const QEvent& event) {
        switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
            return true;
        case QEvent::MouseMove:
            // A drag of a slider or a handle; a pointer passing over changes nothing.
            return static_cast<const QMouseEvent&>(event).buttons() != Qt::NoButton;
        default:
            return false;
        }
    }

    bool m_handling = false;
};

bool isActiveOver(const QWidget& window) {
    const QWidget* active = QApplication::activeWindow();
    if (active == nullptr) {
        active = QApplication::activePopupWidget();
    }
    // Up from what is in front through the dialogs and popups opened over a window.
    while (active != nullptr && active != &window && active->windowType() != Qt::Window &&
           active->parentWidget() != nullptr) {
        active = active->parentWidget()->window();
    }
    return active == &window;
}

} // namespace

std::function<bool()> personActsIn(const QWidget& window) {
    PersonInputWatch& watch = PersonInputWatch::shared();
    return [&watch, target = QPointer<const QWidget>(&window)] {
        return target && watch.isBeingHandled() && isActiveOver(*target);
    };
}
