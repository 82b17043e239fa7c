/*
 * Joins a KeyRecording, which holds the state, to two child controls and to the key events of the
 * whole application. Input on the key face calls the recording, whose changed signal arrives in
 * recordingChanged(); that installs or removes an event filter on the application and then
 * redraws. While the filter is in place, key presses go to handleKeyPress() instead of the focused
 * widget. Losing the focus window, hiding and destruction all end in stopRecording(), so the
 * filter does not outlast its use.
 */
#include "Settings/Widgets/KeyRecorderButton.h"

#include "Platform/Widgets/AccessibleValue.h"
#include "Platform/Widgets/TextTint.h"
#include "Settings/Widgets/ShortcutGlyphs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QWindow>

namespace {

// The key button: the label in a rounded box whose fill and outline tell the state.
class RecorderKeyFace : public QWidget {
public:
    // Holds a reference to a member of the parent button. Child widgets are deleted by the QWidget
    // base after that member is gone, so this class must not use the recording while it is being
    // destroyed.
    RecorderKeyFace(KeyRecording& recording, QWidget* parent) : QWidget(parent), m_recording(recording) {
        setFixedSize(124, 20);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("Record a key"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool recording = m_recording.isRecording();
        const bool rejected = m_recording.isRejected();
        const qreal line = recording || rejected ? 1.0 : 0.5;
        // Insetting by half the line keeps the whole stroke inside the widget: a line of 1.0 gives
        // a box of 123 by 19 in the 124 by 20 face.
        const QRectF box = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
        QPainterPath shape;
        shape.addRoundedRect(box, 5, 5);
        painter.fillPath(shape, textTint(palette(), recording ? 0.02 : 0.08));
        const QColor accent = palette().color(QPalette::Highlight);
        // Rejection is tested first, so its orange outline wins over the accent, while the fill
        // and the text colour depend on recording alone.
        painter.setPen(QPen(rejected    ? warningOrange()
                            : recording ? accent
                                        : textTint(palette(), 0.1),
                            line));
        painter.drawPath(shape);
        QFont font = this->font();
        font.setPointSizeF(8.5);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(recording ? accent : palette().color(QPalette::WindowText));
        // Cutting in the middle keeps both ends of a long combination readable; the 6 leaves 3
        // free on each side.
        const QString text =
            painter.fontMetrics().elidedText(m_recording.labelText(), Qt::ElideMiddle, width() - 6);
        painter.drawText(rect(), Qt::AlignCenter, text);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            m_recording.toggleRecording();
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        // Space or Return on the focused button starts a recording, as a click does.
        if (!m_recording.isRecording() && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) {
            m_recording.startRecording();
            return;
        }
        // Other keys go to the base class, which passes them on to the parent widget.
        QWidget::keyPressEvent(event);
    }

private:
    KeyRecording& m_recording;
};

} // namespace

// m_recording is declared before m_keyButton, so it is already constructed when the face takes its
// reference. That order in the class must stay.
KeyRecorderButton::KeyRecorderButton(ShortcutRegistry& registry, const ShortcutName& name,
                                     KeyRecorderKind kind, QWidget* parent)
    : QWidget(parent), m_recording(registry, name, kind), m_keyButton(new RecorderKeyFace(m_recording, this)),
      m_clearButton(new QToolButton(this)) {
    setFixedWidth(150);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The controls take 124 + 4 + 18 = 146 of the 150 points; the stretch takes up the rest and
    // keeps them at the right edge.
    row->addStretch(1);
    row->addWidget(m_keyButton);
    m_clearButton->setAutoRaise(true);
    m_clearButton->setIcon(QIcon(shortcutGlyphPixmap(ShortcutGlyph::clear, 12, tertiaryTextColor(*this))));
    m_clearButton->setIconSize(QSize(12, 12));
    m_clearButton->setToolTip(QStringLiteral("Leave this command without a key"));
    m_clearButton->setAccessibleName(QStringLiteral("Leave this command without a key"));
    m_clearButton->setFixedSize(18, 18);
    row->addWidget(m_clearButton);
    connect(m_clearButton, &QToolButton::clicked, &m_recording, &KeyRecording::clearKey);
    // A screen reader presses the key button as a click does.
    setAccessiblePress(*m_keyButton, [this] { m_recording.toggleRecording(); });
    connect(&m_recording, &KeyRecording::changed, this, &KeyRecorderButton::recordingChanged);
    connect(&m_recording, &KeyRecording::refused, this, [] { QApplication::beep(); });
    // Another window taking the keyboard ends a recording, as switching programs does.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        // The signal comes for each change of focus window in the program, also while this control
        // is idle.
        if (m_recording.isRecording()) {
            m_recording.stopRecording();
        }
    });
    refresh();
}

// The children and m_recording still exist here, so a changed signal sent by stopRecording() can
// still run through recordingChanged() and refresh(). Removing the filter a second time on that
// path does no harm.
KeyRecorderButton::~KeyRecorderButton() {
    if (m_filtering) {
        qApp->removeEventFilter(this);
    }
    m_recording.stopRecording();
}

void KeyRecorderButton::refresh() {
    const bool hasKey = m_recording.hasKey();
    // Invisible and dead without a key, yet keeping its place so the key button does not move.
    m_clearButton->setEnabled(hasKey);
    QSizePolicy policy = m_clearButton->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_clearButton->setSizePolicy(policy);
    m_clearButton->setVisible(hasKey);
    m_keyButton->setToolTip(m_recording.toolTip());
    // The key as the face shows it; "Record" there is a prompt, not a key.
    setAccessibleValue(*m_keyButton, hasKey || m_recording.isRecording() ? m_recording.labelText()
                                                                         : QStringLiteral("No key"));
    m_keyButton->update();
}

// Keeps the filter installed just as long as a recording runs. m_filtering remembers whether it is
// in place, so repeated changed signals within one recording do not install it again.
void KeyRecorderButton::recordingChanged() {
    const bool recording = m_recording.isRecording();
    if (recording && !m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    } else if (!recording && m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    refresh();
}

// An application filter sees an event before its receiver does, and returning true ends the
// delivery. A key press is first sent to the window and then to the widget, so stopping it at the
// window also keeps handleKeyPress() from getting the same press twice.
bool KeyRecorderButton::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so no menu item or shortcut of the program fires on the key being recorded.
        event->accept();
        return true;
    case QEvent::KeyPress:
        m_recording.handleKeyPress(*static_cast<QKeyEvent*>(event));
        return true;
    case QEvent::KeyRelease:
        // Dropped so that no widget gets a release whose press it never saw.
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// A hidden control that went on recording would keep taking the program's keys with nothing on
// screen to show it.
void KeyRecorderButton::hideEvent(QHideEvent* event) {
    m_recording.stopRecording();
    QWidget::hideEvent(event);
}
