/*
 * These tests run background removal and upscaling on a picture in a CanvasDocument, with engines
 * that paint one flat colour, so a single pixel tells whose answer is on the canvas. By default
 * the engines wait at a gate: a test starts a job, looks at or changes the document while the
 * engine is held, then opens the gate and waits for the job to end. The outcome is read from the
 * document's status, the picture, the undo title, the toasts and the recorded alerts. Tests that
 * need a late or a failing engine replace the removal engine before the fixture is built.
 */
#include "Analysis/Image/ImageBackgroundRemover.h"
#include "Capture/ToastHUD.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/ScriptedDocumentPrompts.h"
#include "Editor/Recognition/GatedImageEngines.h"
#include "Editor/Recognition/ImageJobCommands.h"
#include "support/WaitingAssertions.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Notes the status shown while each alert is up.
struct StatusNotingPrompts : ScriptedDocumentPrompts {
    // Must be set before the first alert, since showAlert uses it without a check; the fixture's
    // constructor does so.
    CanvasDocument* document = nullptr;
    QList<std::optional<QString>> statusDuringAlert;

    // The status is read before the alert is passed on, so the list gets one entry per alert, in
    // order; an empty entry means that the status had already gone.
    void showAlert(const QString& message, const QString& informative) override {
        statusDuringAlert.append(document->backgroundRemovalStatus());
        ScriptedDocumentPrompts::showAlert(message, informative);
    }
};

// The order of the members matters: jobs is built from the document, prompts, toasts and gate, so
// these stand before it, and it is destroyed before them.
struct JobFixture {
    CanvasDocument document;
    StatusNotingPrompts prompts;
    ToastHUD toasts;
    QList<ToastMessage> shownToasts;
    // Shared with the default engines, which keep the gate alive as long as they hold it. When a
    // test passes its own engines, nothing waits here and opening it has no effect on them.
    std::shared_ptr<EngineGate> gate = std::make_shared<EngineGate>();
    ImageJobCommands jobs;
    QUuid picture;

    explicit JobFixture(std::optional<ImageJobCommands::Engines> engines = std::nullopt,
                        QSize size = QSize(400, 300))
        : jobs(document, prompts, engines.value_or(gatedEngines(gate)), toasts) {
        prompts.document = &document;
        QObject::connect(&toasts, &ToastHUD::shown, [this](const ToastMessage& m) { shownToasts.append(m); });
        QImage source = filledPicture(size, Qt::gray);
        // At ratio 2 the 400 by 300 pixels measure 200 by 150 points. The engines answer with
        // pictures of ratio 1, so a job that forgot to carry the size over would be noticed.
        source.setDevicePixelRatio(2);
        picture = document.addImage(source);
        document.setSelectedIDs({picture});
    }

    // The picture must still be in the document, as the element is used without a check.
    QImage pictureNow() const { return document.element(picture)->kind.image; }
    QString lastToast() const { return shownToasts.isEmpty() ? QString() : shownToasts.last().text; }
    // The gate has to open before the wait, or a gated engine would keep its job pending until the
    // wait gives up.
    void finish() {
        gate->open = true;
        ASSERT_EVENTUALLY(jobs.pendingCount() == 0);
    }
};

} // namespace

