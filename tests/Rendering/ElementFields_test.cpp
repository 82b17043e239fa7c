/*
 * Drives every check from one table of single-field edits. Each test starts from baseElement(),
 * applies one row's edit and compares the outcome with what the row's two flags predict, so a
 * failure prints the name of the field concerned. The signature and copy tests check both
 * directions: a field that is carried against its flag fails just like one that is lost. The
 * stored record has no flag, because it has to keep every row's change.
 */
#include "Document/File/CanvasElementRecord.h"
#include "Document/File/PictureDecodeBudget.h"
#include "Rendering/ElementRenderSignature.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>

// One row per field of CanvasElement: a change to it, and whether the render signature, the
// attribute copy and the stored record must carry it. A new field fails the size check below until
// it has a row here, so the three lists cannot drift apart unnoticed.

namespace {

// Whether an edit must alter the render signature. neverDrawn is a promise as well: such a field
// must leave the signature as it was.
enum Drawn { drawn, neverDrawn };
// identity marks what belongs to one particular element, such as its place, its lock or its group.
// copyAttributes must leave those of the target alone.
enum Copied { copied, identity };

struct FieldCase {
    const char* field;
    Drawn drawn;
    Copied copied;
    // Edits the element in place and must leave a value other than the one baseElement() gives. An
    // edit without effect would make a drawn row fail, since the signature would stay the same.
    std::function<void(CanvasElement&)> change;
};

// Ends and attachments need a host; every other field is filled in below.
CanvasElement baseElement() {
    CanvasElement element(QUuid::createUuid(), CanvasElementKind::ofArrow({0, 0.5}, {1, 0.5}), {100, 80},
                          {200, 40});
    // The wrap width and the crop get values here, so their rows replace one value with another.
    // Every other row then takes both through the stored record as well.
    element.textWrapWidth = 120;
    element.cropRect = QRectF(0.1, 0.1, 0.5, 0.5);
    return element;
}

// Each call draws a new host id, so two attachments made here are never equal, even at the same
// point.
PointAttachment attachment() {
    return PointAttachment{QUuid::createUuid(), QPointF(0.25, 0.75)};
}

// The two flags are independent. isHidden is drawn yet stays with its element, while naturalSize
// and the anchor fields are copied yet never drawn. The callout's attachment is copied, but those
// of an arrow's ends are not. The list is built on the first call and shared afterwards; the edits
// run later, so ids are drawn anew each time one is applied.
const QList<FieldCase>& fieldCases() {
    static const QList<FieldCase> cases{
        {"id", drawn, identity, [](CanvasElement& e) { e.id = QUuid::createUuid(); }},
        {"kind", drawn, identity, [](CanvasElement& e) { e.kind.end = QPointF(0.75, 0.25); }},
        {"position", drawn, identity, [](CanvasElement& e) { e.position += QPointF(12, 0); }},
        {"size", drawn, identity, [](CanvasElement& e) { e.size = QSizeF(180, 60); }},
        {"rotation", drawn, copied, [](CanvasElement& e) { e.rotation = 0.5; }},
        {"color", drawn, copied, [](CanvasElement& e) { e.color = QColor(Qt::blue); }},
        {"lineWidth", drawn, copied, [](CanvasElement& e) { e.lineWidth = 11; }},
        {"arrowStyle", drawn, copied, [](CanvasElement& e) { e.arrowStyle = ArrowStyle::straight; }},
        {"arrowHeadStyle", drawn, copied, [](CanvasElement& e) { e.arrowHeadStyle = ArrowHeadStyle::open; }},
        {"material", drawn, copied, [](CanvasElement& e) { e.material = SurfaceMaterial::liquidGlass; }},
        {"arrowReversed", drawn, copied, [](CanvasElement& e) { e.arrowReversed = true; }},
        {"arrowBend", drawn, copied, [](CanvasElement& e) { e.arrowBend = 0.5; }},
        {"arrowheadAngle", drawn, copied, [](CanvasElement& e) { e.arrowheadAngle = 40; }},
        {"randomSeed", drawn, copied, [](CanvasElement& e) { e.randomSeed += 7; }},
        {"opacity", drawn, copied, [](CanvasElement& e) { e.opacity = 0.5; }},
        {"cornerRadius", drawn, copied, [](CanvasElement& e) { e.cornerRadius = 3; }},
        {"shadow", drawn, copied, [](CanvasElement& e) { e.shadow = 9; }},
        {"shadowEnabled", drawn, copied, [](CanvasElement& e) { e.shadowEnabled = false; }},
        {"shadowOpacity", drawn, copied, [](CanvasElement& e) { e.shadowOpacity = 0.75; }},
        {"shadowOffset", drawn, copied, [](CanvasElement& e) { e.shadowOffset = 0.25; }},
        {"borderWidth", drawn, copied, [](CanvasElement& e) { e.borderWidth = 4; }},
        {"borderColor", drawn, copied, [](CanvasElement& e) { e.borderColor = QColor(Qt::black); }},
        {"fontSize", drawn, copied, [](CanvasElement& e) { e.fontSize = 48; }},
        {"textStyle", drawn, copied, [](CanvasElement& e) { e.textStyle = TextFontStyle::monospace; }},
        {"textWrapWidth", drawn, copied, [](CanvasElement& e) { e.textWrapWidth = 240; }},
        {"fill", drawn, copied, [](CanvasElement& e) { e.fill = ShapeFill::filled; }},
        {"textHasBackdrop", drawn, copied, [](CanvasElement& e) { e.textHasBackdrop = true; }},
        {"blurRadius", drawn, copied, [](CanvasElement& e) { e.blurRadius = 30; }},
        {"redaction", drawn, copied, [](CanvasElement& e) { e.redaction = RedactionMode::pixelate; }},
        {"cropRect", drawn, copied, [](CanvasElement& e) { e.cropRect = QRectF(0.25, 0, 0.5, 1); }},
        {"magnifierSource", drawn, copied, [](CanvasElement& e) { e.magnifierSource = QPointF(0.25, 0.75); }},
        {"magnifierZoom", drawn, copied, [](CanvasElement& e) { e.magnifierZoom = 3; }},
        {"magnifierShape", drawn, copied,
         [](CanvasElement& e) { e.magnifierShape = MagnifierShape::roundedRect; }},
        {"isLocked", neverDrawn, identity, [](CanvasElement& e) { e.isLocked = true; }},
        {"isHidden", drawn, identity, [](CanvasElement& e) { e.isHidden = true; }},
        {"naturalSize", neverDrawn, copied, [](CanvasElement& e) { e.naturalSize = QSizeF(400, 300); }},
        {"anchoredTo", neverDrawn, copied, [](CanvasElement& e) { e.anchoredTo = QUuid::createUuid(); }},
        {"anchorCenter", neverDrawn, copied, [](CanvasElement& e) { e.anchorCenter = QPointF(0.5, 0.25); }},
        {"anchorSize", neverDrawn, copied, [](CanvasElement& e) { e.anchorSize = QSizeF(0.5, 0.5); }},
        {"anchorRotation", neverDrawn, copied, [](CanvasElement& e) { e.anchorRotation = 0.25; }},
        {"groupID", neverDrawn, identity, [](CanvasElement& e) { e.groupID = QUuid::createUuid(); }},
        {"calloutTarget", drawn, copied, [](CanvasElement& e) { e.calloutTarget = QPointF(10, 300); }},
        {"calloutStyle", drawn, copied, [](CanvasElement& e) { e.calloutStyle = CalloutStyle::bubble; }},
        {"calloutAttachment", neverDrawn, copied,
         [](CanvasElement& e) { e.calloutAttachment = attachment(); }},
        {"startAttachment", neverDrawn, identity, [](CanvasElement& e) { e.startAttachment = attachment(); }},
        {"endAttachment", neverDrawn, identity, [](CanvasElement& e) { e.endAttachment = attachment(); }},
        {"framePreset", drawn, copied, [](CanvasElement& e) { e.framePreset = FramePreset::browser; }},
        {"frameURL", drawn, copied, [](CanvasElement& e) { e.frameURL = QStringLiteral("https://qt.io"); }},
        {"textTraits", drawn, copied, [](CanvasElement& e) { e.textTraits.italic = true; }},
    };
    return cases;
}

// The byte size of CanvasElement on this platform when the table above was last brought in step.
constexpr std::size_t tabledElementSize = 824;

// A changed size is the signal that a field was added or removed. It is only an expectation, so
// the rows are still gone through when it fails.
TEST(ElementFields, EveryFieldHasARow) {
    EXPECT_EQ(sizeof(CanvasElement), tabledElementSize)
        << "CanvasElement changed: give each new field a row in fieldCases() and update the size";
    // Collects the names seen so far, so that a row copied from another without being renamed is
    // reported.
    QSet<QString> names;
    for (const FieldCase& field : fieldCases()) {
        EXPECT_FALSE(names.contains(QLatin1String(field.field))) << field.field;
        names.insert(QLatin1String(field.field));
        CanvasElement changed = baseElement();
        field.change(changed);
        EXPECT_FALSE(changed == baseElement()) << field.field << " is not compared by ==";
    }
}

TEST(ElementFields, DrawnFieldsChangeTheRenderSignature) {
    // One base serves both sides of the comparison. Each call of baseElement() draws a new id, and
    // the id is part of the signature, so two separate bases would differ in every row.
    const CanvasElement base = baseElement();
    for (const FieldCase& field : fieldCases()) {
        CanvasElement changed = base;
        field.change(changed);
        // The signature is taken with geometry, because a change of position, rotation or an
        // arrow's end does not show in the form without it.
        const bool signatureChanged =
            !(ElementRenderSignature(changed, true) == ElementRenderSignature(base, true));
        EXPECT_EQ(signatureChanged, field.drawn == drawn) << field.field;
    }
}

TEST(ElementFields, CopyingAttributesCarriesAllButIdentity) {
    const CanvasElement base = baseElement();
    for (const FieldCase& field : fieldCases()) {
        CanvasElement source = base;
        field.change(source);
        // Source and target differ in the edited field alone, so they become equal exactly when
        // copyAttributes carries it. With opacity the target takes over 0.5 and matches; with
        // isLocked it keeps its own value and stays different.
        CanvasElement target = base;
        target.copyAttributes(source);
        EXPECT_EQ(target == source, field.copied == copied) << field.field;
    }
}

TEST(ElementFields, TheStoredRecordKeepsEveryField) {
    for (const FieldCase& field : fieldCases()) {
        CanvasElement element = baseElement();
        field.change(element);
        // A new budget for each record keeps one row from using up what another needs.
        PictureDecodeBudget budget;
        const CanvasElement read =
            decodeCanvasElement(encodeCanvasElement(element), QStringLiteral("the element"), budget);
        // The whole element is compared, so a record that keeps the edited field but loses a
        // different one fails too.
        EXPECT_TRUE(read == element) << field.field;
    }
}

} // namespace
