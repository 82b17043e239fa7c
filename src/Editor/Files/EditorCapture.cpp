/*
 * Carries a screenshot from request to canvas: `capture` marks the document as capturing and hands
 * the blocking shot to the global thread pool, then a queued call on the application object's
 * thread clears the mark and places the picture or passes on the error.
 */
#include "Editor/Files/EditorCapture.h"

#include "Document/Document/CanvasDocument.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

EditorCapture::EditorCapture(CanvasDocument& document, QObject* parent)
    : EditorCapture(document, ScreenshotTool::shared(), parent) {}

EditorCapture::EditorCapture(CanvasDocument& document, ScreenshotTool& tool, QObject* parent)
    : QObject(parent), m_document(document), m_tool(&tool) {}

std::optional<ScreenshotRequest::Mode> EditorCapture::modeOf(ShortcutAction action) {
    switch (action) {
    case ShortcutAction::captureArea:
        return ScreenshotRequest::Mode::area;
    case ShortcutAction::captureWindow:
        return ScreenshotRequest::Mode::window;
    case ShortcutAction::captureScreen:
        return ScreenshotRequest::Mode::screen;
    default:
        return std::nullopt;
    }
}

bool EditorCapture::capture(ScreenshotRequest::Mode mode) {
    if (m_document.isCapturing()) {
        return false;
    }
    // Set before the worker starts, so a second call made while the shot is pending stops at the
    // check above.
    m_document.setIsCapturing(true);
    QPointer<EditorCapture> self(this);
    // Copied out so that the worker never reads a member of an object that may be deleted
    // meanwhile.
    ScreenshotTool* tool = m_tool;
    QThreadPool::globalInstance()->start([self, tool, mode] {
        ScreenshotRequest request;
        request.mode = mode;
        const ScreenshotResult result = tool->take(request);
        // Back on the GUI thread, where the capture may be gone by now.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, result] {
                if (!self) {
                    return;
                }
                self->m_document.setIsCapturing(false);
                // A null picture with status `captured` is not placed, and neither signal is sent.
                if (result.status == ScreenshotResult::Status::captured && !result.picture.isNull()) {
                    self->m_document.placeCapture(result.picture);
                    Q_EMIT self->captured();
                } else if (result.status == ScreenshotResult::Status::failed) {
                    Q_EMIT self->failed(result.error);
                }
            },
            Qt::QueuedConnection);
    });
    // Means only that the shot was started; its outcome comes later.
    return true;
}
