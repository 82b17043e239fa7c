#include "Platform/WorkerThreads.h"

#include <QThreadPool>

QThreadPool& workerThreads() {
    // Never destroyed: tasks may still be finishing while the program's statics go.
    static QThreadPool* const threads = [] {
        auto* pool = new QThreadPool;
        pool->setObjectName(QStringLiteral("vistrola workers"));
        return pool;
    }();
    return *threads;
}
