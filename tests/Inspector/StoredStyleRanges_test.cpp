// Styles read back from the preferences are held to the controls' ranges: whatever a damaged or
// hand-edited preference holds, the canvas drawn with it saves and reads back.

#include "Document/Document/CanvasDocument.h"
#include "Document/Document/StyleRanges.h"
#include "Document/File/CanvasFile.h"
#include "Inspector/DocumentStylePresets.h"
#include "Inspector/StylePresetStore.h"
#include "Inspector/ToolStyleKeeper.h"
#include "Platform/Preferences.h"
#include "support/TestApplication.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// A stored style whose every number is `value`.
QJsonObject storedStyle(double value) {
    // The value must be finite, since JSON can't hold an infinity or a NaN. The padding sits in a
    // nested object and so needs its own check when read.
    QJsonObject traits{{"bold", false}, {"italic", false}, {"alignment", "leading"}, {"padding", value}};
    return QJsonObject{{"color", "#FF0000"},         {"lineWidth", value},     {"arrowStyle", "arc"},
                       {"arrowHeadStyle", "single"}, {"arrowReversed", false}, {"arrowBend", value},
                       {"arrowheadAngle", value},    {"shapeFill", "both"},    {"fontSize", value},
                       {"textStyle", "sticker"},     {"textTraits", traits},   {"emojiSize", value},
                       {"counterSize", value}};
}

// Far beyond every range, both ways, and the edges of what a stored number may be.
const QList<double> outOfRange{2'000'000, 1e300, -1e300, -5, 0};

// Ten tools that each draw one element. The tests use this list both to store styles and to draw,
// and count the elements against its length.
const QList<EditorTool> drawingTools{
    EditorTool::arrow,     EditorTool::line, EditorTool::rectangle, EditorTool::ellipse, EditorTool::blur,
    EditorTool::highlight, EditorTool::draw, EditorTool::text,      EditorTool::counter, EditorTool::emoji};

// One element drawn with the tool in hand, as a drag or a click would.
void drawWithTool(CanvasDocument& document, EditorTool tool) {
    const QPointF from(300, 200);
    const QPointF to(420, 300);
    // The tools listed by name have their own way of adding an element; the others are drawn from
    // corner to corner and share the default branch. A new tool in the list above lands there
    // unless it gets a case.
    switch (tool) {
    case EditorTool::highlight:
        document.addHighlight({from, to});
        break;
    case EditorTool::draw:
        document.addDrawing({from, QPointF(350, 260), to});
        break;
    case EditorTool::text:
        document.addText(QStringLiteral("Note"), from, false);
        break;
    case EditorTool::counter:
        document.addStep(from, false);
        break;
    case EditorTool::emoji:
        // No emoji is given, so the document picks the one to place.
        document.addEmoji(std::nullopt, from, false);
        break;
    default:
        document.addDrawnElement(tool, from, to);
        break;
    }
}

// Writes the canvas as JSON, reads it back and compares the two. A number the reader refuses would
// throw, and catching it here turns that into a failure that names the case and lets the remaining
// values run.
void expectSavesAndReadsBack(const CanvasDocument& document, const QString& what) {
    const CanvasFile file = document.canvasFile();
    try {
        EXPECT_TRUE(CanvasFile::fromJsonData(file.jsonData()) == file) << what.toStdString();
    } catch (const std::exception& error) {
        ADD_FAILURE() << what.toStdString() << ": " << error.what();
    }
}

// Looks at the document's current style, not at its elements. The counter size is not among these
// checks; the preset test looks at its upper bound separately.
void expectWithinRanges(const CanvasDocument& d, const QString& what) {
    const auto within = [](double value, StyleRange range) {
        // Both ends belong to the range, since a clamped value lands exactly on one of them.
        return value >= range.minimum && value <= range.maximum;
    };
    EXPECT_TRUE(within(d.lineWidth(), StyleRanges::lineWidth) &&
                within(d.arrowBend(), StyleRanges::arrowBend) &&
                within(d.arrowheadAngle(), StyleRanges::arrowheadAngle) &&
                within(d.fontSize(), StyleRanges::fontSize) &&
                within(d.textTraits().padding, StyleRanges::textPadding) &&
                within(d.emojiSize(), StyleRanges::emojiSize))
        << what.toStdString();
}

class StoredStyleRangesTest : public ::testing::Test {
protected:
    // The preferences are one shared object, so a style stored by one test would otherwise be read
    // by the next. Clearing afterwards as well protects other tests in the same program, and it
    // runs even when an assertion ends the test early.
    void SetUp() override { Preferences::shared().clear(); }
    void TearDown() override { Preferences::shared().clear(); }
    Preferences& preferences = Preferences::shared();
};

