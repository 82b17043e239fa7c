#pragma once

#include <QWidget>
#include <optional>

class CanvasDocument;
class QLineEdit;
class QMenu;
class QToolButton;
class NumberField;
struct CanvasPreset;

// The canvas's aspect-ratio lock and size. "Aspect ratio": a pop-up of "Free" and the built-in
// presets' ratios, and two fields for a ratio of one's own, applied on Return or when the focus
// leaves them (Escape drops what was typed). "Size": width and height in points, 200...8000, the
// other side following the lock.
class CanvasSizePanel : public QWidget {
    Q_OBJECT

public:
    explicit CanvasSizePanel(CanvasDocument& document, QWidget* parent = nullptr);

    QToolButton* ratioButton() const { return m_ratioButton; }
    QLineEdit* ratioWidthField() const { return m_ratioWidth; }
    QLineEdit* ratioHeightField() const { return m_ratioHeight; }
    NumberField* widthField() const { return m_width; }
    NumberField* heightField() const { return m_height; }

    // Writes the ratio fields from the lock, keeping texts that already read as it.
    void syncRatioFields();
    // Applies the ratio fields as the lock when they read as a ratio.
    void applyRatioFields();
    void selectRatioPreset(const std::optional<CanvasPreset>& preset);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followSettings();
    QLineEdit* makeRatioField(const QString& name);

    CanvasDocument& m_document;
    QToolButton* m_ratioButton = nullptr;
    QMenu* m_ratioMenu = nullptr;
    QLineEdit* m_ratioWidth = nullptr;
    QLineEdit* m_ratioHeight = nullptr;
    NumberField* m_width = nullptr;
    NumberField* m_height = nullptr;
};
