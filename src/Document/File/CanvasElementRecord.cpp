/*
 * Turns canvas elements into JSON records and back, and refuses records that break the limits on
 * elements, pictures and redactions. Encoding writes the content through encodeKind, then the
 * other properties, leaving out optional values that are unset. Decoding builds an element from
 * its identifier, content, position and size, then overwrites its defaults key by key.
 * decodeCanvasElements runs this over a whole array with one picture budget shared by all
 * elements, and checks the redactions once the list is complete. A fault ends the decoding with an
 * error, so a caller does not get a partial list.
 */
#include "Document/File/CanvasElementRecord.h"

#include "Document/Element/SharedPictures.h"
#include "Document/File/CanvasFileError.h"
#include "Document/File/CanvasJson.h"
#include "Document/File/EncodedPictureCache.h"
#include "Document/File/HexColor.h"
#include "Document/File/PictureCodec.h"
#include "Document/File/PictureDecodeBudget.h"
#include "Platform/InputLimits.h"

#include <QSet>
#include <algorithm>
#include <climits>

namespace {

using Type = CanvasElementKind::Type;

// Indexed by the numeric value of Type, so the order must follow that enum. A word out of place
// would store elements under the wrong type and read existing records wrongly.
constexpr std::array<const char*, 12> typeWords{"image",     "text",      "emoji", "arrow",
                                                "line",      "highlight", "draw",  "counter",
                                                "rectangle", "ellipse",   "blur",  "magnifier"};

QString typeWord(Type type) {
    return QString::fromLatin1(typeWords[static_cast<std::size_t>(type)]);
}

// The position of the matching word is the type's value, so index 3 gives "arrow". The match is
// exact, including letter case.
std::optional<Type> typeFromWord(const QString& word) {
    for (std::size_t i = 0; i < typeWords.size(); ++i) {
        if (word == QLatin1String(typeWords[i])) {
            return static_cast<Type>(i);
        }
    }
    return std::nullopt;
}

QJsonObject encodeKind(const CanvasElementKind& kind, QList<QByteArray>* pictures) {
    QJsonObject record;
    record.insert(QStringLiteral("type"), typeWord(kind.type));
    switch (kind.type) {
    case Type::image: {
        QByteArray text = storedPictureText(kind);
        // An empty text means the picture could not be encoded. Throwing here keeps a record
        // without its picture from being written.
        if (text.isEmpty()) {
            throw CanvasFileError::unreadableImage();
        }
        if (pictures != nullptr) {
            pictures->append(std::move(text));
            record.insert(QStringLiteral("png"), pictureStandIn());
        } else {
            // The stored text is already escaped for the file, with each slash written as a
            // backslash and a slash. Inside a JSON value it must be plain, or the backslash would
            // be escaped again and become part of the data.
            record.insert(QStringLiteral("png"), QString::fromLatin1(text.replace("\\/", "/")));
        }
        break;
    }
    case Type::text:
        record.insert(QStringLiteral("text"), kind.text);
        break;
    case Type::emoji:
        record.insert(QStringLiteral("emoji"), kind.text);
        break;
    case Type::arrow:
    case Type::line:
        record.insert(QStringLiteral("start"), pointJson(kind.start));
        record.insert(QStringLiteral("end"), pointJson(kind.end));
        break;
    case Type::highlight:
    case Type::draw:
        record.insert(QStringLiteral("points"), pointsJson(kind.points));
        break;
    case Type::counter:
        record.insert(QStringLiteral("value"), kind.number);
        break;
    // These kinds have no content beyond their type word; what else they need is among the
    // element's own properties.
    case Type::rectangle:
    case Type::ellipse:
    case Type::blur:
    case Type::magnifier:
        break;
    }
    return record;
}

// Reads only the keys that belong to the type found. The code after the type check relies on fail
// not returning, because it dereferences the type at once.
CanvasElementKind decodeKind(const JsonObjectReader& reader, PictureDecodeBudget& budget) {
    const QString word = reader.string("type");
    const std::optional<Type> type = typeFromWord(word);
    if (!type) {
        reader.fail(QStringLiteral("%1 has an unknown content type \"%2\"").arg(reader.where(), word));
    }
    switch (*type) {
    case Type::image: {
        const QByteArray bytes = reader.base64("png");
        // Decoding draws on the shared budget, so a null picture can mean bad data or a used-up
        // budget; throwUnreadablePicture tells the two apart.
        const QImage picture = decodePicture(bytes, &budget);
        if (picture.isNull()) {
            throwUnreadablePicture(budget);
        }
        return storedImageKind(picture, bytes);
    }
    case Type::text:
        return CanvasElementKind::ofText(reader.shortText("text"));
    case Type::emoji:
        return CanvasElementKind::ofEmoji(reader.shortText("emoji"));
    case Type::arrow:
        return CanvasElementKind::ofArrow(reader.point("start"), reader.point("end"));
    case Type::line:
        return CanvasElementKind::ofLine(reader.point("start"), reader.point("end"));
    case Type::highlight:
        return CanvasElementKind::ofHighlight(reader.points("points"));
    case Type::draw:
        return CanvasElementKind::ofDraw(reader.points("points"));
    case Type::counter:
        // The reader is given the limits of int, so the cast cannot change the value.
        return CanvasElementKind::ofCounter(static_cast<int>(reader.integer("value", INT_MIN, INT_MAX)));
    case Type::rectangle:
    case Type::ellipse:
    case Type::blur:
    case Type::magnifier:
        break;
    }
    return CanvasElementKind::of(*type);
}

QJsonObject attachmentRecord(const PointAttachment& attachment) {
    QJsonObject record;
    record.insert(QStringLiteral("hostID"), uuidText(attachment.hostID));
    record.insert(QStringLiteral("unit"), pointJson(attachment.unit));
    return record;
}

// A missing attachment is fine, but one that is there must have both its keys. The inner reader
// gets a name such as "startAttachment" of element 3, so an error points at the exact place.
std::optional<PointAttachment> attachmentFrom(const JsonObjectReader& reader, const char* key) {
    const std::optional<QJsonObject> object = reader.optionalObject(key);
    if (!object) {
        return std::nullopt;
    }
    const JsonObjectReader inner(*object,
                                 QStringLiteral("\"%1\" of %2").arg(QLatin1String(key), reader.where()));
    return PointAttachment{inner.uuid("hostID"), inner.point("unit")};
}

// Writes the same four keys as TextTraits::toJson; textTraitsFrom needs all of them.
QJsonObject textTraitsRecord(const TextTraits& traits) {
    QJsonObject record;
    record.insert(QStringLiteral("bold"), traits.bold);
    record.insert(QStringLiteral("italic"), traits.italic);
    record.insert(QStringLiteral("alignment"), rawValue(traits.alignment));
    record.insert(QStringLiteral("padding"), traits.padding);
    return record;
}

// A record without the object gets default traits. Once it is there, every key is required, and an
// unknown alignment word is an error, unlike the element's style words, which fall back to their
// defaults.
TextTraits textTraitsFrom(const JsonObjectReader& reader) {
    const std::optional<QJsonObject> object = reader.optionalObject("textTraits");
    if (!object) {
        return TextTraits();
    }
    const JsonObjectReader inner(*object, QStringLiteral("\"textTraits\" of %1").arg(reader.where()));
    TextTraits traits;
    traits.alignment = [&] {
        const auto alignment = enumFromRawValue<TextAlignmentOption>(inner.string("alignment"));
        if (!alignment) {
            inner.fail(QStringLiteral("\"alignment\" in %1 is not an alignment").arg(inner.where()));
        }
        return *alignment;
    }();
    traits.bold = inner.boolean("bold");
    traits.italic = inner.boolean("italic");
    traits.padding = inner.number("padding");
    return traits;
}

// A required style word: the key must be there, an unknown word keeps the element's default.
template <typename E> void readRequiredWord(const JsonObjectReader& reader, const char* key, E& field) {
    if (const auto value = enumFromRawValue<E>(reader.string(key))) {
        field = *value;
    }
}

// An optional style word: missing, null or unknown keeps the default.
template <typename E> void readOptionalWord(const JsonObjectReader& reader, const char* key, E& field) {
    if (const auto text = reader.optionalString(key)) {
        if (const auto value = enumFromRawValue<E>(*text)) {
            field = *value;
        }
    }
}

// Compares opacity too, so a border colour that differs from the default only in its alpha is
// still written.
bool sameOpaqueColor(const QColor& a, const QColor& b) {
    return sameColor(a, b) && a.alpha() == b.alpha();
}

} // namespace

