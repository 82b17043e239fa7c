#pragma once

#include "Document/Element/StyleVocabulary.h"

#include <QWidget>

class CanvasDocument;
class QLineEdit;
class QMenu;
class QToolButton;

// The frame picker for the selected pictures: a borderless menu button showing the current
// frame's symbol and listing the five frames, and, while the selected picture has the browser
// frame, a field for the address the frame shows. Choosing a frame changes every selected picture
// whose frame differs, one "Change Frame" step each; typing the address changes the frame at each
// keystroke without an undo step. Place it in a row of the caller's.
class FramePresetPicker : public QWidget {
    Q_OBJECT

public:
    explicit FramePresetPicker(CanvasDocument& document, QWidget* parent = nullptr);

    QToolButton* button() const { return m_button; }
    QMenu* menu() const { return m_menu; }
    QLineEdit* addressField() const { return m_address; }

private:
    void follow();

    CanvasDocument& m_document;
    QToolButton* m_button = nullptr;
    QMenu* m_menu = nullptr;
    QLineEdit* m_address = nullptr;
    FramePreset m_shown = FramePreset::none;
};
