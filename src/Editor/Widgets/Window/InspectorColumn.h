#pragma once

#include <QWidget>

class CanvasDocument;
class Preferences;
class QVariantAnimation;

// The column on the window's trailing side that holds the inspector: 312 points wide after a
// hairline divider, shown while the inspector is on ("vistrola.showInspector") and the canvas has
// elements (never beside the start screen). It slides in from the trailing edge and out again
// (at once when the desktop asks for less motion). Whoever builds the inspector puts it in with
// `setContent`.
class InspectorColumn : public QWidget {
    Q_OBJECT

public:
    static constexpr int contentWidth = 312;

    InspectorColumn(CanvasDocument& document, Preferences& preferences, QWidget* parent = nullptr);

    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    // Where the column is going: shown (true) or hidden.
    bool isOpen() const { return m_open; }
    // The width now, the divider included; it moves while the column slides.
    int revealedWidth() const { return width(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void setRevealed(int width);

    CanvasDocument& m_document;
    Preferences& m_preferences;
    QWidget* m_content = nullptr;
    QVariantAnimation* m_slide = nullptr;
    bool m_open = false;
};