TEST_F(StoredStyleRangesTest, EveryToolDrawsWithItsStoredStyleIntoACanvasThatSaves) {
    for (const double value : outOfRange) {
        QJsonObject styles;
        for (const EditorTool tool : drawingTools) {
            // Styles are filed under the tool's raw value, which is the name the keeper looks them
            // up by.
            styles.insert(rawValue(tool), storedStyle(value));
        }
        // The styles must be in the preferences before the keeper is built below, and the keeper
        // must outlive the loop that changes tools.
        preferences.setValue(ToolStyleKeeper::preferenceKey,
                             QJsonDocument(styles).toJson(QJsonDocument::Compact));
        CanvasDocument document;
        ToolStyleKeeper keeper(document, preferences);
        for (const EditorTool tool : drawingTools) {
            // Taking up a tool brings in its stored style, so this has to come before the checks
            // and the drawing.
            document.setTool(tool);
            const QString what = QStringLiteral("%1 with %2").arg(rawValue(tool)).arg(value);
            // The line width must be the nearest bound, not a default: a stored 2000000 has to
            // come back as the top of the range. The other numbers are only checked to lie within
            // theirs.
            EXPECT_EQ(document.lineWidth(), StyleRanges::lineWidth.clamped(value)) << what.toStdString();
            expectWithinRanges(document, what);
            drawWithTool(document, tool);
        }
        // Each tool must have added its element. Without this count, a tool that drew nothing
        // would pass the save check unnoticed.
        EXPECT_EQ(document.elements().size(), drawingTools.size());
        expectSavesAndReadsBack(document, QStringLiteral("every tool with %1").arg(value));
    }
}

TEST_F(StoredStyleRangesTest, AStoredPresetAppliedToEveryKindLeavesACanvasThatSaves) {
    for (const double value : outOfRange) {
        const QJsonObject preset{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
                                 {"name", "Wild"},
                                 {"snapshot", storedStyle(value)}};
        preferences.setValue(StylePresetStore::preferenceKey,
                             QJsonDocument(QJsonArray{preset}).toJson(QJsonDocument::Compact));
        StylePresetStore store(preferences);
        // The preset must be kept with its numbers held to range, not dropped. Stopping here also
        // guards the call to first on the list further down.
        ASSERT_EQ(store.presets().size(), 1);
        CanvasDocument document;
        for (const EditorTool tool : drawingTools) {
            // These elements are drawn before the preset is applied, so they start with the
            // document's own style and the preset has to change them afterwards.
            drawWithTool(document, tool);
        }
        QSet<QUuid> all;
        for (const CanvasElement& e : document.elements()) {
            all.insert(e.id);
        }
        // The preset acts on the selection, so selecting everything brings it to an element of
        // each kind at once.
        document.setSelectedIDs(all);
        applyStylePreset(document, store.presets().first());
        const QString what = QStringLiteral("a preset of %1").arg(value);
        expectWithinRanges(document, what);
        // Only the upper bound is checked for the counter size.
        EXPECT_LE(document.counterSize(), StyleRanges::counterSize.maximum) << what.toStdString();
        // And what the preset's style draws next.
        for (const EditorTool tool : drawingTools) {
            // Drawing again without a preset in between shows that the style left in the document
            // is fit for new elements too, so the save below covers both sets.
            drawWithTool(document, tool);
        }
        expectSavesAndReadsBack(document, what);
    }
}

TEST_F(StoredStyleRangesTest, AStoredGradientAngleIsKeptWithinOneTurnAndTheCanvasSaves) {
    struct Case {
        double stored;
        // The angle expected after reading, brought into a single turn from 0 up to 360.
        double read;
    };
    // A whole number of turns is added or removed: -90 + 360 = 270, and 725 - 720 = 5, while 45
    // stays as it is. For 1e300 the remainder is computed, as it can't be worked out by eye.
    const QList<Case> cases{{1e300, std::fmod(1e300, 360.0)}, {-90, 270}, {725, 5}, {45, 45}};
    const QUuid id = QUuid::createUuid();
    for (const Case& c : cases) {
        const QJsonObject gradient{{"id", id.toString(QUuid::WithoutBraces)},
                                   {"name", "Dusk"},
                                   {"hexColors", QJsonArray{"#1E1B4B", "#FDBA74"}},
                                   {"angle", c.stored}};
        // The gradient goes into the saved list, and the default background below names it by the
        // same id. Both must be stored before the document is built, which reads them as it
        // starts.
        preferences.setValue(QStringLiteral("vistrola.savedGradients"),
                             QJsonDocument(QJsonArray{gradient}).toJson(QJsonDocument::Compact));
        preferences.setValue(QStringLiteral("vistrola.default.backgroundSavedGradient"),
                             id.toString(QUuid::WithoutBraces));
        CanvasDocument document;
        // The gradient is optional, so the test stops here if it wasn't found, before the angle is
        // read through it.
        ASSERT_TRUE(document.settings().savedGradient);
        EXPECT_DOUBLE_EQ(document.settings().savedGradient->angle, c.read) << c.stored;
        expectSavesAndReadsBack(document, QStringLiteral("a gradient at %1").arg(c.stored));
    }
}

} // namespace
