#pragma once

#include "Settings/ShortcutCatalogue.h"

#include <QWidget>

class CanvasDocument;
class EditorCommands;
class PictureDropTarget;
class PictureIntake;
class QLabel;
class ShortcutStore;

// What an empty canvas shows: capture, import and paste tiles with their current keys, and a drop
// target for pictures and picture files. The capture tiles show the capture keys but add to this
// canvas, as "Add to This Canvas" does: a capture started here lands here whatever the capture
// destinations say. They take no clicks while a capture runs.
class StartScreen : public QWidget {
    Q_OBJECT

public:
    StartScreen(CanvasDocument& document, EditorCommands& commands, PictureIntake& intake,
                ShortcutStore& shortcuts, QWidget* parent = nullptr);

Q_SIGNALS:
    // The Paste tile was clicked.
    void pasteRequested();
    // A capture tile was clicked: the editor command to run ("capture.addArea", "capture.addWindow"
    // or "capture.addScreen").
    void commandRequested(const QString& commandID);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshKeys();

    CanvasDocument& m_document;
    ShortcutStore& m_shortcuts;
    QWidget* m_captureRow = nullptr;
    QLabel* m_hint = nullptr;
    PictureDropTarget* m_drop = nullptr;
};
