/*
 * Carries a picture job from the menu to the undo step. start() takes a copy of the selected
 * element, gives the job an id and a cancel switch, and runs the engine on Qt's shared thread
 * pool; the answer returns through finish(), which drops it, reports it or hands it to apply().
 * The id decides whether an answer still counts, and the picture's cache key whether the element
 * still holds what the engine read. The worker gets its data by value, so the commands can be
 * destroyed while an engine is at work.
 */
#include "Editor/Recognition/ImageJobCommands.h"

#include "Analysis/Image/ImageBackgroundRemover.h"
#include "Capture/ToastHUD.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/DocumentPrompts.h"
#include "Editor/Recognition/WhenFinished.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// What tells the two jobs apart.
struct JobTexts {
    QString title;
    QString statusAtStart;
    QString applied;
    QString discarded;
    QString alertTitle;
    QString help;
    QString cancel;
};

// Both tables are built on first use and live until the program ends, so the returned reference
// can be kept.
const JobTexts& textsOf(ImageJob kind) {
    static const JobTexts removal{
        QStringLiteral("Remove Background"),
        QStringLiteral("Removing background\u2026"),
        QStringLiteral("Background removed"),
        QStringLiteral("Background removal discarded: capture changed"),
        QStringLiteral("Could Not Remove Background"),
        QStringLiteral("Remove the image background on this computer"),
        QStringLiteral("Cancel Background Removal"),
    };
    static const JobTexts upscale{
        ImageUpscaler::title(ImageUpscaler::Scale::four),
        QStringLiteral("Preparing upscaling\u2026"),
        QStringLiteral("Capture upscaled %1\u00D7").arg(ImageUpscaler::factor),
        QStringLiteral("Upscale discarded: capture changed"),
        QStringLiteral("Could Not Upscale"),
        QStringLiteral("Increase the capture\u2019s resolution on this computer"),
        QStringLiteral("Cancel Upscaling"),
    };
    return kind == ImageJob::backgroundRemoval ? removal : upscale;
}

// Index into m_cancels, which has two places: the enum's values have to be 0 and 1, or the array
// is read past its end.
std::size_t slot(ImageJob kind) {
    return static_cast<std::size_t>(kind);
}

// Told for a selected picture that is null, and for an engine that returns a null picture without
// a message of its own.
const QString unreadable = QStringLiteral("The capture could not be read.");

// The engine's answer made ready for the canvas on the worker: the same size in points (the pixels
// the engine added raise the pixel ratio) and the format the canvas paints and scales from. Done
// on the GUI thread, a 4× upscale's copy and conversion held it up for most of a second.
QImage placeablePicture(QImage answer, const QImage& starting) {
    // A null answer passes through for finish() to report; the width test guards the division
    // below.
    if (answer.isNull() || starting.width() <= 0) {
        return answer;
    }
    // A picture 500 pixels wide at ratio 2 covers 250 points; upscaled to 2000 pixels it gets 2 *
    // 2000 / 500 = 8, and 2000 / 8 is 250 points again. The ratio comes first, so the division is
    // not an integer one.
    answer.setDevicePixelRatio(starting.devicePixelRatio() * answer.width() / starting.width());
    if (answer.hasAlphaChannel()) {
        answer.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    return answer;
}

} // namespace

ImageJobCommands::Engines ImageJobCommands::Engines::builtIn() {
    return {
        [](const QImage& picture, const CancelCheck& isCancelled) {
            return ImageBackgroundRemover::removeBackground(picture, isCancelled);
        },
        [](const QImage& picture, const ImageUpscaler::Progress& progress, const CancelCheck& isCancelled) {
            return ImageUpscaler::upscale(picture, progress, isCancelled);
        }};
}

ImageJobCommands::ImageJobCommands(CanvasDocument& document, DocumentPrompts& prompts, Engines engines,
                                   ToastHUD& toasts, QObject* parent)
    : QObject(parent), m_document(document), m_prompts(prompts), m_engines(std::move(engines)),
      m_toasts(toasts) {}

