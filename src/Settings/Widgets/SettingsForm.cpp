/*
 * Builds a settings page from nested layouts: a scrolling form stacks sections, and each section
 * lays out its rows in a form layout. Fields and captions join a section in call order, and a new
 * section goes below the earlier ones.
 */
#include "Settings/Widgets/SettingsForm.h"

#include "Platform/Widgets/WheelScrollsPanel.h"

#include <QFormLayout>
#include <QVBoxLayout>

SettingsCaption::SettingsCaption(const QString& text, QWidget* parent) : QLabel(parent) {
    // Plain text keeps characters such as < from being read as markup.
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    setFont(small);
    setForegroundRole(QPalette::PlaceholderText);
}

SettingsSection::SettingsSection(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), m_layout(new QFormLayout(this)) {
    m_layout->setRowWrapPolicy(QFormLayout::DontWrapRows);
    m_layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_layout->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QLabel* SettingsSection::addRow(const QString& label, QWidget* field) {
    auto* name = new QLabel(label, this);
    // As the label's buddy, the field takes the focus when the label's mnemonic key is pressed.
    name->setBuddy(field);
    // One label column width for every section, so the fields of a tab line up.
    name->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Rebalance inset")) + 12);
    // A name the field already carries is kept.
    if (field->accessibleName().isEmpty()) {
        field->setAccessibleName(label);
    }
    m_layout->addRow(name, field);
    return name;
}

void SettingsSection::addWidget(QWidget* widget) {
    m_layout->addRow(widget);
}

SettingsCaption* SettingsSection::addCaption(const QString& text) {
    auto* caption = new SettingsCaption(text, this);
    m_layout->addRow(caption);
    return caption;
}

void SettingsSection::setRowVisible(QWidget* field, bool visible) {
    m_layout->setRowVisible(field, visible);
}

SettingsForm::SettingsForm(QWidget* parent) : QScrollArea(parent) {
    // The content follows the viewport's width, so captions wrap instead of running off the side,
    // where no scroll bar would reach them.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(this);
    m_sections = new QVBoxLayout(content);
    m_sections->setContentsMargins(16, 12, 16, 16);
    m_sections->setSpacing(14);
    // This stretch takes the spare height and must stay the last item, since addSection inserts
    // relative to it.
    m_sections->addStretch(1);
    setWidget(content);
    wheelScrollsPanel(*this);
}

SettingsSection* SettingsForm::addSection(const QString& title) {
    auto* section = new SettingsSection(title);
    addSection(section);
    return section;
}

// With two sections the layout counts three items, so the new one goes in at index 2. Inserting
// also gives the section its parent.
void SettingsForm::addSection(SettingsSection* section) {
    // Before the closing stretch.
    m_sections->insertWidget(m_sections->count() - 1, section);
}
