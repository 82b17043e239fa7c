#pragma once

#include <QColor>
#include <QWidget>

// A rounded rectangle under other widgets: the text colour at an opacity (following the palette),
// or a colour of its own.
class RoundedPlate : public QWidget {
public:
    RoundedPlate(double radius, double textOpacity, QWidget* parent = nullptr);
    RoundedPlate(double radius, QColor fill, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    double m_textOpacity = 0;
    QColor m_fill;
};