// Only PNG bytes are kept beside the pixels, because storedPictureText may write kept bytes back
// unchanged under "png". A picture read from another format is encoded when it is stored.
CanvasElementKind storedImageKind(const QImage& picture, const QByteArray& bytes) {
    // A picture the canvas (or a paste) holds more than once keeps its pixels once.
    return isPng(bytes) ? CanvasElementKind::ofImage(sharedPicture(picture), bytes)
                        : CanvasElementKind::ofImage(sharedPicture(picture));
}

// Call this only after a decode has given no picture. The budget is asked first, since a picture
// that went over it also comes back null.
void throwUnreadablePicture(const PictureDecodeBudget& budget) {
    if (budget.exceeded()) {
        throw CanvasFileError::damaged(
            QStringLiteral("its pictures hold more than %1 together, the most that is opened at once")
                .arg(budget.limitText()));
    }
    throw CanvasFileError::unreadableImage();
}

QJsonObject colorRecord(const QColor& color) {
    QJsonObject record;
    record.insert(QStringLiteral("hex"), hexString(color));
    // An opaque colour gets no "alpha" key. A colour with alpha 128 of 255 stores about 0.502.
    if (color.isValid() && color.alphaF() < 1) {
        record.insert(QStringLiteral("alpha"), color.alphaF());
    }
    return record;
}

