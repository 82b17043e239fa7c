/*
 * Checks copying and pasting of elements, text and pictures, along with rendering the canvas to an
 * image. A copy goes to the shared clipboard and is also remembered by the document, so a paste
 * can draw on outside text, an encoded payload or the remembered elements. The fixture swaps in a
 * fake clipboard, and the tests write to it to play another program. Replacing the document midway
 * drops the remembered copy, which forces the paste to rely on the clipboard alone. Payloads from
 * outside must meet the same limits as a saved file.
 */
#include "Document/DocumentFixture.h"
#include "Document/Element/TextMetrics.h"
#include "Document/File/CanvasElementRecord.h"
#include "Document/File/CanvasFile.h"
#include "Document/GeometryPrinters.h"
#include "Platform/Clipboard.h"
#include "Platform/FakeClipboard.h"
#include "Platform/InputLimits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

class ClipboardTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The shared clipboard is held as a pointer to a member of this fixture, so it must be
        // reset in `TearDown` before the fixture object is destroyed.
        Clipboard::setShared(&clipboard);
    }
    void TearDown() override {
        Clipboard::setShared(nullptr);
        DocumentTest::TearDown();
    }

    // Pasted elements are appended, so the end of the list holds the latest paste in the order it
    // was copied.
    QList<CanvasElement> newest(int count) const {
        return document->elements().mid(document->elements().size() - count);
    }

    FakeClipboard clipboard;
};

TEST_F(ClipboardTest, CopyWithNothingSelectedLeavesTheClipboardAlone) {
    addRect();
    document->copySelection();
    EXPECT_EQ(clipboard.writes(), 0);
    document->paste();
    EXPECT_FALSE(document->canUndo());
}

TEST_F(ClipboardTest, SeveralElementsPasteAsOffsetCopiesEachTime) {
    const QUuid arrow = add(CanvasElementKind::ofArrow(QPointF(0, 0), QPointF(1, 1)), QPointF(100, 100));
    const QUuid box = addRect(QPointF(300, 200), QSizeF(80, 60), [](CanvasElement& e) {
        e.isLocked = true;
        e.groupID = QUuid::createUuid();
    });
    document->setSelectedIDs({arrow, box});
    document->copySelection();
    // Both pastes are offset by 26 from the originals, not from one another: the arrow lands at
    // (126, 126) twice. Lock and group are dropped, the new copies become the selection, and one
    // undo removes one whole paste.
    document->paste();
    document->paste();
    ASSERT_EQ(document->elements().size(), 6);
    const QList<CanvasElement> second = newest(2);
    EXPECT_EQ(second[0].position, QPointF(126, 126));
    EXPECT_EQ(second[1].position, QPointF(326, 226));
    EXPECT_FALSE(second[1].isLocked);
    EXPECT_FALSE(second[1].groupID);
    EXPECT_EQ(document->selectedIDs(), (QSet<QUuid>{second[0].id, second[1].id}));
    EXPECT_EQ(document->elements()[2].position, second[0].position);
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Paste"));
    document->undo();
    EXPECT_EQ(document->elements().size(), 4);
}

TEST_F(ClipboardTest, FollowersKeepTheirHostOnlyWhenItWasCopiedToo) {
    const QUuid host = add(CanvasElementKind::ofImage(QImage(4, 4, QImage::Format_RGB32)));
    // A follower stores its place as fractions of the host, so these fields mean nothing once
    // `anchoredTo` is gone and have to be cleared together with it.
    const auto follower = [&](CanvasElement& e) {
        e.anchoredTo = host;
        e.anchorCenter = QPointF(0.5, 0.5);
        e.anchorSize = QSizeF(0.2, 0.2);
        e.anchorRotation = 0;
    };
    const QUuid mark = add(CanvasElementKind::ofHighlight({QPointF(0, 0.5), QPointF(1, 0.5)}), {100, 100},
                           {40, 10}, follower);
    document->setSelectedIDs({host, mark});
    document->copySelection();
    document->paste();
    const QList<CanvasElement> pair = newest(2);
    // The copy must follow the copied host, not the original, so the id is translated during the
    // paste.
    EXPECT_EQ(pair[1].anchoredTo, pair[0].id);

    // Here the host stays in the document but is not part of the copy, and the anchor is dropped
    // all the same. A callout attachment behaves differently: it survives as long as its host is
    // in the canvas.
    document->setSelectedIDs({mark});
    document->copySelection();
    document->paste();
    EXPECT_FALSE(newest(1)[0].anchoredTo);
    EXPECT_FALSE(newest(1)[0].anchorCenter);
}

