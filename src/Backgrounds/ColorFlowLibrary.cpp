/*
 * Turns the JSON text of a preset library into background presets. Text is parsed into an array,
 * each scene is checked and converted on its own, and those that pass are collected in order. The
 * small readers at the top return nothing for a value of the wrong kind, and the scene reader
 * takes one such failure as the end of that scene. Effects are the exception: their numbers fall
 * back to defaults, and an unknown type is skipped.
 */
#include "Backgrounds/ColorFlowLibrary.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace {

// Limits rows and columns alike, so a scene has at most 64 * 64 = 4096 points.
constexpr qint64 largestLattice = 64;

bool isFiniteNumber(const QJsonValue& value) {
    return value.isDouble() && std::isfinite(value.toDouble());
}

std::optional<qint64> integer(const QJsonValue& value) {
    if (!isFiniteNumber(value))
        return std::nullopt;
    const double d = value.toDouble();
    // 3.0 passes and 3.5 does not. The bound keeps the value where a double holds whole numbers
    // exactly and where the cast to qint64 cannot overflow.
    if (d != std::floor(d) || std::abs(d) > 1e15)
        return std::nullopt;
    return qint64(d);
}

// Text that fromHex() cannot read counts as a missing colour, which fails the point or stop it
// belongs to.
std::optional<RGB> color(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    return RGB::fromHex(value.toString().toStdString());
}

std::optional<Vec2> handle(const QJsonValue& value) {
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray numbers = value.toArray();
    if (numbers.size() < 2)
        return std::nullopt;
    // All entries are checked, though only the first two are used: [1, 2, 3] gives (1, 2), but [1,
    // 2, "a"] is refused.
    for (const QJsonValue& n : numbers) {
        if (!isFiniteNumber(n))
            return std::nullopt;
    }
    return Vec2{numbers[0].toDouble(), numbers[1].toDouble()};
}

std::optional<MeshNode> node(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject point = value.toObject();
    const QJsonValue x = point.value("x");
    const QJsonValue y = point.value("y");
    const std::optional<RGB> c = color(point.value("c"));
    const std::optional<Vec2> l = handle(point.value("l"));
    const std::optional<Vec2> r = handle(point.value("r"));
    const std::optional<Vec2> u = handle(point.value("u"));
    const std::optional<Vec2> d = handle(point.value("d"));
    // Missing members arrive here as undefined values or empty optionals, so one test covers both
    // absent and malformed ones; a point has no defaults.
    if (!isFiniteNumber(x) || !isFiniteNumber(y) || !c || !l || !r || !u || !d)
        return std::nullopt;
    return MeshNode{x.toDouble(), y.toDouble(), *c, MeshHandles{*l, *r, *u, *d}};
}

// Missing or null: a solid black backdrop, as is a background without stops. Nothing when the
// object is malformed.
std::optional<MeshBackdrop> backdrop(const QJsonValue& value) {
    const MeshBackdrop black = SolidBackdrop{RGB{0, 0, 0}};
    if (value.isUndefined() || value.isNull())
        return black;
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject background = value.toObject();
    const QJsonValue angle = background.value("angle");
    const QJsonValue stops = background.value("stops");
    // Checked before the stops are looked at, so an object without an angle is malformed even when
    // its list of stops is empty.
    if (!isFiniteNumber(angle) || !stops.isArray())
        return std::nullopt;
    LinearBackdrop linear{angle.toDouble(), {}};
    for (const QJsonValue& stop : stops.toArray()) {
        if (!stop.isObject())
            return std::nullopt;
        const QJsonValue p = stop.toObject().value("p");
        const std::optional<RGB> c = color(stop.toObject().value("c"));
        if (!isFiniteNumber(p) || !c)
            return std::nullopt;
        // Stops keep their file order; their positions are neither sorted nor limited to 0 to 1
        // here.
        linear.stops.push_back(GradientStop{p.toDouble(), *c});
    }
    if (linear.stops.empty())
        return black;
    return linear;
}

} // namespace

