#pragma once

#include "Document/Document/CanvasSettings.h"

#include <QList>
#include <QString>
#include <optional>

// Aspect ratios (width / height) of the canvas as the size panel names, reads and writes them.

// The ratio of two typed numbers: each trimmed of spaces and tabs and read whole in C-locale
// syntax; none unless both are finite and positive and the ratio lies within 1:40...40:1.
std::optional<double> parseRatio(const QString& width, const QString& height);
// "16:9" and the like for a ratio within 0.005 of a named one.
std::optional<QString> ratioName(double ratio);
// "2.50:1" for ratios of 1 and more, "1:3.33" below.
QString ratioLabel(double ratio);
// A preset's width / max(1, height).
double presetRatio(const CanvasPreset& preset);
// The built-in presets with distinct ratios (within 0.001), the first of equal ones kept.
const QList<CanvasPreset>& uniqueRatioPresets();
// The pop-up's title for a lock: "Free", the name (or label) of the first preset within 0.001 of it,
// else "Custom".
QString ratioPopupTitle(std::optional<double> lock);
// What a pop-up choice reads: the name of its ratio, else its label.
QString ratioChoiceTitle(const CanvasPreset& preset);

// The two texts the ratio fields show for `lock`, given what they hold now: kept when they already
// read back as the lock (within 1e-6), else the lock's name split at ":", else the lock's shortest
// text over "1". Empty without a lock.
std::pair<QString, QString> syncedRatioFields(std::optional<double> lock, const QString& width,
                                              const QString& height);

// The canvas size a typed side asks for: the other side follows a positive lock (rounded to a
// whole point, halves away from zero) or stays.
QSizeF sizeForWidth(double width, QSizeF current, std::optional<double> lock);
QSizeF sizeForHeight(double height, QSizeF current, std::optional<double> lock);
