// Feeds arbitrary lines as the addresses of a D-Bus Open request (one address a line) against a
// folder of things a file can be: a picture, a canvas file, a link to each, a pipe, a folder, a
// device and files past the size limits. Only regular files within the limits may reach the
// editor. "$S" in a line stands for that folder; addresses that leave it are dropped before the
// request, so the run stays off the machine's own files.

#include "App/HandedFiles.h"
#include "FuzzSupport.h"
#include "Platform/InputLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString fixtureFolder() {
    static const QString folder = [] {
        const QString at = fuzzScratchFolder() + QStringLiteral("/handed");
        QDir().mkpath(at + QStringLiteral("/folder.vistrola"));
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(at + QStringLiteral("/picture.png"));
        QFile canvas(at + QStringLiteral("/canvas.vistrola"));
        canvas.open(QIODevice::WriteOnly);
        canvas.write(R"({"version":1,"settings":{},"elements":[],"counterSize":54})");
        canvas.close();
        for (const auto& [name, bytes] : {std::pair{"huge.vistrola", InputLimits::maxCanvasFileBytes + 1},
                                          std::pair{"huge.png", InputLimits::maxPictureFileBytes + 1}}) {
            QFile huge(at + QLatin1Char('/') + QLatin1String(name));
            huge.open(QIODevice::WriteOnly);
            huge.resize(bytes); // sparse: no disk is used
        }
        const QByteArray base = at.toLocal8Bit();
        mkfifo(base + "/pipe.png", 0600);
        mkfifo(base + "/pipe.vistrola", 0600);
        symlink("/dev/zero", base + "/zero.png");
        symlink(base + "/picture.png", base + "/link.png");
        symlink(base + "/pipe.vistrola", base + "/link-to-pipe.vistrola");
        return at;
    }();
    return folder;
}

bool isRegularWithinLimits(const QString& path) {
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    const bool canvas = QFileInfo(path).suffix().compare(QLatin1String("vistrola"), Qt::CaseInsensitive) == 0;
    return status.st_size <= (canvas ? InputLimits::maxCanvasFileBytes : InputLimits::maxPictureFileBytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    startFuzzApplication(argc, argv);
    fixtureFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString folder = fixtureFolder();
    QStringList addresses;
    for (QString line : QString::fromUtf8(fuzzBytes(data, size)).split(QLatin1Char('\n'))) {
        line.replace(QLatin1String("$S"), folder);
        const QUrl url(line);
        if (url.isLocalFile() && !QDir::cleanPath(url.toLocalFile()).startsWith(folder + QLatin1Char('/'))) {
            continue;
        }
        addresses.append(line);
    }
    for (const QString& path : HandedFiles::readableAddresses(addresses)) {
        if (!QFileInfo(path).isAbsolute() || !isRegularWithinLimits(path)) {
            propertyBroken("something that is no regular file within the limits reached the editor");
        }
    }
    return 0;
}
