#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QString>

class QFormLayout;
class QVBoxLayout;

// An explanatory line under a control: shown verbatim, smaller and dimmer than the controls'
// text, wrapping onto as many lines as it needs.
class SettingsCaption : public QLabel {
    Q_OBJECT

public:
    explicit SettingsCaption(const QString& text = QString(), QWidget* parent = nullptr);
};

// One titled group of a settings tab: labelled rows, full-width controls and captions, in the
// order they are added.
class SettingsSection : public QGroupBox {
    Q_OBJECT

public:
    explicit SettingsSection(const QString& title, QWidget* parent = nullptr);

    // A row with `label` before `field`; the label names the field for assistive technology too.
    // Returns the label, for a caller whose label text changes.
    QLabel* addRow(const QString& label, QWidget* field);
    // A control across the whole width (a switch, a button).
    void addWidget(QWidget* widget);
    SettingsCaption* addCaption(const QString& text);
    // Shows or hides a row added with addRow, label and field together.
    void setRowVisible(QWidget* field, bool visible);

private:
    QFormLayout* m_layout;
};

// A tab's page: its sections stacked top to bottom in a scroll area, so a small window or a large
// font scrolls instead of squeezing.
class SettingsForm : public QScrollArea {
    Q_OBJECT

public:
    explicit SettingsForm(QWidget* parent = nullptr);

    SettingsSection* addSection(const QString& title);
    void addSection(SettingsSection* section);

private:
    QVBoxLayout* m_sections;
};
