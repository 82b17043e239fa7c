/*
 * Makes the scratch folder on first use and removes it at exit.
 */
#include "support/TestApplication.h"

#include <QDir>
#include <QTemporaryDir>

QString testScratchFolder() {
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vistrola-test-XXXXXX"));
    return folder.path();
}