TEST(ImageJobCommands, AJobShowsItsStatusWhileItRunsAndLeavesOneNamedUndoStep) {
    struct Case {
        ImageJob kind;
        // The two statuses differ just for upscaling, whose engine reports progress before it
        // waits at the gate; removal reports none.
        QString firstStatus, laterStatus, undoName, toast;
        int pixelGrowth;
    };
    const Case cases[] = {
        {ImageJob::backgroundRemoval, QStringLiteral("Removing background\u2026"),
         QStringLiteral("Removing background\u2026"), QStringLiteral("Remove Background"),
         QStringLiteral("Background removed"), 1},
        {ImageJob::upscale, QStringLiteral("Preparing upscaling\u2026"),
         QStringLiteral("Upscaling 4\u00D7\u2026"), QStringLiteral("Upscale 4\u00D7"),
         QStringLiteral("Capture upscaled 4\u00D7"), 4},
    };
    for (const Case& c : cases) {
        JobFixture f;
        const CanvasElement before = *f.document.element(f.picture);
        f.jobs.start(c.kind);
        // Read without waiting, so the first status has to be set by the start call itself.
        EXPECT_EQ(f.document.jobStatus().status(c.kind), c.firstStatus);
        EXPECT_FALSE(f.jobs.canRemoveBackground());
        EXPECT_FALSE(f.jobs.canUpscale());
        // The gate is still closed here, so the progress text must arrive while the job runs, not
        // with its result.
        ASSERT_EVENTUALLY(f.document.jobStatus().status(c.kind) == c.laterStatus);
        f.finish();

        EXPECT_FALSE(f.document.jobStatus().status(c.kind).has_value());
        const CanvasElement after = *f.document.element(f.picture);
        // Upscaling turns 400 by 300 pixels into 1600 by 1200; keeping 200 by 150 points then
        // takes a pixel ratio of 8 instead of 2.
        EXPECT_EQ(after.kind.image.size(), before.kind.image.size() * c.pixelGrowth);
        EXPECT_EQ(picturePointSize(after.kind.image), picturePointSize(before.kind.image));
        EXPECT_EQ(after.size, before.size);
        EXPECT_EQ(after.position, before.position);
        EXPECT_EQ(after.kind.image.pixel(0, 0), QColor(Qt::green).rgba());
        EXPECT_EQ(f.document.undoMenuTitle(), QStringLiteral("Undo ") + c.undoName);
        EXPECT_EQ(f.lastToast(), c.toast);
        EXPECT_TRUE(f.jobs.canRemoveBackground());
        f.document.undo();
        EXPECT_EQ(f.pictureNow().pixel(0, 0), QColor(Qt::gray).rgba());
    }
}

TEST(ImageJobCommands, AJobStartsOnlyOnOneVisibleUnlockedPictureWhileNothingElseIsUnderWay) {
    struct Case {
        const char* what;
        std::function<void(JobFixture&)> arrange;
        bool canRemove, canUpscale;
        // Expected just for the picture that is too large; in the other refused cases the command
        // is unavailable without a reason.
        std::optional<QString> upscaleReason;
    };
    const QString tooBig =
        QStringLiteral("Requires a supported source image no larger than 1920 \u00D7 1920 pixels.");
    const Case cases[] = {
        {"one picture", [](JobFixture&) {}, true, true, std::nullopt},
        {"nothing selected", [](JobFixture& f) { f.document.setSelectedIDs({}); }, false, false,
         std::nullopt},
        {"two selected",
         [](JobFixture& f) {
             f.document.setSelectedIDs({f.picture, f.document.addImage(filledPicture({50, 50}, Qt::red))});
         },
         false, false, std::nullopt},
        {"locked", [](JobFixture& f) { f.document.toggleLockSelection(); }, false, false, std::nullopt},
        {"hidden",
         [](JobFixture& f) {
             // The list is a copy, so the change takes effect through setElements. The fixture's
             // picture is the sole element, hence first.
             QList<CanvasElement> elements = f.document.elements();
             elements.first().isHidden = true;
             f.document.setElements(elements);
         },
         false, false, std::nullopt},
        {"a crop open",
         [](JobFixture& f) {
             f.document.setCropSession(CropSession{f.picture, QRectF(0, 0, 1, 1)});
         },
         false, false, std::nullopt},
        {"text being typed", [](JobFixture& f) { f.document.setEditingTextID(QUuid::createUuid()); }, false,
         false, std::nullopt},
        {"an upscale running", [](JobFixture& f) { f.jobs.startUpscale(); }, false, false, std::nullopt},
        {"a large picture",
         [](JobFixture& f) {
             // The width alone breaks the limit: 2400 is over 1920, while 1200 is not. Removal has
             // no such limit and stays available.
             f.document.setSelectedIDs({f.document.addImage(filledPicture({2400, 1200}, Qt::red))});
         },
         true, false, tooBig},
    };
    for (const Case& c : cases) {
        JobFixture f;
        c.arrange(f);
        EXPECT_EQ(f.jobs.canRemoveBackground(), c.canRemove) << c.what;
        EXPECT_EQ(f.jobs.canUpscale(), c.canUpscale) << c.what;
        EXPECT_EQ(f.jobs.unavailableReason(ImageJob::upscale), c.upscaleReason) << c.what;
        EXPECT_FALSE(f.jobs.unavailableReason(ImageJob::backgroundRemoval).has_value()) << c.what;
        const JobStatus before = f.document.jobStatus();
        // Started just where it must be refused. The status is compared with the earlier one, not
        // with an empty one, because the case with a running upscale already shows a status.
        if (!c.canRemove) {
            f.jobs.startBackgroundRemoval();
            EXPECT_EQ(f.document.jobStatus(), before) << c.what;
        }
        // Lets the upscale of the "running" case end before the fixture goes; in the other cases
        // nothing is pending.
        f.finish();
    }
}

