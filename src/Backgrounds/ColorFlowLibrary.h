#pragma once

#include "Backgrounds/BackgroundPreset.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

// Reads the built-in background library, the JSON resource ":/Resources/ColorFlowPresets.json":
// an array of scenes, each a lattice of coloured points with tangent handles, an optional linear
// backdrop and a list of post effects. Every usable scene becomes one BackgroundPreset.
//
// Scenes are checked one by one: a scene that lacks a key or holds a value of the wrong type is
// left out on its own, and the others still load. So is a lattice the renderer cannot draw (fewer
// than 2 or more than 64 rows or columns, a point count other than rows x cols, a handle with fewer
// than two numbers). Effects are read leniently: an unknown type drops that effect, a parameter
// that is missing or not a number takes its default.
namespace ColorFlowLibrary {

inline const QString resourcePath = QStringLiteral(":/Resources/ColorFlowPresets.json");
// A preset's id is this and the scene's name.
inline const QString presetIDPrefix = QStringLiteral("colorflow:");

// The shipped library in file order; empty when the resource is missing or not a JSON array.
std::vector<BackgroundPreset> loadPresets();
std::vector<BackgroundPreset> loadPresets(const QString& path);
std::vector<BackgroundPreset> presetsFromJson(const QByteArray& json);
// One scene of the array; nothing when it is not usable.
std::optional<BackgroundPreset> presetFromScene(const QJsonValue& scene);

// The effect an effect object describes, or nothing for a missing or unknown "type".
std::optional<MeshEffect> effect(const QJsonObject& object);
// The member's value when it is a finite JSON number, else the fallback.
double number(const QString& key, const QJsonObject& object, double fallback);

} // namespace ColorFlowLibrary
