#include "Platform/WorkerThreads.h"

#include <QCoreApplication>
#include <QThreadPool>

QThreadPool& workerThreads() {
    // Never destroyed, and finished with as the application object goes, as Qt's shared pool is: a
    // task left running then would go on into the end of the process, while the libraries it uses
    // (the OpenGL driver among them) are being torn down. Its tasks may still post their results to
    // the application; those are never delivered.
    static QThreadPool* const threads = [] {
        auto* pool = new QThreadPool;
        pool->setObjectName(QStringLiteral("vistrola workers"));
        qAddPostRoutine([] { workerThreads().waitForDone(); });
        return pool;
    }();
    return *threads;
}