TEST(ImageJobCommands, APictureChangedDuringTheJobKeepsItsChange) {
    struct Case {
        const char* what;
        std::function<void(JobFixture&)> change;
        bool applied;
    };
    const Case cases[] = {
        {"deleted", [](JobFixture& f) { f.document.deleteSelection(); }, false},
        {"locked", [](JobFixture& f) { f.document.toggleLockSelection(); }, false},
        {"under the crop tool",
         [](JobFixture& f) {
             f.document.setCropSession(CropSession{f.picture, QRectF(0, 0, 1, 1)});
         },
         false},
        {"given another picture",
         [](JobFixture& f) {
             QList<CanvasElement> elements = f.document.elements();
             // Same pixel size and colour as the source, so comparing those two would not reveal
             // the swap.
             elements.first().kind = CanvasElementKind::ofImage(filledPicture({400, 300}, Qt::gray));
             f.document.setElements(elements);
         },
         false},
        {"a crop open on another picture",
         [](JobFixture& f) {
             // The job's own picture is untouched, so a crop elsewhere must not discard the
             // result.
             const QUuid other = f.document.addImage(filledPicture({50, 50}, Qt::red));
             f.document.setCropSession(CropSession{other, QRectF(0, 0, 1, 1)});
         },
         true},
    };
    for (const Case& c : cases) {
        JobFixture f;
        f.jobs.startBackgroundRemoval();
        c.change(f);
        // Taken after the change, which may itself add an undo step, so that a difference later
        // comes from the job.
        const QString undoBefore = f.document.undoMenuTitle();
        f.finish();
        EXPECT_FALSE(f.document.backgroundRemovalStatus().has_value()) << c.what;
        EXPECT_EQ(f.lastToast(), c.applied ? QStringLiteral("Background removed")
                                           : QStringLiteral("Background removal discarded: capture changed"))
            << c.what;
        EXPECT_EQ(f.document.undoMenuTitle() != undoBefore, c.applied) << c.what;
    }
}

