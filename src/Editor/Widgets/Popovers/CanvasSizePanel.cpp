/*
 * Builds the controls for a canvas's aspect-ratio lock and size, and keeps them in step with the
 * document. An edit takes one way round: a menu choice, a typed ratio or a committed width or
 * height is written to the document, and followSettings() rewrites the controls from its settings,
 * on settingsChanged and directly after a menu choice. The lock and size are thus held by the
 * document alone; the panel's own state is only text not yet applied. The ratio fields are emptied
 * before a refresh wherever that text must be dropped.
 */
#include "Editor/Widgets/Popovers/CanvasSizePanel.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/View/CanvasRatio.h"
#include "Editor/Widgets/Popovers/NumberField.h"
#include "Platform/Widgets/AccessibleValue.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString ratioFieldTip = QStringLiteral(
    "Enter positive ratio values, for example 5 and 2. Press Return or Tab to apply. Supported ratios: 1:40 "
    "through 40:1.");

QLabel* rowLabel(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

// A typed size applies when the edit ends (Return, a click elsewhere, the focus moving on), held to
// 200...8000, not at every digit.
NumberField* sizeField(const QString& caption, const QString& name) {
    auto* field = new NumberField(caption, NumberFieldRange{200, 8000});
    field->setObjectName(name);
    return field;
}

} // namespace

