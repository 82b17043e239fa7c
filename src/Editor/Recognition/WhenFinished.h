#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <functional>

// Runs `done` with the result of `future` on `context`'s thread once the work has finished; never
// when `context` is gone by then.
template <typename Result>
void whenFinished(QObject* context, QFuture<Result> future, std::function<void(const Result&)> done) {
    auto* watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcher<Result>::finished, context, [watcher, done] {
        done(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(future);
}
