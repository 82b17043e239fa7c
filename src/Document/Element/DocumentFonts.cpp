/*
 * Holds one family name for each kind of note text and registers the font files behind them with
 * Qt. The names start out as fixed defaults, and registration can replace them with what Qt
 * reports for the loaded files. The getters do not register anything themselves, so
 * registerDocumentFonts has to run before text is measured or drawn with these names.
 */
#include "Document/Element/DocumentFonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <mutex>

namespace {

// The defaults stay in force for a family whose files cannot be loaded, so a getter still has a
// name to give.
struct Families {
    QString sticker = QStringLiteral("Inter");
    QString rounded = QStringLiteral("Quicksand");
    QString handwriting = QStringLiteral("Comic Neue");
    QString monospace = QStringLiteral("JetBrains Mono");
    QString emoji = QStringLiteral("Noto Color Emoji");
};

// Created on first use, which makes it independent of the order in which static objects are set
// up.
Families& families() {
    static Families names;
    return names;
}

// Registers the files and answers the family name the first of them gives.
void registerFamily(const QStringList& paths, QString& family) {
    for (const QString& path : paths) {
        const int id = QFontDatabase::addApplicationFont(path);
        // addApplicationFont answers -1 when a file is missing or unreadable. Such a file is
        // passed over, and if none loads, `family` keeps the name it came in with.
        const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (!names.isEmpty()) {
            family = names.first();
        }
    }
}

} // namespace

void registerDocumentFonts() {
    static std::once_flag once;
    // Later calls return at once, and a call made while the first is still running waits for it to
    // finish. Qt's font database needs the QGuiApplication to exist by then.
    std::call_once(once, [] {
        const QString inter = QStringLiteral("/usr/share/fonts/opentype/inter/");
        const QString quicksand = QStringLiteral("/usr/share/fonts/truetype/quicksand/");
        const QString comic = QStringLiteral("/usr/share/fonts/opentype/comic-neue/");
        const QString mono = QStringLiteral("/usr/share/fonts/truetype/jetbrains-mono/");
        // Taken by reference, so the names written below are the ones the getters return.
        Families& f = families();
        registerFamily({inter + QStringLiteral("Inter-ExtraBold.otf"),
                        inter + QStringLiteral("Inter-Black.otf"),
                        inter + QStringLiteral("Inter-ExtraBoldItalic.otf"),
                        inter + QStringLiteral("Inter-BlackItalic.otf")},
                       f.sticker);
        registerFamily({quicksand + QStringLiteral("Quicksand-Regular.ttf"),
                        quicksand + QStringLiteral("Quicksand-Bold.ttf")},
                       f.rounded);
        registerFamily({comic + QStringLiteral("ComicNeue-Bold.otf"),
                        comic + QStringLiteral("ComicNeue-BoldItalic.otf")},
                       f.handwriting);
        registerFamily({mono + QStringLiteral("JetBrainsMono-Regular.ttf"),
                        mono + QStringLiteral("JetBrainsMono-Bold.ttf"),
                        mono + QStringLiteral("JetBrainsMono-Italic.ttf"),
                        mono + QStringLiteral("JetBrainsMono-BoldItalic.ttf")},
                       f.monospace);
        registerFamily({QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf")}, f.emoji);
    });
}

QString stickerFontFamily() {
    return families().sticker;
}
QString roundedFontFamily() {
    return families().rounded;
}
QString handwritingFontFamily() {
    return families().handwriting;
}
QString monospaceFontFamily() {
    return families().monospace;
}
QString emojiFontFamily() {
    return families().emoji;
}
