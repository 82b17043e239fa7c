#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <functional>
#include <future>
#include <thread>

// Runs `work` on a thread of its own and waits for its result on the GUI thread, taking in the
// window system's events meanwhile (never the person's input), so that the window paints and
// answers however long the work takes. An exception the work throws is thrown here. When the
// program is told to end meanwhile, the wait stops taking in events and the work still finishes:
// what it writes is never cut short.
template <typename Result> Result workWhileWindowAnswers(std::function<Result()> work) {
    std::packaged_task<Result()> task(std::move(work));
    std::future<Result> result = task.get_future();
    if (QCoreApplication::instance() == nullptr) {
        task();
        return result.get();
    }
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    std::thread worker([task = std::move(task), waiting]() mutable {
        task();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [waiting] {
                if (waiting) {
                    waiting->quit();
                }
            },
            Qt::QueuedConnection);
    });
    worker.detach();
    if (result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return result.get();
}