TEST_F(ClipboardTest, ANotePastedIntoAnotherCanvasLosesTheTieToAPictureItLacks) {
    const QUuid host = add(CanvasElementKind::ofImage(QImage(4, 4, QImage::Format_RGB32)));
    const QUuid note =
        add(CanvasElementKind::ofText(QStringLiteral("n")), {300, 100}, {40, 20}, [&](CanvasElement& e) {
            e.calloutTarget = QPointF(100, 100);
            e.calloutAttachment = PointAttachment{host, {0.5, 0.5}};
        });
    document->setSelectedIDs({note});
    document->copySelection();
    document->paste();
    EXPECT_EQ(newest(1)[0].calloutAttachment, (PointAttachment{host, {0.5, 0.5}})) << "the host is here";

    // Calling the base class versions by name replaces the document while the fake clipboard keeps
    // its content. The paste then finds no element with the host's id.
    DocumentTest::TearDown();
    DocumentTest::SetUp();
    Clipboard::setShared(&clipboard);
    document->paste();
    ASSERT_EQ(document->elements().size(), 1);
    EXPECT_FALSE(newest(1)[0].calloutAttachment);
    // The target remains as a free point, without the offset of 26 that a paste adds to positions.
    EXPECT_EQ(newest(1)[0].calloutTarget, QPointF(100, 100));
}

TEST_F(ClipboardTest, TextFromAnotherProgramBecomesANoteAtTheCentre) {
    const QUuid arrow = add(CanvasElementKind::ofArrow(QPointF(0, 0), QPointF(1, 1)));
    document->setSelectedIDs({arrow});
    document->copySelection();
    // Replaces what the copy put on the clipboard, while the document still remembers the arrow.
    // The undo title shows which way a paste went: "Add Text" for outside text, "Paste" for
    // elements.
    clipboard.write(ClipboardContent{QImage(), QStringLiteral("Hello there"), QByteArray()});
    document->paste();
    ASSERT_EQ(document->elements().size(), 2) << "the text wins over the copied arrow";
    const CanvasElement note = newest(1)[0];
    EXPECT_EQ(note.kind.text, QStringLiteral("Hello there"));
    EXPECT_EQ(note.position, document->canvasCenter());
    EXPECT_EQ(note.size, textBoxSize(QStringLiteral("Hello there"), document->fontSize(),
                                     document->textStyle(), document->textTraits(), std::nullopt));
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{note.id});
    // Unlike a note about to be typed, a pasted one does not open for editing.
    EXPECT_FALSE(document->editingTextID());
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Add Text"));

    // White space alone is text; an empty string leaves the copied elements to paste.
    clipboard.write(ClipboardContent{QImage(), QStringLiteral("  "), QByteArray()});
    document->paste();
    EXPECT_EQ(newest(1)[0].kind.text, QStringLiteral("  "));
    clipboard.write(ClipboardContent{QImage(), QString(), QByteArray()});
    document->paste();
    EXPECT_TRUE(newest(1)[0].isKind(CanvasElementKind::Type::arrow));
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Paste"));
}

TEST_F(ClipboardTest, StepMarkersAreNumberedAgain) {
    const QUuid one = add(CanvasElementKind::ofCounter(1));
    add(CanvasElementKind::ofCounter(2));
    document->setSelectedIDs({one});
    document->copySelection();
    // Markers 1 and 2 exist, so the copy of 1 becomes 3 instead of repeating a number.
    document->paste();
    EXPECT_EQ(newest(1)[0].kind.number, 3);
}

TEST_F(ClipboardTest, ACopyRoundTripsThroughTheSystemClipboard) {
    // Goes around the fake so that the elements really pass through their encoded form on the
    // system clipboard.
    Clipboard::setShared(nullptr);
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QUuid image = add(CanvasElementKind::ofImage(picture), QPointF(200, 200), QSizeF(60, 40),
                            [](CanvasElement& e) { e.cropRect = QRectF(0, 0, 0.5, 1); });
    const QUuid text = add(CanvasElementKind::ofText(QStringLiteral("label")));
    const QUuid arrow = add(CanvasElementKind::ofArrow(QPointF(0, 0), QPointF(1, 0)));
    document->setSelectedIDs({image, text, arrow});
    document->copySelection();

    // Another document of the same program pastes all three, crop and all.
    DocumentTest::TearDown();
    DocumentTest::SetUp();
    document->paste();
    ASSERT_EQ(document->elements().size(), 3);
    EXPECT_EQ(document->elements()[0].cropRect, QRectF(0, 0, 0.5, 1));
    EXPECT_EQ(document->elements()[0].position, QPointF(226, 226));
    EXPECT_EQ(document->elements()[1].kind.text, QStringLiteral("label"));
    EXPECT_TRUE(document->elements()[2].isKind(CanvasElementKind::Type::arrow));
    // The system clipboard outlives this test, so the payload is emptied to keep it away from
    // later ones.
    Clipboard::shared().write(ClipboardContent());
}

