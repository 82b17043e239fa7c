/*
 * Checks the bookkeeping of running image jobs, first on a bare JobStatus and then through the
 * CanvasDocument that wraps it. Starting a job hands out an id, and later reports or the finish
 * must present that id together with the job's kind. An id that was cancelled, replaced or issued
 * for another kind is refused and changes nothing.
 */
#include "Document/Document/CanvasDocument.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(JobStatusTest, OnlyTheCurrentJobReportsAndFinishes) {
    JobStatus jobs;
    const QUuid cancelled = jobs.start(ImageJob::upscale, QStringLiteral("Preparing"));
    jobs.cancel(ImageJob::upscale);
    EXPECT_FALSE(jobs.isRunning(ImageJob::upscale));
    // The id outlives its job: once cancelled, a late report returns false instead of bringing the
    // status back.
    EXPECT_FALSE(jobs.report(ImageJob::upscale, cancelled, QStringLiteral("late")));
    EXPECT_FALSE(jobs.finish(ImageJob::upscale, cancelled));
    EXPECT_EQ(jobs, JobStatus());

    const QUuid replaced = jobs.start(ImageJob::upscale, QStringLiteral("first"));
    // Starting the same kind again needs no cancel first; the newer id takes over and the first
    // one goes stale.
    const QUuid current = jobs.start(ImageJob::upscale, QStringLiteral("second"));
    const QUuid removal = jobs.start(ImageJob::backgroundRemoval, QStringLiteral("Removing"));
    EXPECT_NE(replaced, current);
    // A copy of the whole value, so the comparison below also catches a refused call that disturbs
    // the background removal.
    const JobStatus running = jobs;
    EXPECT_FALSE(jobs.report(ImageJob::upscale, replaced, QStringLiteral("stale")));
    EXPECT_FALSE(jobs.finish(ImageJob::upscale, replaced));
    EXPECT_FALSE(jobs.finish(ImageJob::upscale, removal)) << "an id of the other kind";
    EXPECT_EQ(jobs, running);

    EXPECT_TRUE(jobs.report(ImageJob::upscale, current, QStringLiteral("Upscaling")));
    EXPECT_EQ(jobs.status(ImageJob::upscale), QStringLiteral("Upscaling"));
    EXPECT_TRUE(jobs.finish(ImageJob::upscale, current));
    EXPECT_EQ(jobs.status(ImageJob::upscale), std::nullopt);
    EXPECT_EQ(jobs.jobID(ImageJob::upscale), std::nullopt);
    EXPECT_EQ(jobs.status(ImageJob::backgroundRemoval), QStringLiteral("Removing"));
    EXPECT_EQ(jobs.jobID(ImageJob::backgroundRemoval), removal);
}

TEST(JobStatusTest, TheDocumentAnnouncesEachChangeOnce) {
    CanvasDocument document;
    QSignalSpy changes(&document, &CanvasDocument::jobStatusChanged);
    QUuid id;
    document.updateJobStatus(
        [&](JobStatus& jobs) { id = jobs.start(ImageJob::backgroundRemoval, "Removing"); });
    document.setIsCapturing(true);
    document.setIsRecognizingText(true);
    // One signal for the start made inside updateJobStatus and one for each of the two setters: 1
    // + 1 + 1 = 3.
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(document.backgroundRemovalJobID(), id);
    EXPECT_EQ(document.backgroundRemovalStatus(), QStringLiteral("Removing"));
    EXPECT_EQ(document.upscaleStatus(), std::nullopt);
    EXPECT_TRUE(document.isCapturing());
    EXPECT_TRUE(document.isRecognizingText());
}
