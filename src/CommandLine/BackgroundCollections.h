#pragma once

#include "Backgrounds/BackgroundPreset.h"

#include <QList>
#include <QString>

// The collections of the background library as the command line lists and matches them, in
// listing order.
const QList<BackgroundPreset::Collection>& backgroundCollections();
// "ColorFlow".
QString backgroundCollectionTitle(BackgroundPreset::Collection collection);
