/*
 * Keeps one slot per picture job kind, written and cleared whole so that id and text stay paired;
 * a second finish with the same id returns false.
 */
#include "Document/Document/JobStatus.h"

QUuid JobStatus::start(ImageJob kind, const QString& status) {
    const QUuid id = QUuid::createUuid();
    job(kind) = Job{id, status};
    return id;
}

bool JobStatus::report(ImageJob kind, const QUuid& id, const QString& status) {
    if (!isCurrent(kind, id)) {
        return false;
    }
    job(kind).status = status;
    return true;
}

bool JobStatus::finish(ImageJob kind, const QUuid& id) {
    if (!isCurrent(kind, id)) {
        return false;
    }
    cancel(kind);
    return true;
}

void JobStatus::cancel(ImageJob kind) {
    job(kind) = Job{};
}
