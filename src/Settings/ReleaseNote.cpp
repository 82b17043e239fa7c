/*
 * Holds the compiled-in release notes and decides whether the what's-new card is due. The decision
 * is a pure function of the last seen version, the welcome state, the current version and a table,
 * so a caller can pass its own table in place of the built-in one.
 */
#include "Settings/ReleaseNote.h"

#include <QCoreApplication>

const QList<ReleaseNote>& ReleaseNote::all() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<ReleaseNote> notes{
        {QStringLiteral("0.1.0"),
         QStringLiteral("The first Vistrola"),
         {
             QStringLiteral("Capture an area, a window or a screen with keys that work in any program."),
             QStringLiteral("Mesh-gradient backgrounds drawn at any canvas size, or a colour, a picture or a "
                            "blurred backdrop."),
             QStringLiteral("Arrows, shapes, highlights, notes with callouts, steps, redactions, emoji and "
                            "magnifiers."),
             QStringLiteral("The inspector: the selection's settings, the canvas size and the layers."),
             QStringLiteral("Text recognition on this computer: copy a screenshot's words, or cover its "
                            "addresses and keys."),
             QStringLiteral("Editable .vistrola canvases, offered back after a crash."),
             QStringLiteral("Export PNG, JPEG, WebP or PDF, also from the command line."),
             QStringLiteral("Keys you can change, shown live on the welcome card and under the canvas, and a "
                            "tip the first time you use each tool."),
         }},
    };
    return notes;
}

QString ReleaseNote::currentVersion() {
    // The application version has to be set before this is called, or the answer is "dev", for
    // which the built-in table has no note.
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("dev") : version;
}

std::optional<ReleaseNote> ReleaseNote::noteForVersion(const QString& version,
                                                       const QList<ReleaseNote>& table) {
    for (const ReleaseNote& note : table) {
        // Versions are compared as plain text: "0.1" does not find "0.1.0".
        if (note.version == version) {
            return note;
        }
    }
    return std::nullopt;
}

bool ReleaseNote::shouldShowWhatsNew(const std::optional<QString>& lastSeenVersion, bool welcomePending,
                                     const QString& currentVersion, const QList<ReleaseNote>& table) {
    if (welcomePending) {
        return false;
    }
    // Only equality counts, not which version is newer, so going back to an older version that has
    // a note also makes the card due.
    if (lastSeenVersion && *lastSeenVersion == currentVersion) {
        return false;
    }
    return noteForVersion(currentVersion, table).has_value();
}
