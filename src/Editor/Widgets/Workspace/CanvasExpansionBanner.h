#pragma once

#include <QWidget>

class CanvasExpansionSuggestion;
class QToolButton;
class QPushButton;

// The banner near the bottom of the workspace that offers to grow the canvas around content that
// sticks out of it: "Content extends beyond the canvas", an "Expand canvas" button and a close
// button. Shown exactly while the suggestion is.
class CanvasExpansionBanner : public QWidget {
    Q_OBJECT

public:
    explicit CanvasExpansionBanner(CanvasExpansionSuggestion& suggestion, QWidget* parent = nullptr);

    QPushButton* expandButton() const { return m_expand; }
    QToolButton* dismissButton() const { return m_dismiss; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    CanvasExpansionSuggestion& m_suggestion;
    QPushButton* m_expand = nullptr;
    QToolButton* m_dismiss = nullptr;
};