using RenderTest = DocumentTest;

TEST_F(ClipboardTest, WithoutAnInstalledRendererNothingIsDrawnOrCopied) {
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    document->setSelectedIDs({add(CanvasElementKind::ofImage(picture), {100, 100}, {50, 30})});
    // The scale of 1 is valid; the image is null because no renderer is set. Copying the canvas
    // then writes nothing, while copying elements still works, just without a picture alongside.
    EXPECT_TRUE(document->renderImage(1).isNull());
    document->copyCanvasImage();
    EXPECT_EQ(clipboard.writes(), 0);
    document->copySelection();
    EXPECT_TRUE(clipboard.read().image.isNull());
    document->paste();
    EXPECT_EQ(document->elements().size(), 2);
}

TEST_F(RenderTest, BadScalesAndHugeCanvasesGiveNoPictureAndAReason) {
    EXPECT_TRUE(document->renderImage(0).isNull());
    EXPECT_TRUE(document->renderImage(-1).isNull());
    EXPECT_TRUE(document->renderImage(std::numeric_limits<double>::quiet_NaN()).isNull());
    EXPECT_TRUE(document->renderImage(100).isNull());
    // At scale 100 the canvas would need 128000 by 80000 pixels; at scale 2 it needs 2560 by 1600,
    // which is within the limit.
    EXPECT_TRUE(CanvasDocument::renderLimitError(QSizeF(1280, 800), 100));
    EXPECT_FALSE(CanvasDocument::renderLimitError(QSizeF(1280, 800), 2));
}

TEST_F(RenderTest, TheInstalledRendererDrawsAndSelectionStays) {
    const QUuid id = addRect();
    document->setSelectedIDs({id});
    double seenScale = 0;
    // The renderer is static, shared by every document, and this one captures `seenScale` by
    // reference. It has to be removed before the test returns, or a later render would write to a
    // dead variable.
    CanvasDocument::setCanvasRenderer(
        [&](const QList<CanvasElement>& elements, const CanvasSettings& settings, double scale) {
            seenScale = scale;
            EXPECT_EQ(elements.size(), 1);
            QImage image((settings.size * scale).toSize(), QImage::Format_RGB32);
            image.fill(Qt::magenta);
            return image;
        });
    const QImage image = document->renderImage(3);
    CanvasDocument::setCanvasRenderer({});
    EXPECT_EQ(seenScale, 3);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::magenta));
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{id});
}

