/*
 * Builds a small form for a name and turns its buttons and keys into two signals. openBelow places
 * and shows it; the Return key in the field and Save both go through requestSave, while Cancel and
 * Escape just hide it. Each hide passes through hideEvent, which is where closed is sent, so a
 * save on a visible pop-up sends closed first and saveRequested after it.
 */
#include "Inspector/Widgets/PresetNamingPopover.h"

#include "Inspector/StylePresetStore.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int namingInset = 14;
constexpr int namingSpacing = 10;
constexpr int nameFieldWidth = 180;
// Between the button and the arrow's point.
constexpr int namingGap = 1;

} // namespace

PresetNamingPopover::PresetNamingPopover(QWidget* parent) : AnchoredPopup(parent) {
    setArrowed(true);
    setObjectName(QStringLiteral("stylebar.presets.naming"));
    setAccessibleName(QStringLiteral("Preset name"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(namingInset, namingInset, namingInset, namingInset);
    column->setSpacing(namingSpacing);

    auto* title = new QLabel(QStringLiteral("Preset name"), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(11);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    column->addWidget(title, 0, Qt::AlignLeft);

    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(QStringLiteral("Red arrow"));
    m_name->setFixedWidth(nameFieldWidth);
    m_name->setAccessibleName(QStringLiteral("Preset name"));
    column->addWidget(m_name, 0, Qt::AlignLeft);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setAutoDefault(false);
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    // Uses the store's own trimming, so a name of spaces alone counts as blank here too. It also
    // runs once by hand below, because the empty field has not sent textChanged yet.
    const auto enableSave = [this] {
        m_save->setEnabled(!StylePresetStore::trimmedName(m_name->text()).isEmpty());
    };
    connect(m_name, &QLineEdit::textChanged, this, enableSave);
    enableSave();
    connect(m_name, &QLineEdit::returnPressed, this, &PresetNamingPopover::requestSave);
    connect(m_save, &QPushButton::clicked, this, &PresetNamingPopover::requestSave);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::hide);
}

// The size is settled before the placement, and the window is shown and activated before the field
// asks for the focus.
void PresetNamingPopover::openBelow(QWidget* anchor) {
    setAnchor(anchor);
    aboutToOpen();
    adjustSize();
    placeAtAnchor(namingGap);
    show();
    activateWindow();
    m_name->setFocus(Qt::PopupFocusReason);
}

// The text is copied before hiding, so whatever a receiver of closed does to the field cannot
// alter the name sent.
void PresetNamingPopover::requestSave() {
    const QString name = m_name->text();
    hide();
    Q_EMIT saveRequested(name);
}

void PresetNamingPopover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    Q_EMIT closed();
}

void PresetNamingPopover::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QFrame::keyPressEvent(event);
}