// Each worker's check shares ownership of its switch, so it can still read the switch after this
// object is gone.
ImageJobCommands::~ImageJobCommands() {
    // Engines still at work stop at their next checkpoint; their answers go nowhere.
    for (const auto& cancelled : m_cancels) {
        if (cancelled) {
            *cancelled = true;
        }
    }
}

QString ImageJobCommands::title(ImageJob kind) {
    return textsOf(kind).title;
}

QString ImageJobCommands::helpText(ImageJob kind) {
    return textsOf(kind).help;
}

QString ImageJobCommands::cancelTitle(ImageJob kind) {
    return textsOf(kind).cancel;
}

std::optional<QString> ImageJobCommands::unavailableReason(ImageJob kind) const {
    // Removal is decided without the selection; upscaling depends on the selected picture's size
    // in pixels.
    if (kind == ImageJob::backgroundRemoval) {
        return ImageBackgroundRemover::unavailableReason();
    }
    const std::optional<CanvasElement> selected = m_document.selectedElement();
    if (!selected || !selected->isKind(CanvasElementKind::Type::image)) {
        return std::nullopt;
    }
    const QImage& picture = selected->kind.image;
    if (ImageUpscaler::isAvailable(picture.width(), picture.height())) {
        return std::nullopt;
    }
    return ImageUpscaler::failureMessage(ImageUpscaler::Failure::unsupportedDimensions);
}

bool ImageJobCommands::canStart(ImageJob kind) const {
    const JobStatus& jobs = m_document.jobStatus();
    if (jobs.isRunning(ImageJob::upscale) || jobs.isRunning(ImageJob::backgroundRemoval) ||
        m_document.cropSession() || m_document.editingTextID() || m_document.selectedIDs().size() != 1) {
        return false;
    }
    const std::optional<CanvasElement> selected = m_document.selectedElement();
    return selected && selected->isKind(CanvasElementKind::Type::image) && !selected->isLocked &&
           !selected->isHidden && !unavailableReason(kind);
}

void ImageJobCommands::start(ImageJob kind) {
    // A call at a time when the job cannot start does nothing, so callers need not ask first.
    if (!canStart(kind)) {
        return;
    }
    const CanvasElement element = *m_document.selectedElement();
    // Shares the element's pixels and so its cache key, which apply() compares later; a deep copy
    // would have a new key and every answer would be discarded.
    const QImage picture = element.kind.image;
    if (picture.isNull()) {
        m_toasts.show({unreadable, QStringLiteral("exclamationmark.triangle.fill"), std::nullopt});
        return;
    }
    // Checked before the job exists, so a refused size shows its alert without a status to clear.
    if (kind == ImageJob::upscale) {
        try {
            ImageUpscaler::checkSourceSize(picture.width(), picture.height());
        } catch (const ImageUpscaler::Error& error) {
            m_prompts.showAlert(textsOf(kind).alertTitle, error.message());
            return;
        }
    }
    QUuid id;
    // The id is used right below, so the lambda has to have run by the time updateJobStatus
    // returns.
    m_document.updateJobStatus([&](JobStatus& jobs) { id = jobs.start(kind, textsOf(kind).statusAtStart); });
    // A new switch for each job: setting a shared one back to false would revive a cancelled
    // engine that has not stopped yet.
    const auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_cancels[slot(kind)] = cancelled;
    const CancelCheck isCancelled = [cancelled] { return cancelled->load(); };
    // Progress comes from the worker and is shown on the GUI thread while the job is current; by
    // then these commands may be gone.
    const ImageUpscaler::Progress progress = [self = QPointer(this), kind, id](const QString& text) {
        // Posted to the application object because `this` may already be destroyed when the worker
        // reports; `self` is tested inside the lambda, on the GUI thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, kind, id, text] {
                // A text queued before a cancel may arrive after it, and must not show up under a
                // newer job.
                if (self && self->m_document.jobStatus().isCurrent(kind, id)) {
                    self->m_document.updateJobStatus([&](JobStatus& jobs) { jobs.report(kind, id, text); });
                }
            },
            Qt::QueuedConnection);
    };
    // A copy for the worker, which must not reach into m_engines after these commands are
    // destroyed.
    const Engines engines = m_engines;
    ++m_pending;
    QFuture<Outcome> work = QtConcurrent::run([engines, kind, picture, isCancelled, progress] {
        Outcome outcome;
        try {
            outcome.picture = placeablePicture(kind == ImageJob::backgroundRemoval
                                                   ? engines.removeBackground(picture, isCancelled)
                                                   : engines.upscale(picture, progress, isCancelled),
                                               picture);
        } catch (const ImageEngineCancelled&) {
            // Kept apart from other exceptions so that a cancel is not told to the user as a
            // failure.
            outcome.cancelled = true;
        } catch (const std::exception& error) {
            outcome.failure = QString::fromUtf8(error.what());
        }
        return outcome;
    });
    whenFinished<Outcome>(this, work,
                          [this, kind, id, elementID = element.id, picture](const Outcome& outcome) {
                              // Lowered before the signal, so that a listener to answered()
                              // already reads the new count.
                              --m_pending;
                              finish(kind, id, elementID, picture, outcome);
                              Q_EMIT answered();
                          });
}

