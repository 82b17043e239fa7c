#include "App/SingleInstance.h"

#include "App/ProgramBus.h"
#include "Capture/CaptureFlow.h"
#include "Document/File/CanvasFile.h"
#include "Editor/Files/DocumentFiles.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Platform/WindowActivation.h"

#include <QFileInfo>
#include <QTimer>
#include <cstdio>

std::optional<int> handOverToRunningProgram(ProgramBusService& bus, const LaunchRequest& request) {
    if (bus.claim() != ProgramBusService::Claim::heldByAnother) {
        return std::nullopt;
    }
    const ProgramBus::HandOver handOver = ProgramBus::handOver(request);
    if (!handOver.answered) {
        return std::nullopt;
    }
    if (!handOver.refusal.isEmpty()) {
        std::fprintf(stderr, "vistrola: %s\n", qPrintable(handOver.refusal));
        return 1;
    }
    return 0;
}

namespace {

// The user started Vistrola again: the editor comes to the front with the keyboard.
void bringEditorForward(QWidget& editor) {
    if (editor.isMinimized()) {
        editor.showNormal();
    }
    editor.show();
    editor.raise();
    editor.activateWindow();
    // Once the window is mapped, asked of the window manager on the user's behalf.
    QTimer::singleShot(0, &editor, [&editor] { activateWindowOnRequest(editor.windowHandle()); });
}

} // namespace

void serveLaterStarts(ProgramBusService& bus, CanvasDocument& document, DocumentFiles& files,
                      CaptureFlow& flow, EditorWindow& editor) {
    // Pictures are read on a worker thread and added as a first start adds them; what gives no
    // picture is named in a notice.
    auto* pictures = new PictureIntake(document, &files);
    QObject::connect(pictures, &PictureIntake::refused, &editor, &EditorWindow::showNotice);
    ProgramRequests requests;
    requests.activate = [&editor] { bringEditorForward(editor); };
    requests.open = [&files, &editor, pictures](const QStringList& paths) {
        // Files that arrive while no window shows are what this start is for: no restore offer.
        if (!editor.isVisible()) {
            files.setLaunchedToOpenFiles(true);
        }
        const bool namesCanvas = std::any_of(paths.begin(), paths.end(), [](const QString& path) {
            return QFileInfo(path).suffix().compare(QLatin1String(CanvasFile::fileExtension),
                                                    Qt::CaseInsensitive) == 0;
        });
        bringEditorForward(editor);
        // Pictures never replace the canvas; a canvas file does, after the question about changes.
        if (namesCanvas) {
            files.openAfterReading(paths);
        } else {
            pictures->takeFiles(paths);
        }
    };
    requests.capture = [&flow](CaptureKind kind) { flow.capture(kind, CaptureOrigin::newProject); };
    requests.refuse = [&editor, pictures](const QStringList& paths) {
        bringEditorForward(editor);
        // Read again here, the reason is the one a first start with these files gives.
        pictures->takeFiles(paths);
    };
    bus.setRequests(std::move(requests));
}
