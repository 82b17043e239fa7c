/*
 * Builds one command's line of controls, and the warning lines under it, from what the store says
 * at construction. After that only the refusal line, the hover look and the clash fade change; the
 * conflict mark, reset button and other notes stay as built, so a new key needs a new row. Whoever
 * makes the row may call fadeClashFrom next, and if the row is not on screen yet, showEvent plays
 * the fade that call prepared.
 */
#include "Settings/Widgets/ShortcutRecorderRow.h"

#include "Platform/Widgets/ChromeFade.h"
#include "Platform/Widgets/TextTint.h"
#include "Settings/ShortcutSettingsModel.h"
#include "Settings/ShortcutStore.h"
#include "Settings/Widgets/KeyRecorderButton.h"
#include "Settings/Widgets/ShortcutViewText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

// The row keeps a reference to the store, which must therefore outlive it, while systemShortcuts
// is read only during construction.
ShortcutRecorderRow::ShortcutRecorderRow(ShortcutStore& store, ShortcutAction action, bool isConflicted,
                                         const SystemShortcutList& systemShortcuts, QWidget* parent)
    : QWidget(parent), m_store(store), m_action(action),
      m_recorder(new KeyRecorderButton(store.registry(), shortcutName(action),
                                       isBareKey(action) ? KeyRecorderKind::bareKey : KeyRecorderKind::chord,
                                       this)) {
    setAttribute(Qt::WA_Hover);
    setToolTip(detail(action).value_or(title(action)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 5, 10, 5);
    column->setSpacing(4);

    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    auto* titleLabel = new QLabel(title(action), this);
    titleLabel->setFont(shortcutViewFont(*this, 12, QFont::Medium));
    titleLabel->setMinimumWidth(40);
    // Ignored lets the layout shrink a long title below its text width, down to the 40 pixels set
    // above, so it cannot push the recorder out of the row.
    titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(titleLabel, 1);
    if (isConflicted) {
        QLabel* mark = shortcutGlyphLabel(ShortcutGlyph::warning, 11, warningOrange(), this);
        mark->setToolTip(
            QStringLiteral("Another command is on this key too. The one higher up this list wins."));
        mark->setAccessibleName(QStringLiteral("Shares its key with another command"));
        // The title is item 0, so the mark lands right beside it, ahead of the spacing, reset
        // button and recorder.
        line->insertWidget(1, mark);
    }
    line->addSpacing(8);
    // The button exists only for a customized key; the hover handlers test the pointer for that
    // reason.
    if (m_store.isCustomized(action)) {
        m_resetButton = new QToolButton(this);
        m_resetButton->setAutoRaise(true);
        m_resetButton->setIcon(QIcon(shortcutGlyphPixmap(ShortcutGlyph::undo, 11, tertiaryTextColor(*this))));
        m_resetButton->setIconSize(QSize(11, 11));
        m_resetButton->setToolTip(resetHelpText(action));
        m_resetButton->setAccessibleName(resetHelpText(action));
        connect(m_resetButton, &QToolButton::clicked, this, &ShortcutRecorderRow::resetToDefault);
        line->addWidget(m_resetButton);
    }
    // The name goes on the key button too: it is what takes the focus.
    const QString spokenName =
        (isBareKey(action) ? QStringLiteral("Key for ") : QStringLiteral("Shortcut for ")) + title(action);
    m_recorder->setAccessibleName(spokenName);
    m_recorder->keyButton().setAccessibleName(spokenName);
    line->addWidget(m_recorder);
    column->addLayout(line);

    // Made empty and hidden from the start, so recordingChanged only has to fill and show it.
    // Being added first, it stays above the other notes.
    m_refusalLabel = addNoteLine(QString(), ShortcutGlyph::warning);
    m_refusalLine = m_refusalLabel->parentWidget();
    m_refusalLine->hide();
    if (const std::optional<QString> status =
            ShortcutSettingsModel::hotKeyStatusText(m_store.hotKeyStatus(action), action)) {
        m_hotKeyLabel = addNoteLine(*status, ShortcutGlyph::warning);
    }
    // A command without a key gets no clash line, and m_clashMessage stays empty, which
    // fadeClashFrom takes as no warning.
    if (const std::optional<KeyShortcut> key = m_store.currentKey(action)) {
        m_clashMessage = SystemShortcuts::conflictMessage(*key, systemShortcuts);
        if (m_clashMessage) {
            m_clashLabel = addNoteLine(*m_clashMessage, ShortcutGlyph::windowAlert);
        }
    }
    connect(&m_recorder->recording(), &KeyRecording::changed, this, &ShortcutRecorderRow::recordingChanged);
}

// Each note has its own holder, so symbol and text hide and fade together; callers reach it
// through the returned label's parentWidget(). The cast relies on the constructor having made a
// QVBoxLayout the row's layout.
QLabel* ShortcutRecorderRow::addNoteLine(const QString& text, ShortcutGlyph glyph) {
    auto* holder = new QWidget(this);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(5);
    QLabel* mark = shortcutGlyphLabel(glyph, 10, warningOrange(), holder);
    line->addWidget(mark, 0, Qt::AlignTop);
    QLabel* label = shortcutViewLabel(text, 10, QFont::Normal, secondaryTextColor(*this), holder, true);
    line->addWidget(label, 1);
    static_cast<QVBoxLayout*>(layout())->addWidget(holder);
    return label;
}

// From no warning to "B", or from "A" to "B", the new line fades in; from "A" to none, a temporary
// line with the old text is added to fade out. Equal texts do nothing, nor does a call while a
// fade-in is waiting or once a fade-out line exists.
void ShortcutRecorderRow::fadeClashFrom(const std::optional<QString>& before) {
    if (before == m_clashMessage || m_fadingIn || m_fadingClashLine) {
        return;
    }
    if (m_clashLabel) {
        m_fadingIn = m_clashLabel->parentWidget();
        // An explicit hide keeps the line from appearing at full strength when the row itself is
        // shown.
        m_fadingIn->hide();
    } else if (before) {
        m_fadingClashLine = addNoteLine(*before, ShortcutGlyph::windowAlert)->parentWidget();
    }
    if (isVisible()) {
        runClashFade();
    }
}

void ShortcutRecorderRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    runClashFade();
}

