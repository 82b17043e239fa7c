#pragma once

#include "App/DesktopApplication.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Widgets/Window/EditorWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <memory>

// The window on screen at 1600x1000; none (and the benchmark skipped) when it did not come up
// within 10 s.
inline std::unique_ptr<EditorWindow> shownAt1600x1000(std::unique_ptr<EditorWindow> window,
                                                      benchmark::State& state) {
    window->resize(1600, 1000);
    window->show();
    QElapsedTimer waited;
    waited.start();
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (!window->windowHandle() || !window->windowHandle()->isExposed()) {
        state.SkipWithError("no window on screen");
        return nullptr;
    }
    QCoreApplication::processEvents();
    return window;
}

// The editor window on screen with its canvas, as a person meets it: made as the program makes it,
// with the inspector, the style bar and whatever else the program puts in it, all of which follow
// the document's changes.
inline std::unique_ptr<EditorWindow> shownEditor(CanvasDocument& document, benchmark::State& state) {
    return shownAt1600x1000(makeEditorWindow(document), state);
}

// Prepares the editor as the program's entry does, with its data and settings in `home` so that a
// run leaves the user's own alone.
inline void prepareEditorIn(const QTemporaryDir& home) {
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    prepareEditorApplication();
}
