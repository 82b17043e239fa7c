#pragma once

#include "Inspector/InspectorUndoStep.h"
#include "Inspector/SelectionInspectorModel.h"

#include <QWidget>
#include <memory>

class CanvasDocument;
class QPlainTextEdit;
class QSpinBox;
class QVBoxLayout;
class SliderRow;

// The upper part of the Canvas tab: for two or more selected elements their count, the six
// alignment buttons and Delete; for one, the rows its kind allows (its text, its step number,
// rotation, corner radius, shadow, blur, arc, head angle); for none, nothing. Typing into the text
// box or changing the step number is one undo step per stay of the keyboard focus ("Edit Text",
// "Change Step Number"), so undo never loses typed text.
class SelectionInspector : public QWidget {
    Q_OBJECT

public:
    explicit SelectionInspector(CanvasDocument& document, QWidget* parent = nullptr);
    ~SelectionInspector() override;

    const SelectionInspectorState& state() const { return m_state; }
    // The rows shown now, by title ("Content", "Number", "Rotation", ...), top to bottom.
    QStringList rowTitles() const;
    QPlainTextEdit* contentBox() const { return m_content; }
    QSpinBox* stepNumber() const { return m_step; }
    SliderRow* sliderRow(const QString& title) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void rebuild();
    void refreshValues();
    void buildSeveral();
    void buildOne();

    CanvasDocument& m_document;
    SelectionInspectorState m_state;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
    QStringList m_titles;
    QList<SliderRow*> m_sliders;
    QPlainTextEdit* m_content = nullptr;
    QSpinBox* m_step = nullptr;
    InspectorUndoStep m_typing;
    InspectorUndoStep m_stepping;
};