TEST_F(ClipboardTest, APastedPayloadIsCheckedAsAFileIs) {
    // Records as another program could put them, without a copy in this document to fall back on.
    addRect(QPointF(100, 100));
    addRect(QPointF(300, 200));
    const QJsonArray records{encodeCanvasElement(document->elements()[0]),
                             encodeCanvasElement(document->elements()[1])};
    const QJsonObject copied{{QStringLiteral("version"), 1}, {QStringLiteral("elements"), records}};

    // Builds a payload whose first record stays valid and whose second is altered by `change`, so
    // a refusal can come only from that one alteration.
    const auto withSecond = [&](const std::function<void(QJsonObject&)>& change) {
        QJsonObject record = records.at(1).toObject();
        change(record);
        QJsonObject root = copied;
        root.insert(QStringLiteral("elements"), QJsonArray{records.at(0), record});
        return QJsonDocument(root).toJson();
    };
    const QJsonArray tooManyPoints = [] {
        QJsonArray points;
        // The `<=` makes one point more than the limit. The points themselves are ordinary
        // fractions, which leaves their number as the sole fault.
        for (int i = 0; i <= InputLimits::maxStoredStrokePoints; ++i) {
            points.append(QJsonArray{i % 2, 0.5});
        }
        return points;
    }();
    // In order: an id used twice, a note one character too long, a stroke one point too long, and
    // a rotation far out of range.
    const QByteArray refused[] = {
        withSecond(
            [&](QJsonObject& r) { r.insert(QStringLiteral("id"), records.at(0)[QStringLiteral("id")]); }),
        withSecond([](QJsonObject& r) {
            r.insert(QStringLiteral("kind"),
                     QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                 {QStringLiteral("text"),
                                  QString(InputLimits::maxNoteLength + 1, QLatin1Char('a'))}});
        }),
        withSecond([&](QJsonObject& r) {
            r.insert(QStringLiteral("kind"),
                     QJsonObject{{QStringLiteral("type"), QStringLiteral("highlight")},
                                 {QStringLiteral("points"), tooManyPoints}});
        }),
        withSecond([](QJsonObject& r) { r.insert(QStringLiteral("rotation"), 1e300); }),
    };
    for (const QByteArray& payload : refused) {
        ClipboardContent content;
        content.elements = payload;
        clipboard.write(content);
        document->paste();
        // The count stays at 2, so one bad record refuses the whole payload and the valid first
        // record is not pasted either.
        EXPECT_EQ(document->elements().size(), 2);
    }
    // The payload as copied still pastes.
    ClipboardContent content;
    // The same builder without a change must paste both records, which shows that the refusals
    // above come from the alterations.
    content.elements = withSecond([](QJsonObject&) {});
    clipboard.write(content);
    document->paste();
    EXPECT_EQ(document->elements().size(), 4);
    // One at the edge of what a file may hold is pasted there, not past it: the canvas still saves.
    const double edge = InputLimits::maxStoredCoordinate;
    // The paste offset of 26 would carry x to edge + 16, so it is held at the edge, while y has
    // room and becomes -edge + 26. Without that hold the saved file would be refused when read
    // back.
    content.elements = withSecond([&](QJsonObject& r) {
        r.insert(QStringLiteral("position"), QJsonArray{edge - 10, -edge});
    });
    clipboard.write(content);
    document->paste();
    EXPECT_EQ(document->elements().last().position, QPointF(edge, -edge + 26));
    const CanvasFile saved = document->canvasFile();
    EXPECT_TRUE(CanvasFile::fromJsonData(saved.jsonData()) == saved);
}

TEST_F(ClipboardTest, ACopiedPictureUnderARedactionIsToldApart) {
    using Type = CanvasElementKind::Type;
    QImage pixels(40, 30, QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    const QUuid covered = add(CanvasElementKind::ofImage(pixels), {100, 100}, {80, 60});
    const QUuid apart = add(CanvasElementKind::ofImage(pixels), {400, 100}, {80, 60});
    const QUuid underneath = add(CanvasElementKind::ofImage(pixels), {100, 400}, {80, 60});
    const QUuid reached = add(CanvasElementKind::ofImage(pixels), {700, 100}, {80, 60});
    // Covers x 120 to 140 and y 105 to 115, inside the first picture, which spans 60 to 140 and 70
    // to 130.
    add(CanvasElementKind::of(Type::blur), {130, 110}, {20, 10});
    add(CanvasElementKind::of(Type::blur), {400, 100}, {20, 10}, [](CanvasElement& e) { e.isHidden = true; });
    // A redaction drawn below a picture hides nothing of it.
    QList<CanvasElement> elements = document->elements();
    // List order is drawing order, so the front of the list is the bottom of the canvas.
    elements.prepend(
        CanvasElement(QUuid::createUuid(), CanvasElementKind::of(Type::blur), {100, 400}, {20, 10}));
    document->setElements(elements);
    // Turned, the redaction reaches a picture its upright frame would miss.
    add(CanvasElementKind::of(Type::blur), {700, 170}, {90, 10},
        [](CanvasElement& e) { e.rotation = M_PI / 2; });

    EXPECT_EQ(document->picturesUnderRedactions(), (QSet<QUuid>{covered, reached}));

    int told = 0;
    QObject::connect(document.get(), &CanvasDocument::copiedPicturesUnderRedactions, [&told] { ++told; });
    // The counter is not reset between cases, so the one that warns has to come last: 0, 0, then
    // 1.
    for (const auto& [id, warns] : {std::pair{apart, false}, {underneath, false}, {covered, true}}) {
        document->setSelectedIDs({id});
        document->copySelection();
        EXPECT_EQ(told, warns ? 1 : 0) << (id == apart        ? "apart"
                                           : id == underneath ? "underneath"
                                                              : "covered");
    }
}
