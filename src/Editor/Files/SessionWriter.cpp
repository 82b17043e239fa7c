#include "Editor/Files/SessionWriter.h"

#include "Document/File/CanvasFileError.h"
#include "Document/File/SessionRecovery.h"

#include <QThreadPool>
#include <condition_variable>
#include <mutex>

struct SessionWriter::Shared {
    struct Job {
        QString path;
        CanvasFile file;
        std::optional<QUrl> source;
        quint64 generation = 0;
    };

    std::mutex mutex;
    std::condition_variable idle;
    std::optional<Job> waiting;
    // A worker is taking jobs.
    bool running = false;
    // Finished writes whose news is not yet delivered.
    int undelivered = 0;
    // Moves on with every write handed over and every settle: news of an older job is stale.
    quint64 generation = 0;
    // Its own thread, so that busy shared pools never hold up a write that `settle` waits for.
    QThreadPool pool;

    static std::optional<QString> run(const Job& job) {
        try {
            writeRecoveryFile(job.path, job.file);
            return std::nullopt;
        } catch (const CanvasFileError& error) {
            return error.message();
        }
    }

    // Waits, with the lock held, until no worker runs.
    void waitForIdle(std::unique_lock<std::mutex>& lock) {
        idle.wait(lock, [this] { return !running; });
    }
};

SessionWriter::SessionWriter(QObject* parent) : QObject(parent), m_shared(std::make_unique<Shared>()) {
    m_shared->pool.setMaxThreadCount(1);
}

SessionWriter::~SessionWriter() {
    flush();
}

void SessionWriter::write(const QString& path, const CanvasFile& file, const std::optional<QUrl>& source) {
    std::unique_lock lock(m_shared->mutex);
    m_shared->waiting = Shared::Job{path, file, source, ++m_shared->generation};
    if (m_shared->running) {
        return;
    }
    m_shared->running = true;
    lock.unlock();
    m_shared->pool.start([shared = m_shared.get(), this] {
        for (;;) {
            std::unique_lock lock(shared->mutex);
            if (!shared->waiting) {
                shared->running = false;
                shared->idle.notify_all();
                return;
            }
            const Shared::Job job = std::move(*shared->waiting);
            shared->waiting.reset();
            lock.unlock();
            const std::optional<QString> error = Shared::run(job);
            lock.lock();
            ++shared->undelivered;
            lock.unlock();
            // Posted before the worker counts as idle, and the writer waits for that before it
            // goes, so `this` is alive here; a posted call to a deleted object is dropped.
            QMetaObject::invokeMethod(
                this,
                [this, generation = job.generation, source = job.source, error] {
                    deliver(generation, source, error);
                },
                Qt::QueuedConnection);
        }
    });
}

void SessionWriter::settle() {
    std::unique_lock lock(m_shared->mutex);
    m_shared->waiting.reset();
    ++m_shared->generation;
    m_shared->waitForIdle(lock);
}

void SessionWriter::flush() {
    std::unique_lock lock(m_shared->mutex);
    std::optional<Shared::Job> job = std::move(m_shared->waiting);
    m_shared->waiting.reset();
    ++m_shared->generation;
    m_shared->waitForIdle(lock);
    lock.unlock();
    if (!job) {
        return;
    }
    if (const std::optional<QString> error = Shared::run(*job)) {
        Q_EMIT failed(*error);
    } else {
        Q_EMIT written(job->source);
    }
}

bool SessionWriter::isBusy() const {
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->running || m_shared->waiting.has_value() || m_shared->undelivered > 0;
}

void SessionWriter::deliver(quint64 generation, const std::optional<QUrl>& source,
                            const std::optional<QString>& error) {
    {
        const std::lock_guard lock(m_shared->mutex);
        --m_shared->undelivered;
        if (generation != m_shared->generation) {
            return;
        }
    }
    if (error) {
        Q_EMIT failed(*error);
    } else {
        Q_EMIT written(source);
    }
}