void ImageJobCommands::finish(ImageJob kind, const QUuid& id, const QUuid& elementID,
                              const QImage& startingPicture, const Outcome& outcome) {
    // A cancelled job, or one a newer job replaced, ends without a word.
    if (outcome.cancelled || !m_document.jobStatus().isCurrent(kind, id)) {
        return;
    }
    const JobTexts& texts = textsOf(kind);
    if (outcome.failure || outcome.picture.isNull()) {
        m_prompts.showAlert(texts.alertTitle, outcome.failure.value_or(unreadable));
        // The job may have been cancelled while the alert was open, so the id is checked once
        // more.
        clearIfCurrent(kind, id);
        return;
    }
    if (apply(kind, outcome.picture, elementID, startingPicture)) {
        m_toasts.show({texts.applied, QStringLiteral("checkmark.circle.fill"), std::nullopt});
    } else {
        m_toasts.show({texts.discarded, QStringLiteral("info.circle"), std::nullopt});
    }
    clearIfCurrent(kind, id);
}

bool ImageJobCommands::apply(ImageJob kind, const QImage& replacement, const QUuid& elementID,
                             const QImage& startingPicture) {
    // Looked up again by id, since elements may have been reordered or removed while the engine
    // worked.
    const std::optional<int> index = m_document.indexOfElement(elementID);
    if (!index) {
        return false;
    }
    QList<CanvasElement> elements = m_document.elements();
    CanvasElement& element = elements[*index];
    const bool cropping = m_document.cropSession() && m_document.cropSession()->id == elementID;
    // Any change of picture shows as a different cache key. Hiding the element does not count: it
    // still takes the answer.
    if (element.isLocked || cropping || !element.isKind(CanvasElementKind::Type::image) ||
        element.kind.image.cacheKey() != startingPicture.cacheKey()) {
        return false;
    }
    // After the checks, so a discarded answer leaves no undo step, and before setElements, so the
    // step holds the old picture.
    m_document.recordUndo(textsOf(kind).title);
    // Replaces just the kind; the element's other fields, such as its crop, stay.
    element.kind = CanvasElementKind::ofImage(replacement);
    m_document.setElements(elements);
    return true;
}

void ImageJobCommands::clearIfCurrent(ImageJob kind, const QUuid& id) {
    // Without this test, a job that ends late would drop the switch and status of a newer one.
    if (!m_document.jobStatus().isCurrent(kind, id)) {
        return;
    }
    m_cancels[slot(kind)].reset();
    m_document.updateJobStatus([&](JobStatus& jobs) { jobs.finish(kind, id); });
}

void ImageJobCommands::cancel(ImageJob kind) {
    if (const auto& cancelled = m_cancels[slot(kind)]) {
        *cancelled = true;
    }
    // The engine keeps its own share of the switch and still sees the cancel; a new job may start
    // before it has stopped.
    m_cancels[slot(kind)].reset();
    if (m_document.jobStatus().isRunning(kind)) {
        m_document.updateJobStatus([kind](JobStatus& jobs) { jobs.cancel(kind); });
    }
}
