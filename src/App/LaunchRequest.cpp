/*
 * Turns the arguments of a start into a capture kind and a list of cleaned absolute paths. Nothing
 * here checks that a path exists.
 */
#include "App/LaunchRequest.h"

#include "App/CaptureRequests.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

LaunchRequest LaunchRequest::fromArguments(const QStringList& arguments, const QString& workingFolder) {
    LaunchRequest request;
    request.capture = CaptureRequests::requestedKind(arguments);
    const QDir folder(workingFolder);
    for (const QString& argument : arguments.mid(1)) {
        // Options are skipped wherever they stand, so a file named "-a.png" has to be given as
        // "./-a.png".
        if (argument.startsWith(QLatin1Char('-'))) {
            continue;
        }
        // A desktop may hand over file addresses (%U); anything but a local file is not ours to fetch.
        static const QRegularExpression address(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
        if (argument.startsWith(QLatin1String("file://"))) {
            const QString path = QUrl(argument).toLocalFile();
            if (!path.isEmpty()) {
                request.paths.append(QDir::cleanPath(path));
            }
        } else if (!address.match(argument).hasMatch()) {
            // Relative names resolve against the caller's folder: "pics/../a.png" from "/home/u"
            // gives "/home/u/a.png".
            request.paths.append(QDir::cleanPath(folder.absoluteFilePath(argument)));
        }
    }
    return request;
}
