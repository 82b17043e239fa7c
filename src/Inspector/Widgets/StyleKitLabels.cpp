/*
 * Makes the headings, titled rows and thin rules of the style bar, coloured with tints derived
 * from each widget's own palette. Labels take their tint once, when made, while rules work it out
 * again at each paint.
 */
#include "Inspector/Widgets/StyleKitLabels.h"

#include "Platform/Widgets/TextTint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

QColor faint(const QWidget& widget, float alpha) {
    return textTint(widget.palette(), alpha);
}

class Rule : public QWidget {
public:
    Rule(bool vertical, QWidget* parent) : QWidget(parent), m_vertical(vertical) {
        if (vertical) {
            setFixedSize(1, 18);
        } else {
            // Only the height is fixed, so the layout decides the width.
            setFixedHeight(1);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), faint(*this, m_vertical ? 0.11f : 0.12f));
    }

private:
    bool m_vertical;
};

} // namespace

QLabel* makeStyleSectionLabel(const QString& title, QWidget* parent) {
    auto* label = new QLabel(title.toUpper(), parent);
    // Shows a title with markup characters literally; by default QLabel guesses whether its text
    // is rich.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(9);
    font.setBold(true);
    // Adds a fixed 0.7 pixels between letters, whatever the font size.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, faint(*label, 0.4f));
    label->setPalette(palette);
    return label;
}

QWidget* makeStyleRow(const QString& title, QWidget* content, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* label = new QLabel(title, row);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, faint(*label, 0.6f));
    label->setPalette(palette);
    layout->addWidget(label);
    // Takes up the spare width, which pushes the content away from the title.
    layout->addStretch(1);
    // The row owns the content from here on; `content` must not be null.
    content->setParent(row);
    layout->addWidget(content);
    return row;
}

QWidget* makeStyleDivider(QWidget* parent) {
    return new Rule(false, parent);
}

QWidget* makeStyleBarSeparator(QWidget* parent) {
    return new Rule(true, parent);
}