CanvasSizePanel::CanvasSizePanel(CanvasDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document) {
    setObjectName(QStringLiteral("vistrola.canvasSizePanel"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addWidget(rowLabel(QStringLiteral("Aspect ratio")));

    auto* ratioRow = new QHBoxLayout;
    ratioRow->setSpacing(7);
    m_ratioButton = new QToolButton;
    m_ratioButton->setObjectName(QStringLiteral("vistrola.canvasSize.ratio"));
    m_ratioButton->setAccessibleName(QStringLiteral("Aspect ratio preset"));
    m_ratioButton->setPopupMode(QToolButton::InstantPopup);
    m_ratioButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_ratioButton->setFixedSize(78, 27);
    // setMenu() does not take ownership, so the menu is made a child of the button, and the action
    // group a child of the menu.
    m_ratioMenu = new QMenu(m_ratioButton);
    auto* choices = new QActionGroup(m_ratioMenu);
    // The optional policy lets no entry be checked, as when a typed ratio equals none of the
    // presets' ratios.
    choices->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const auto addChoice = [&](const QString& title, const std::optional<CanvasPreset>& preset) {
        QAction* action = m_ratioMenu->addAction(title);
        action->setCheckable(true);
        // "Free" carries an invalid QVariant, by which followSettings() tells it from the entries
        // with a ratio.
        action->setData(preset ? QVariant(presetRatio(*preset)) : QVariant());
        choices->addAction(action);
        // The preset is captured by value, since the reference ends with the call that adds the
        // entry.
        connect(action, &QAction::triggered, this, [this, preset] { selectRatioPreset(preset); });
    };
    addChoice(QStringLiteral("Free"), std::nullopt);
    for (const CanvasPreset& preset : uniqueRatioPresets()) {
        addChoice(ratioChoiceTitle(preset), preset);
    }
    m_ratioButton->setMenu(m_ratioMenu);
    ratioRow->addWidget(m_ratioButton);
    m_ratioWidth = makeRatioField(QStringLiteral("Ratio width"));
    m_ratioHeight = makeRatioField(QStringLiteral("Ratio height"));
    ratioRow->addWidget(m_ratioWidth, 1);
    auto* colon = new QLabel(QStringLiteral(":"));
    colon->setEnabled(false);
    ratioRow->addWidget(colon);
    ratioRow->addWidget(m_ratioHeight, 1);
    column->addLayout(ratioRow);

    column->addWidget(rowLabel(QStringLiteral("Size")));
    auto* sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(7);
    m_width = sizeField(QStringLiteral("W"), QStringLiteral("vistrola.canvasSize.width"));
    m_height = sizeField(QStringLiteral("H"), QStringLiteral("vistrola.canvasSize.height"));
    sizeRow->addWidget(m_width, 1);
    auto* times = new QLabel(QStringLiteral("\u00d7"));
    times->setEnabled(false);
    sizeRow->addWidget(times);
    sizeRow->addWidget(m_height, 1);
    column->addLayout(sizeRow);
    column->addStretch(1);

    // A committed side is turned into a whole size under the current lock before the document is
    // written, so both sides change in one call. The refresh that follows uses setValue(), which
    // emits no valueCommitted, so the two cannot call each other in a loop.
    connect(m_width, &NumberField::valueCommitted, this, [this](double width) {
        const CanvasSettings& settings = m_document.settings();
        const QSizeF size = sizeForWidth(width, settings.size, settings.aspectLock);
        m_document.resizeCanvas(size.width(), size.height());
    });
    connect(m_height, &NumberField::valueCommitted, this, [this](double height) {
        const CanvasSettings& settings = m_document.settings();
        const QSizeF size = sizeForHeight(height, settings.size, settings.aspectLock);
        m_document.resizeCanvas(size.width(), size.height());
    });
    connect(&document, &CanvasDocument::settingsChanged, this, &CanvasSizePanel::followSettings);
    // The first fill is done by hand, as no signal has come yet. It needs the menu and all four
    // fields to exist, so it stays last.
    followSettings();
}

// The object name hangs on the exact, case-sensitive ending of `name`: "Ratio width" gives
// ratioWidth, and any other ending gives ratioHeight.
QLineEdit* CanvasSizePanel::makeRatioField(const QString& name) {
    auto* field = new QLineEdit;
    field->setObjectName(name.endsWith(QStringLiteral("width"))
                             ? QStringLiteral("vistrola.canvasSize.ratioWidth")
                             : QStringLiteral("vistrola.canvasSize.ratioHeight"));
    field->setAccessibleName(name);
    field->setToolTip(ratioFieldTip);
    field->setAlignment(Qt::AlignCenter);
    field->setFixedHeight(27);
    field->installEventFilter(this);
    // Return and a focus change apply the pair as typed so far.
    connect(field, &QLineEdit::editingFinished, this, &CanvasSizePanel::applyRatioFields);
    return field;
}

bool CanvasSizePanel::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_ratioWidth || watched == m_ratioHeight) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape drops what was typed.
        m_ratioWidth->setText(QString());
        // Both fields are emptied and refilled from the lock before the focus goes. Losing the
        // focus can emit editingFinished, which runs applyRatioFields(); with the typed pair still
        // there, Escape would apply it.
        m_ratioHeight->setText(QString());
        syncRatioFields();
        static_cast<QWidget*>(watched)->clearFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CanvasSizePanel::syncRatioFields() {
    const auto [width, height] =
        syncedRatioFields(m_document.settings().aspectLock, m_ratioWidth->text(), m_ratioHeight->text());
    // Text is set only where it differs, because setText() moves the cursor to the end and drops
    // the selection and undo history.
    if (m_ratioWidth->text() != width) {
        m_ratioWidth->setText(width);
    }
    if (m_ratioHeight->text() != height) {
        m_ratioHeight->setText(height);
    }
}

void CanvasSizePanel::applyRatioFields() {
    // A pair that does not read as a ratio leaves the lock as it was, and the typed text stays in
    // the fields.
    if (const std::optional<double> ratio = parseRatio(m_ratioWidth->text(), m_ratioHeight->text())) {
        m_document.setAspectLock(*ratio);
    }
}

void CanvasSizePanel::selectRatioPreset(const std::optional<CanvasPreset>& preset) {
    // A choice replaces whatever was typed and not yet applied.
    m_ratioWidth->setText(QString());
    m_ratioHeight->setText(QString());
    m_document.lockAspectRatioToPreset(preset);
    // Clicking the entry already checked unchecks it, and the fields were just emptied. Refreshing
    // here restores both even if the lock stays the same.
    followSettings();
}

void CanvasSizePanel::followSettings() {
    const CanvasSettings& settings = m_document.settings();
    const std::optional<double> lock = settings.aspectLock;
    const QString title = ratioPopupTitle(lock);
    m_ratioButton->setText(title + QStringLiteral("  \u25be"));
    setAccessibleDescriptionQuietly(*m_ratioButton, title);
    // The check needs the exact ratio; the title takes the nearest preset.
    for (QAction* action : m_ratioMenu->actions()) {
        // With a lock of 1.5, only an entry storing exactly 1.5 is checked and "Free" is not;
        // without a lock, only "Free" is. setChecked() does not emit triggered, so no choice is
        // made by this.
        const QVariant ratio = action->data();
        action->setChecked(ratio.isValid() ? lock.has_value() && *lock == ratio.toDouble()
                                           : !lock.has_value());
    }
    syncRatioFields();
    // A size being typed survives this: NumberField takes the new value but keeps modified text
    // until the edit ends.
    m_width->setValue(settings.size.width());
    m_height->setValue(settings.size.height());
}