TEST(ImageJobCommands, ACancelledJobsLateAnswerLeavesTheNextJobAlone) {
    auto firstGate = std::make_shared<EngineGate>();
    auto calls = std::make_shared<std::atomic<int>>(0);
    // There is no gate behind these engines, so the upscaler must not be run in this test; the
    // removal engine is replaced below.
    ImageJobCommands::Engines engines = gatedEngines(nullptr);
    // The gate and the counter are captured by value, so they outlive the test's own locals if the
    // engine is still at work.
    engines.removeBackground = [firstGate, calls](const QImage& picture, const CancelCheck& isCancelled) {
        if (++*calls == 1) {
            // An engine busy in a step that does not stop: it answers late, with a red picture.
            firstGate->pass(isCancelled, false);
            return filledPicture(picture.size(), Qt::red);
        }
        return filledPicture(picture.size(), Qt::green);
    };
    JobFixture f(engines);
    // However the test ends, the old engine is let go, so that its thread can finish.
    const std::shared_ptr<void> release(nullptr, [firstGate](void*) { firstGate->open = true; });
    f.jobs.startBackgroundRemoval();
    // The old engine is at work before the new job starts, so each gets its own answer.
    ASSERT_EVENTUALLY(*calls == 1);
    f.jobs.cancelBackgroundRemoval();
    EXPECT_FALSE(f.document.backgroundRemovalStatus().has_value());
    EXPECT_TRUE(f.jobs.canRemoveBackground());

    f.jobs.startBackgroundRemoval();
    // Waits on the status and not with finish(), which opens the fixture's gate and not the one
    // holding the first engine.
    ASSERT_EVENTUALLY(!f.document.backgroundRemovalStatus().has_value());
    EXPECT_EQ(f.pictureNow().pixel(0, 0), QColor(Qt::green).rgba());
    firstGate->open = true;
    ASSERT_EVENTUALLY(f.jobs.pendingCount() == 0);
    EXPECT_EQ(f.pictureNow().pixel(0, 0), QColor(Qt::green).rgba());
    // The one toast belongs to the second job: neither the cancel nor the late red answer may add
    // another.
    EXPECT_EQ(f.shownToasts.size(), 1);
    f.document.undo();
    EXPECT_EQ(f.pictureNow().pixel(0, 0), QColor(Qt::gray).rgba());
    // After one undo, no second removal step may lie beneath; other steps, such as adding the
    // picture, may remain.
    EXPECT_FALSE(f.document.canUndo() &&
                 f.document.undoMenuTitle() == QStringLiteral("Undo Remove Background"));
}

TEST(ImageJobCommands, AnEngineFailureIsShownBeforeTheStatusGoes) {
    ImageJobCommands::Engines engines = gatedEngines(nullptr);
    // The return type is spelled out because a body that just throws would be deduced as void.
    engines.removeBackground = [](const QImage&, const CancelCheck&) -> QImage {
        throw ImageBackgroundRemover::Error(ImageBackgroundRemover::Failure::noSubject);
    };
    JobFixture f(engines);
    f.jobs.startBackgroundRemoval();
    ASSERT_EVENTUALLY(f.jobs.pendingCount() == 0);
    ASSERT_EQ(f.prompts.asked.size(), 1);
    EXPECT_EQ(f.prompts.asked[0].message, QStringLiteral("Could Not Remove Background"));
    EXPECT_EQ(f.prompts.asked[0].informative,
              QStringLiteral("No foreground subject was found. Try a photo with a distinct subject."));
    // Comparing the whole list also proves that there was exactly one alert.
    EXPECT_EQ(f.prompts.statusDuringAlert,
              QList<std::optional<QString>>{QStringLiteral("Removing background\u2026")});
    EXPECT_FALSE(f.document.backgroundRemovalStatus().has_value());
    EXPECT_FALSE(f.document.canUndo() &&
                 f.document.undoMenuTitle() == QStringLiteral("Undo Remove Background"));
    EXPECT_EQ(f.pictureNow().pixel(0, 0), QColor(Qt::gray).rgba());
}

TEST(ImageJobCommands, APictureThatCannotBeReadSaysSo) {
    JobFixture f;
    QList<CanvasElement> elements = f.document.elements();
    // A null image takes the place of the fixture's readable one, while the element stays
    // selected.
    elements.first().kind = CanvasElementKind::ofImage(QImage());
    f.document.setElements(elements);
    f.jobs.startBackgroundRemoval();
    // Nothing waits between the start and these checks, so the failure has to be reported within
    // the start call.
    EXPECT_FALSE(f.document.backgroundRemovalStatus().has_value());
    EXPECT_EQ(f.lastToast(), QStringLiteral("The capture could not be read."));
}