// Only the hex text is forgiven when it cannot be read; the colour object and its "hex" key must
// be there. An alpha outside 0 to 1 is pulled to the nearer end, so 1.7 is read as 1.
QColor colorFromRecord(const JsonObjectReader& reader, const char* key) {
    const JsonObjectReader inner(reader.object(key),
                                 QStringLiteral("\"%1\" of %2").arg(QLatin1String(key), reader.where()));
    QColor color = colorFromHex(inner.string("hex")).value_or(QColor(Qt::red));
    if (const auto alpha = inner.optionalNumber("alpha")) {
        color.setAlphaF(static_cast<float>(std::clamp(*alpha, 0.0, 1.0)));
    }
    return color;
}

QByteArray storedPictureText(const CanvasElementKind& kind) {
    if (!kind.is(Type::image)) {
        return {};
    }
    // Bytes kept from reading come first, which spares encoding an unchanged picture again and
    // stores the very bytes it was read from.
    if (const std::optional<QByteArray> kept = kind.unchangedImagePng()) {
        return storedBytesText(*kept);
    }
    return storedPngText(kind.image);
}

// Tries the cheap answers first: the size noted with kept bytes, then a size already known for the
// picture. Kept bytes must come first here as they do in storedPictureText, or the size would
// belong to a different text.
qint64 storedPictureTextSize(const CanvasElementKind& kind, bool exact) {
    if (!kind.is(Type::image)) {
        return 0;
    }
    if (kind.unchangedImagePng()) {
        return kind.imagePngStoredSize;
    }
    if (const std::optional<qint64> known = knownStoredPngTextSize(kind.image)) {
        return *known;
    }
    // Reached only when no size is known yet. An exact answer can cost a full encoding, so callers
    // that can work with an upper limit should not ask for it.
    return exact ? storedPngTextSize(kind.image) : storedPngTextSizeBound(kind.image);
}

