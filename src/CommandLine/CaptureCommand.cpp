/*
 * Takes a screenshot and writes it either bare or composed on a canvas. runCapture reads the
 * options first, then takes the shot, and only then builds the document, arranges it, adds the
 * note, trims and exports. Wrong words, a cancelled shot and a failed one leave as CLIError, so
 * nothing is written after them. The raw flag skips the whole canvas part.
 */
#include "Capture/CapturePreferences.h"
#include "Capture/TransparentEdgeTrim.h"
#include "CommandLine/CLIError.h"
#include "CommandLine/CommandOutput.h"
#include "CommandLine/Commands.h"
#include "CommandLine/ComposeOptions.h"
#include "CommandLine/ConsoleOutput.h"
#include "CommandLine/OptionReaders.h"
#include "Document/Document/CanvasDocument.h"
#include "Platform/InputLimits.h"
#include "Platform/ScreenshotTool.h"

#include <chrono>
#include <thread>

namespace {

CaptureKind readCaptureKind(const ParsedArguments& arguments) {
    // Without a positional word the kind is area.
    const QString word = arguments.positionals.value(0, QStringLiteral("area"));
    if (const std::optional<CaptureKind> kind = captureKindFromRawValue(word)) {
        return *kind;
    }
    // The message is built from the same raw values the lookup uses, so the two stay in step when
    // a kind is added.
    QStringList kinds;
    for (CaptureKind kind : allCaptureKinds()) {
        kinds.append(captureKindRawValue(kind));
    }
    throw CLIError::badValue(QStringLiteral("capture"), word, kinds.join(QStringLiteral(", ")));
}

std::int64_t readDelay(const ParsedArguments& arguments) {
    // A missing option counts as 0, so a delay above the limit was typed by the user and at()
    // finds its text below. A negative delay passes and later means no wait.
    const std::int64_t delay = intOption(QStringLiteral("delay"), arguments).value_or(0);
    if (delay > InputLimits::maxCaptureDelaySeconds) {
        throw CLIError::invalidValue(
            QStringLiteral("--delay"), arguments.options.at(QStringLiteral("delay")),
            QStringLiteral("a number of seconds up to %1").arg(InputLimits::maxCaptureDelaySeconds));
    }
    return delay;
}

ScreenshotRequest::Mode screenshotMode(CaptureKind kind) {
    switch (kind) {
    case CaptureKind::area:
        return ScreenshotRequest::Mode::area;
    case CaptureKind::window:
        return ScreenshotRequest::Mode::window;
    case CaptureKind::screen:
        // Screen leaves the switch for the final return, which also gives the function a result
        // for a value outside the enum.
        break;
    }
    return ScreenshotRequest::Mode::screen;
}

// The screenshot with its transparent edges cropped away; a window capture keeps the shadow the
// window draws around itself only when asked to.
QImage captureScreenshotForCommandLine(CaptureKind kind, std::int64_t delaySeconds, bool keepWindowShadow) {
    ScreenshotTool& tool = ScreenshotTool::shared();
    if (keepWindowShadow) {
        // Said before the wait, once: the shot goes ahead without the shadow choice.
        if (const QString refusal = tool.windowShadowRefusal(); !refusal.isEmpty()) {
            printErrorLine(QStringLiteral("vistrola: --keep-window-shadow has no effect here. ") + refusal);
        }
    }
    if (delaySeconds > 0) {
        // Blocks the calling thread for the whole delay, before the tool is asked for anything.
        std::this_thread::sleep_for(std::chrono::seconds(delaySeconds));
    }
    ScreenshotRequest request;
    request.mode = screenshotMode(kind);
    request.keepWindowShadow = keepWindowShadow;
    const ScreenshotResult result = tool.take(request);
    switch (result.status) {
    case ScreenshotResult::Status::captured:
        // The only path that returns a picture; each other status ends in a throw.
        return trimTransparentEdges(result.picture);
    case ScreenshotResult::Status::cancelled:
        throw CLIError::captureCancelled();
    case ScreenshotResult::Status::failed:
    case ScreenshotResult::Status::unavailable:
    case ScreenshotResult::Status::refused:
        // These three share one ending, the tool's own error text as a general failure. Cancelling
        // is kept apart because it has its own message and exit status.
        break;
    }
    throw CLIError::failure(result.error);
}

} // namespace

void runCapture(const ParsedArguments& arguments) {
    const CaptureKind kind = readCaptureKind(arguments);
    const std::int64_t delay = readDelay(arguments);
    const bool raw = arguments.flags.contains(QStringLiteral("raw"));

    // Every option is checked before the shot, so a typing slip never throws a screenshot away.
    // The bare screenshot reads none of the canvas options.
    std::optional<CanvasSettings> settings;
    std::optional<ImageLayout> layout;
    std::optional<TextNoteOptions> note;
    if (!raw) {
        // Settings is filled exactly when raw is off, and the code after the raw return depends on
        // that.
        settings = readCanvasOptions(arguments, freshCommandSettings());
        // Only a check at this point: the options are applied after the shot, when there is a
        // picture to apply them to.
        checkImageOptions(arguments);
        layout = readLayoutOption(arguments);
        note = readTextNoteOptions(arguments);
    }
    const CommandOutput output =
        readCommandOutput(arguments, raw ? QStringLiteral("shot") : QStringLiteral("vistrola"), !raw);

    const QImage shot = captureScreenshotForCommandLine(
        kind, delay, arguments.flags.contains(QStringLiteral("keep-window-shadow")));
    if (raw) {
        writeCommandOutput(shot, output);
        return;
    }
    CanvasDocument document;
    // Reading the optional without a test is valid here, since the raw case has already returned.
    document.setSettings(*settings);
    const QUuid picture = document.addImage(shot);
    // Needs the id that addImage has just returned, so it cannot move up to the other option
    // reading.
    applyImageOptions(arguments, document, {picture});
    // Read once and used twice, so arranging and trimming follow the same choice.
    const bool fits = shouldFitCanvas(arguments);
    if (layout) {
        document.arrange(*layout, arguments.flags.contains(QStringLiteral("labels")), fits);
    }
    if (note) {
        addTextNote(*note, document);
    }
    // Trimming comes after the arranging and the note, so that it works on the finished contents.
    if (fits) {
        document.trimCanvas(true, true);
    }
    exportComposedCanvas(document, output);
}
