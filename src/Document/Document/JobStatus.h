#pragma once

#include <QString>
#include <QUuid>
#include <array>
#include <optional>

// The picture jobs that run in the background, one of each kind at a time.
enum class ImageJob { backgroundRemoval, upscale };

// What the document's background work is doing: a capture, a text recognition and the picture
// jobs. Each picture job is known by an id made when it starts, so the late answer of a cancelled
// or replaced job finds its id gone and changes nothing.
class JobStatus {
public:
    bool isCapturing() const { return m_isCapturing; }
    void setIsCapturing(bool value) { m_isCapturing = value; }
    bool isRecognizingText() const { return m_isRecognizingText; }
    void setIsRecognizingText(bool value) { m_isRecognizingText = value; }

    // The job's progress text; present exactly while a job of that kind runs.
    const std::optional<QString>& status(ImageJob kind) const { return job(kind).status; }
    const std::optional<QUuid>& jobID(ImageJob kind) const { return job(kind).id; }
    bool isRunning(ImageJob kind) const { return job(kind).id.has_value(); }
    bool isCurrent(ImageJob kind, const QUuid& id) const { return job(kind).id == id; }

    // Starts a job with its first progress text and returns its new id; a job of that kind that
    // still ran is forgotten.
    QUuid start(ImageJob kind, const QString& status);
    // A progress text of job `id`; false, and nothing changes, when that job is no longer current.
    bool report(ImageJob kind, const QUuid& id, const QString& status);
    // Ends job `id`; false, and nothing changes, when that job is no longer current.
    bool finish(ImageJob kind, const QUuid& id);
    // Ends whichever job of that kind runs.
    void cancel(ImageJob kind);

    bool operator==(const JobStatus&) const = default;

private:
    struct Job {
        std::optional<QUuid> id;
        std::optional<QString> status;

        bool operator==(const Job&) const = default;
    };

    const Job& job(ImageJob kind) const { return m_jobs[static_cast<size_t>(kind)]; }
    Job& job(ImageJob kind) { return m_jobs[static_cast<size_t>(kind)]; }

    bool m_isCapturing = false;
    bool m_isRecognizingText = false;
    std::array<Job, 2> m_jobs;
};