QJsonObject encodeCanvasElement(const CanvasElement& e, QList<QByteArray>* pictures) {
    QJsonObject r;
    const auto put = [&r](const char* key, const QJsonValue& value) { r.insert(QLatin1String(key), value); };
    put("id", uuidText(e.id));
    put("kind", encodeKind(e.kind, pictures));
    put("position", pointJson(e.position));
    put("size", sizeJson(e.size));
    put("rotation", e.rotation);
    put("color", colorRecord(e.color));
    put("lineWidth", e.lineWidth);
    put("arrowStyle", rawValue(e.arrowStyle));
    put("arrowHeadStyle", rawValue(e.arrowHeadStyle));
    put("material", rawValue(e.material));
    put("arrowReversed", e.arrowReversed);
    put("arrowBend", e.arrowBend);
    put("arrowheadAngle", e.arrowheadAngle);
    // The seed uses the whole unsigned 32-bit range, up to 4294967295, which an int could not
    // hold; a 64-bit value keeps it exact.
    put("randomSeed", static_cast<qint64>(e.randomSeed));
    put("opacity", e.opacity);
    put("cornerRadius", e.cornerRadius);
    put("shadow", e.shadow);
    put("fontSize", e.fontSize);
    put("textStyle", rawValue(e.textStyle));
    // Unset optional values get no key at all, and the decoder reads a missing key as unset. The
    // same holds for the other conditional keys up to the attachments.
    if (e.textWrapWidth) {
        put("textWrapWidth", *e.textWrapWidth);
    }
    put("fill", rawValue(e.fill));
    put("textHasBackdrop", e.textHasBackdrop);
    put("blurRadius", e.blurRadius);
    put("isLocked", e.isLocked);
    put("isHidden", e.isHidden);
    if (e.naturalSize) {
        put("naturalSize", sizeJson(*e.naturalSize));
    }
    if (e.anchoredTo) {
        put("anchoredTo", uuidText(*e.anchoredTo));
    }
    if (e.anchorCenter) {
        put("anchorCenter", pointJson(*e.anchorCenter));
    }
    if (e.anchorSize) {
        put("anchorSize", sizeJson(*e.anchorSize));
    }
    if (e.anchorRotation) {
        put("anchorRotation", *e.anchorRotation);
    }
    put("redaction", rawValue(e.redaction));
    if (e.cropRect) {
        put("cropRect", rectJson(*e.cropRect));
    }
    put("magnifierSource", pointJson(e.magnifierSource));
    put("magnifierZoom", e.magnifierZoom);
    put("magnifierShape", rawValue(e.magnifierShape));
    if (e.groupID) {
        put("groupID", uuidText(*e.groupID));
    }
    if (e.calloutTarget) {
        put("calloutTarget", pointJson(*e.calloutTarget));
    }
    put("calloutStyle", rawValue(e.calloutStyle));
    if (e.calloutAttachment) {
        put("calloutAttachment", attachmentRecord(*e.calloutAttachment));
    }
    if (e.startAttachment) {
        put("startAttachment", attachmentRecord(*e.startAttachment));
    }
    if (e.endAttachment) {
        put("endAttachment", attachmentRecord(*e.endAttachment));
    }
    put("framePreset", rawValue(e.framePreset));
    put("frameURL", e.frameURL);
    put("textTraits", textTraitsRecord(e.textTraits));

    // The picture styling, only where it differs from a new element's.
    const CanvasElement fresh;
    // A key left out here is read back as the default of the element the decoder builds. Both must
    // therefore start with the same styling, and changing a default also changes how stored
    // records without the key are read.
    if (e.shadowEnabled != fresh.shadowEnabled) {
        put("shadowEnabled", e.shadowEnabled);
    }
    if (e.shadowOpacity != fresh.shadowOpacity) {
        put("shadowOpacity", e.shadowOpacity);
    }
    if (e.shadowOffset != fresh.shadowOffset) {
        put("shadowOffset", e.shadowOffset);
    }
    if (e.borderWidth != fresh.borderWidth) {
        put("borderWidth", e.borderWidth);
    }
    if (!sameOpaqueColor(e.borderColor, fresh.borderColor)) {
        put("borderColor", colorRecord(e.borderColor));
    }
    return r;
}

