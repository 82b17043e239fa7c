#pragma once

#include <QColor>
#include <QLabel>
#include <QPushButton>

class QHBoxLayout;
class QPalette;

// The inspector's look, shared by its rows: tints of the text colour over the window colour, the
// section caption and the full-width button.

// The palette's text colour at `opacity` (the "primary colour at 6 %" of a plate).
QColor inspectorTint(const QPalette& palette, double opacity);
// Secondary (about 60 %) and tertiary (about 40 %) text.
QColor inspectorSecondaryText(const QPalette& palette);
QColor inspectorTertiaryText(const QPalette& palette);
// A font of `points` size in the application's face with the weight given.
QFont inspectorFont(double points, QFont::Weight weight = QFont::Normal, bool monospaced = false);

// A row's header: its title in 11-point medium on the left, `value` (a label of the caller's) on
// the right in the one font of the inspector's values, 10-point monospaced, and the secondary
// colour, so "10%" and "56px" beside each other read alike.
QHBoxLayout* inspectorValueHeader(const QString& title, QLabel* value);

// The upper-cased caption that heads a section: 9-point bold, spaced 0.8 points apart, tertiary.
class InspectorLabel : public QLabel {
    Q_OBJECT

public:
    explicit InspectorLabel(const QString& text, QWidget* parent = nullptr);
    void setCaption(const QString& text);
};

// The inspector's full-width button: 27 points high, its label in 10.5-point semibold over a plate
// of the text colour at 7 % (14 % while pressed), corners of radius 6.
class InspectorButton : public QPushButton {
    Q_OBJECT

public:
    explicit InspectorButton(const QString& text, QWidget* parent = nullptr);

    // The plate's opacity now: 0.07, or 0.14 while pressed.
    double plateOpacity() const { return isDown() ? 0.14 : 0.07; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