// Works in two stages: all members are read and their types checked, and only then is the preset
// filled in. Any failure returns nothing, so a half-filled preset never reaches the caller.
std::optional<BackgroundPreset> ColorFlowLibrary::presetFromScene(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject scene = value.toObject();
    const QJsonValue name = scene.value("name");
    const std::optional<qint64> rows = integer(scene.value("rows"));
    const std::optional<qint64> cols = integer(scene.value("cols"));
    const QJsonValue interpolation = scene.value("interpolation");
    const QJsonValue points = scene.value("points");
    const QJsonValue effects = scene.value("effects");
    const std::optional<MeshBackdrop> back = backdrop(scene.value("background"));
    if (!name.isString() || !rows || !cols || !interpolation.isString() || !points.isArray() ||
        !effects.isArray() || !back)
        return std::nullopt;
    // Must come before the product below: integer() lets values up to 1e15 through, and two of
    // those multiplied would overflow qint64.
    if (*rows < 2 || *cols < 2 || *rows > largestLattice || *cols > largestLattice)
        return std::nullopt;
    const QJsonArray pointList = points.toArray();
    // A 3 x 4 lattice needs exactly 12 points.
    if (pointList.size() != *rows * *cols)
        return std::nullopt;

    BackgroundPreset result;
    // The id keeps the name's case while the title does not: "Dawn" gives "colorflow:Dawn" and
    // "DAWN".
    result.id = ColorFlowLibrary::presetIDPrefix + name.toString();
    result.title = name.toString().toUpper();
    result.collection = BackgroundPreset::Collection::colorFlow;
    MeshDocument& document = result.document;
    document.rows = *rows;
    document.cols = *cols;
    // Points are appended in array order, and a single unusable one drops the whole scene.
    for (const QJsonValue& point : pointList) {
        const std::optional<MeshNode> n = node(point);
        if (!n)
            return std::nullopt;
        document.nodes.push_back(*n);
    }
    // Only the exact text "lch" selects that blend; any other string means rgb rather than an
    // error.
    document.blend = interpolation.toString() == QLatin1String("lch") ? MeshBlend::lch : MeshBlend::rgb;
    document.backdrop = *back;
    for (const QJsonValue& entry : effects.toArray()) {
        // Stricter than for an unknown type: an entry that is not an object at all drops the
        // scene, not just the effect.
        if (!entry.isObject())
            return std::nullopt;
        if (std::optional<MeshEffect> e = ColorFlowLibrary::effect(entry.toObject()))
            document.effects.push_back(*e);
    }
    return result;
}

namespace ColorFlowLibrary {

std::vector<BackgroundPreset> loadPresets() {
    return loadPresets(resourcePath);
}

std::vector<BackgroundPreset> loadPresets(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return presetsFromJson(file.readAll());
}

std::vector<BackgroundPreset> presetsFromJson(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Both tests are needed, since a valid document may hold an object at its top level.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    std::vector<BackgroundPreset> presets;
    for (const QJsonValue& scene : document.array()) {
        // A failed scene leaves no gap, so a preset's place in the result can differ from its
        // place in the file.
        if (std::optional<BackgroundPreset> p = presetFromScene(scene))
            presets.push_back(std::move(*p));
    }
    return presets;
}

double number(const QString& key, const QJsonObject& object, double fallback) {
    const QJsonValue value = object.value(key);
    // Zero is a value like any other and is kept; a string such as "2" takes the fallback.
    return isFiniteNumber(value) ? value.toDouble() : fallback;
}

// Compares the type with each known name, exactly and with case, and builds the matching effect.
// Values are passed on as read, with no limit to a range.
std::optional<MeshEffect> effect(const QJsonObject& object) {
    const QJsonValue typeValue = object.value("type");
    if (!typeValue.isString())
        return std::nullopt;
    const QString type = typeValue.toString();
    auto n = [&](const char* key, double fallback) {
        return number(QString::fromLatin1(key), object, fallback);
    };
    if (type == QLatin1String("chromaticAberration"))
        return ChromaticAberration{n("offset", 3.0)};
    if (type == QLatin1String("filmGrain"))
        return FilmGrain{n("intensity", 0.3), n("size", 1.5)};
    if (type == QLatin1String("exposureContrast"))
        return ExposureContrast{n("exposure", 0), n("contrast", 0)};
    if (type == QLatin1String("colorBalance"))
        return ColorBalance{n("cyanRed", 0), n("magentaGreen", 0), n("yellowBlue", 0)};
    if (type == QLatin1String("glassDistortion")) {
        GlassEffect glass;
        const QJsonValue shape = object.value("shape");
        // A missing shape, one that is not a string or an unknown name all become strips.
        glass.shape = shape.isString() && shape.toString() == QLatin1String("grid")
                          ? GlassEffect::Shape::grid
                          : GlassEffect::Shape::strips;
        glass.cells = n("cells", 15);
        glass.distortion = n("distortion", 30);
        glass.angle = n("angle", 0);
        glass.aberration = n("aberration", 0);
        glass.edge = n("edge", 0.5);
        glass.ior = n("ior", 1.5);
        glass.fresnel = n("fresnel", 0.5);
        glass.frost = n("frost", 0);
        glass.bevel = n("bevel", 0.15);
        glass.cornerRadius = n("cornerRadius", 0.15);
        return glass;
    }
    if (type == QLatin1String("watercolor"))
        return Watercolor{n("edgeIntensity", 0.5), n("colorBleed", 1.5), n("paperTexture", 0.3)};
    if (type == QLatin1String("progressiveBlur"))
        return ProgressiveBlur{Vec2{n("startX", 0.5), n("startY", 0)}, Vec2{n("endX", 0.5), n("endY", 1.0)},
                               n("startBlur", 0), n("endBlur", 20), n("quality", 1.0)};
    return std::nullopt;
}

} // namespace ColorFlowLibrary