// The `where` text names the element in error messages. Properties are read into an element that
// already holds its defaults, so an optional key that is missing leaves the default in place.
CanvasElement decodeCanvasElement(const QJsonObject& record, const QString& where,
                                  PictureDecodeBudget& budget) {
    const JsonObjectReader r(record, where);
    const QUuid id = r.uuid("id");
    // The content comes right after the identifier, so a bad picture fails before anything else.
    const CanvasElementKind kind = decodeKind(
        JsonObjectReader(r.object("kind"), QStringLiteral("the content of %1").arg(where)), budget);
    // From here on the fields hold a new element's values, which the word readers and the value_or
    // calls below fall back on.
    CanvasElement e(id, kind, r.point("position"), r.size("size"));

    e.rotation = r.number("rotation");
    e.color = colorFromRecord(r, "color");
    e.lineWidth = r.number("lineWidth");
    readRequiredWord(r, "arrowStyle", e.arrowStyle);
    readRequiredWord(r, "arrowHeadStyle", e.arrowHeadStyle);
    readOptionalWord(r, "material", e.material);
    e.arrowReversed = r.boolean("arrowReversed");
    e.arrowBend = r.number("arrowBend");
    e.arrowheadAngle = r.number("arrowheadAngle");
    // The range check matches quint32, so the cast keeps the seed as it was written.
    e.randomSeed = static_cast<quint32>(r.integer("randomSeed", 0, 4294967295LL));
    e.opacity = r.number("opacity");
    e.cornerRadius = r.number("cornerRadius");
    // Out-of-range shadows are pulled to the limit instead of failing the file. The range is
    // symmetric, so negative values are kept as well.
    e.shadow = std::clamp(r.number("shadow"), -InputLimits::maxStoredShadowRadius,
                          InputLimits::maxStoredShadowRadius);
    e.fontSize = r.number("fontSize");
    readRequiredWord(r, "textStyle", e.textStyle);
    e.textWrapWidth = r.optionalNumber("textWrapWidth");
    readRequiredWord(r, "fill", e.fill);
    e.textHasBackdrop = r.boolean("textHasBackdrop");
    e.blurRadius = r.number("blurRadius");
    e.isLocked = r.boolean("isLocked");
    e.isHidden = r.boolean("isHidden");
    e.naturalSize = r.optionalSize("naturalSize");
    e.anchoredTo = r.optionalUuid("anchoredTo");
    e.anchorCenter = r.optionalPoint("anchorCenter");
    e.anchorSize = r.optionalSize("anchorSize");
    e.anchorRotation = r.optionalNumber("anchorRotation");
    readOptionalWord(r, "redaction", e.redaction);
    e.cropRect = r.optionalRect("cropRect");
    // Unlike the optional fields around it, this one always has a value, so a missing key keeps
    // the default.
    e.magnifierSource = r.optionalPoint("magnifierSource").value_or(e.magnifierSource);
    e.magnifierZoom = r.optionalNumber("magnifierZoom").value_or(e.magnifierZoom);
    readOptionalWord(r, "magnifierShape", e.magnifierShape);
    e.groupID = r.optionalUuid("groupID");
    e.calloutTarget = r.optionalPoint("calloutTarget");
    readOptionalWord(r, "calloutStyle", e.calloutStyle);
    e.calloutAttachment = attachmentFrom(r, "calloutAttachment");
    e.startAttachment = attachmentFrom(r, "startAttachment");
    e.endAttachment = attachmentFrom(r, "endAttachment");
    readOptionalWord(r, "framePreset", e.framePreset);
    if (r.has("frameURL")) {
        e.frameURL = r.shortText("frameURL");
    }
    e.textTraits = textTraitsFrom(r);

    e.shadowEnabled = r.optionalBoolean("shadowEnabled").value_or(e.shadowEnabled);
    // The default goes through the clamp too; a stored 1.4 becomes 1.
    e.shadowOpacity = std::clamp(r.optionalNumber("shadowOpacity").value_or(e.shadowOpacity), 0.0, 1.0);
    e.shadowOffset = std::clamp(r.optionalNumber("shadowOffset").value_or(e.shadowOffset),
                                -InputLimits::maxStoredShadowOffset, InputLimits::maxStoredShadowOffset);
    e.borderWidth = r.optionalNumber("borderWidth").value_or(e.borderWidth);
    if (r.has("borderColor")) {
        e.borderColor = colorFromRecord(r, "borderColor");
    }

    // An element tied to itself would follow itself forever.
    const auto tiedToSelf = [&id](const std::optional<PointAttachment>& a) { return a && a->hostID == id; };
    // Covers the anchor and the three attachments. It sees only this record, so it does not
    // compare the identifiers with those of other elements.
    if ((e.anchoredTo && *e.anchoredTo == id) || tiedToSelf(e.calloutAttachment) ||
        tiedToSelf(e.startAttachment) || tiedToSelf(e.endAttachment)) {
        r.fail(QStringLiteral("%1 is anchored or tied to itself").arg(where));
    }
    return e;
}

