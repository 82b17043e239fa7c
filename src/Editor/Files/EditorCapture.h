#pragma once

#include "Platform/ScreenshotTool.h"
#include "Settings/ShortcutCatalogue.h"

#include <QObject>
#include <optional>

class CanvasDocument;

// Takes a screenshot with the desktop's screenshot program on a worker thread (the program waits
// for the user's selection) and places it on the canvas. One capture at a time: the document's
// `isCapturing` is set while it runs. A cancelled selection changes nothing; a failure is told.
class EditorCapture : public QObject {
    Q_OBJECT

public:
    explicit EditorCapture(CanvasDocument& document, QObject* parent = nullptr);
    // `tool` stays the caller's and must outlive the capture.
    EditorCapture(CanvasDocument& document, ScreenshotTool& tool, QObject* parent = nullptr);

    // False when a capture is already running.
    bool capture(ScreenshotRequest::Mode mode);

    // What the capture commands capture: area, window or screen; none for other commands.
    static std::optional<ScreenshotRequest::Mode> modeOf(ShortcutAction action);

Q_SIGNALS:
    // A shot was placed on the canvas.
    void captured();
    void failed(const QString& message);

private:
    CanvasDocument& m_document;
    ScreenshotTool* m_tool;
};
