/*
 * Holds the fixed list of collections and their display titles; a collection added to the enum
 * needs an entry in both.
 */
#include "CommandLine/BackgroundCollections.h"

const QList<BackgroundPreset::Collection>& backgroundCollections() {
    static const QList<BackgroundPreset::Collection> collections{BackgroundPreset::Collection::colorFlow};
    return collections;
}

QString backgroundCollectionTitle(BackgroundPreset::Collection collection) {
    switch (collection) {
    case BackgroundPreset::Collection::colorFlow:
        return QStringLiteral("ColorFlow");
    }
    return {};
}