namespace {

// Blur and pixelate redactions (a block is a plain fill) and the area they draw from.
bool madeFromWhatIsBeneath(const CanvasElement& element) {
    // Hidden elements are left out, so they count toward neither redaction limit.
    return element.isKind(Type::blur) && element.redaction != RedactionMode::block && !element.isHidden;
}

// A blur also takes in what lies around it, twice its radius on each side: with radius 12, a box
// of 100 × 50 reaches over 148 × 98. The radius may be stored negative, hence the absolute value.
// A pixelated area reaches no further than its own bounds.
QRectF redactionReach(const CanvasElement& element) {
    const double grow = element.redaction == RedactionMode::blur ? 2 * std::abs(element.blurRadius) : 0;
    return element.bounds().adjusted(-grow, -grow, grow, grow);
}

// Relies on the list order: for each redaction, those before it in the list are taken as lying
// beneath it. Comparing each with all earlier ones stays affordable because their number is
// limited too.
void checkRedactions(const JsonObjectReader& owner, const QList<CanvasElement>& elements) {
    QList<QRectF> earlier;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (!madeFromWhatIsBeneath(elements[i])) {
            continue;
        }
        // Tested before the redaction is added, so exactly maxRedactions are accepted and the next
        // one fails.
        if (earlier.size() >= InputLimits::maxRedactions) {
            owner.fail(QStringLiteral("%1 holds more than %2 blurred or pixelated redactions")
                           .arg(owner.where())
                           .arg(InputLimits::maxRedactions));
        }
        const QRectF reach = redactionReach(elements[i]);
        // Rectangles that only share an edge do not intersect and are not counted.
        const auto beneath = std::count_if(earlier.cbegin(), earlier.cend(),
                                           [&](const QRectF& other) { return other.intersects(reach); });
        if (beneath > InputLimits::maxRedactionsBeneathOne) {
            owner.fail(
                QStringLiteral("element %1 is a redaction over %2 others, more than the %3 one may cover")
                    .arg(i + 1)
                    .arg(beneath)
                    .arg(InputLimits::maxRedactionsBeneathOne));
        }
        // Keeps the plain bounds, not the reach: the extra margin matters only for the redaction
        // on top, which draws from it.
        earlier.append(elements[i].bounds());
    }
}

} // namespace

QList<CanvasElement> decodeCanvasElements(const JsonObjectReader& owner, const QJsonArray& records,
                                          PictureDecodeBudget& budget) {
    // The count is checked before any record is decoded, so an oversized list is refused without
    // spending time or memory on its pictures.
    if (records.size() > InputLimits::maxStoredElements) {
        owner.fail(QStringLiteral("%1 holds more than %2 elements")
                       .arg(owner.where())
                       .arg(InputLimits::maxStoredElements));
    }
    QList<CanvasElement> elements;
    elements.reserve(records.size());
    QSet<QUuid> ids;
    for (qsizetype i = 0; i < records.size(); ++i) {
        // Elements are numbered from 1 in messages, and checkRedactions counts the same way.
        const QString where = QStringLiteral("element %1").arg(i + 1);
        if (!records.at(i).isObject()) {
            owner.fail(QStringLiteral("%1 is not an object").arg(where));
        }
        // The same budget goes to every element, so the limit applies to all pictures together and
        // not to each one.
        CanvasElement element = decodeCanvasElement(records.at(i).toObject(), where, budget);
        // Anchors and attachments name their host by identifier, so two elements sharing one would
        // make such a tie ambiguous.
        if (ids.contains(element.id)) {
            owner.fail(QStringLiteral("%1 has the identifier of an earlier element").arg(where));
        }
        ids.insert(element.id);
        elements.append(std::move(element));
    }
    // Runs last because the redaction limits depend on the whole list, its order and the decoded
    // bounds.
    checkRedactions(owner, elements);
    return elements;
}
