#pragma once

#include <QAbstractButton>
#include <functional>

// The style bar's pill-shaped button: no background until pressed (a faint pill), and a solid
// accent pill with white content while selected. Its face is a symbol, a text (an emoji), or
// what a face painter draws; the face decides the size.
class PillButton : public QAbstractButton {
    Q_OBJECT

public:
    using FacePainter = std::function<void(QPainter&, const QRectF&, const QColor& foreground)>;

    explicit PillButton(QSize size, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    void setFaceText(const QString& text, int pixelSize);
    void setFacePainter(FacePainter painter);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Help text, spoken label and identifier in one call.
    void describe(const QString& identifier, const QString& help, const QString& label);
    // For a pill that stands for one choice (a segment, a swatch, a toggle): assistive tools read
    // it as checked and selected, with the value "Selected", while chosen.
    void setSpokenChoice(bool chosen);

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize m_size;
    QString m_symbol;
    QString m_faceText;
    int m_facePixelSize = 15;
    FacePainter m_facePainter;
    bool m_selected = false;
};
