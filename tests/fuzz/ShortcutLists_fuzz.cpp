// Feeds arbitrary text as the desktop's shortcut lists: as every `gsettings list-recursively`
// listing of a GNOME session, and as KDE's kglobalshortcutsrc. The settings paths of the user's own
// GNOME shortcuts are read from that text and handed back to gsettings: each must stay a plain
// settings path, and only the schemas of shortcuts are asked for.

#include "FuzzSupport.h"
#include "Settings/SystemShortcuts.h"

#include <QRegularExpression>

namespace {

const QString customSchema =
    QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:");

bool isPlainSettingsPath(const QString& path) {
    static const QRegularExpression plain(QStringLiteral("^(/[A-Za-z0-9_.-]+)+/$"));
    if (!plain.match(path).hasMatch()) {
        return false;
    }
    const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::none_of(names.cbegin(), names.cend(), [](const QString& name) {
        return name == QLatin1String(".") || name == QLatin1String("..");
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(fuzzBytes(data, size));
    int customAsked = 0;
    SystemShortcutSources gnome;
    gnome.currentDesktop = QStringLiteral("GNOME");
    gnome.gsettings = [&](const QString& schema) -> std::optional<QString> {
        if (schema.startsWith(customSchema)) {
            if (!isPlainSettingsPath(schema.mid(customSchema.size()))) {
                propertyBroken("a path that is no plain settings path was handed to gsettings");
            }
            ++customAsked;
        } else if (!SystemShortcuts::gnomeSchemas().contains(schema)) {
            propertyBroken("gsettings was asked for a schema that holds no shortcuts");
        }
        return text;
    };
    SystemShortcuts::owners(gnome);
    if (customAsked > 100 * SystemShortcuts::gnomeSchemas().size()) {
        propertyBroken("gsettings was asked for more of the user's own shortcuts than are read");
    }
    for (const SystemShortcutOwner& owner : SystemShortcuts::kdeOwners(text)) {
        SystemShortcuts::conflictMessage(owner.key,
                                         SystemShortcutList{QStringLiteral("KDE Plasma"), {owner}});
    }
    return 0;
}
