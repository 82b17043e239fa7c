#pragma once

#include "Analysis/Image/ImageEngineError.h"
#include "Analysis/Image/ImageUpscaler.h"
#include "Document/Document/JobStatus.h"

#include <QImage>
#include <QObject>
#include <QUuid>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class CanvasDocument;
class DocumentPrompts;
class ToastHUD;

// Background removal and upscaling of the one selected picture, each as a job: the document's job
// status holds its id and progress text while it runs (the menus and badges follow that), the
// engine works on a worker thread, and its picture goes back into the same element as one undo
// step, unless the element was removed, locked, put under the crop tool, or given another picture
// meanwhile. One job of either kind runs at a time. A cancel clears the status at once; the
// cancelled engine stops at its next checkpoint and its late answer, like that of any job that is
// no longer current, changes nothing. Outcomes are told in a toast, engine failures in an alert
// (the status stays until it is closed).
class ImageJobCommands : public QObject {
    Q_OBJECT

public:
    // The engines; tests pass their own. Each may throw ImageEngineCancelled or an exception whose
    // `what()` is the message for the user, and is called on a worker thread.
    struct Engines {
        std::function<QImage(const QImage&, const CancelCheck&)> removeBackground;
        std::function<QImage(const QImage&, const ImageUpscaler::Progress&, const CancelCheck&)> upscale;

        static Engines builtIn();
    };

    ImageJobCommands(CanvasDocument& document, DocumentPrompts& prompts, Engines engines, ToastHUD& toasts,
                     QObject* parent = nullptr);
    ~ImageJobCommands() override;

    // Whether a job can start now: no job of either kind runs, no crop is open and no text is being
    // typed, one visible, unlocked picture is selected, and the engine takes it.
    bool canRemoveBackground() const { return canStart(ImageJob::backgroundRemoval); }
    bool canUpscale() const { return canStart(ImageJob::upscale); }
    // Why a job cannot run here, shown under its menu item; none when it can or when nothing
    // decides it yet (no picture selected).
    std::optional<QString> unavailableReason(ImageJob kind) const;

    void startBackgroundRemoval() { start(ImageJob::backgroundRemoval); }
    void startUpscale() { start(ImageJob::upscale); }
    void cancelBackgroundRemoval() { cancel(ImageJob::backgroundRemoval); }
    void cancelUpscale() { cancel(ImageJob::upscale); }
    void start(ImageJob kind);
    void cancel(ImageJob kind);

    // The menu item's title, its tooltip while it can run, and the undo step's name.
    static QString title(ImageJob kind);
    static QString helpText(ImageJob kind);
    static QString cancelTitle(ImageJob kind);

    // How many engine calls have not come back yet, cancelled ones included; for tests.
    int pendingCount() const { return m_pending; }

Q_SIGNALS:
    // After an engine's answer was handled (also a dropped one).
    void answered();

private:
    struct Outcome {
        QImage picture;
        std::optional<QString> failure;
        bool cancelled = false;
    };

    bool canStart(ImageJob kind) const;
    void finish(ImageJob kind, const QUuid& id, const QUuid& elementID, const QImage& startingPicture,
                const Outcome& outcome);
    bool apply(ImageJob kind, const QImage& replacement, const QUuid& elementID,
               const QImage& startingPicture);
    void clearIfCurrent(ImageJob kind, const QUuid& id);

    CanvasDocument& m_document;
    DocumentPrompts& m_prompts;
    Engines m_engines;
    ToastHUD& m_toasts;
    // The running job's cancel switch of each kind, read by its engine's checkpoints.
    std::array<std::shared_ptr<std::atomic<bool>>, 2> m_cancels;
    int m_pending = 0;
};