void ShortcutRecorderRow::runClashFade() {
    if (m_fadingIn) {
        // The pointer is cleared before the fade starts, so showing the row again does not replay
        // it.
        ChromeFade::show(*std::exchange(m_fadingIn, nullptr));
    }
    if (m_fadingClashLine && !m_fadeOutStarted) {
        // fadingClashLine() still hands out this pointer, so a flag, not a null pointer, records
        // that the fade has begun.
        m_fadeOutStarted = true;
        ChromeFade::hide(*m_fadingClashLine);
    }
}

void ShortcutRecorderRow::recordingChanged() {
    const KeyRecording& recording = m_recorder->recording();
    m_refusalLabel->setText(recording.refusal());
    m_refusalLine->setVisible(recording.isRejected());
}

QString ShortcutRecorderRow::resetHelpText(ShortcutAction action) {
    const std::optional<KeyShortcut> key = shortcutName(action).defaultKey;
    return key ? QStringLiteral("Back to the default (") + displayText(*key) + QLatin1Char(')')
               : QStringLiteral("Back to the default: no key");
}

void ShortcutRecorderRow::resetToDefault() {
    // The registry changes first, so that the registration on the next line works from the
    // restored key.
    m_store.registry().reset({shortcutName(m_action)});
    m_store.registerGlobalShortcuts();
}

void ShortcutRecorderRow::paintEvent(QPaintEvent*) {
    if (!m_hovered) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), textTint(palette(), 0.04));
}

void ShortcutRecorderRow::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    if (m_resetButton) {
        // The symbol's colour is fixed in its pixmap, so a stronger shade on hover takes a new
        // icon.
        m_resetButton->setIcon(
            QIcon(shortcutGlyphPixmap(ShortcutGlyph::undo, 11, secondaryTextColor(*this))));
    }
    update();
    QWidget::enterEvent(event);
}

void ShortcutRecorderRow::leaveEvent(QEvent* event) {
    m_hovered = false;
    if (m_resetButton) {
        m_resetButton->setIcon(QIcon(shortcutGlyphPixmap(ShortcutGlyph::undo, 11, tertiaryTextColor(*this))));
    }
    update();
    QWidget::leaveEvent(event);
}
