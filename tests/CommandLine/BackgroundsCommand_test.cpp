/*
 * Runs the program with its backgrounds command and compares output, error text and exit status
 * with what the preset library says they should be. The expected table is rebuilt here from
 * BackgroundPreset::all(), so adding presets needs no change to the tests. The cases cover the
 * three output forms (table, ids and JSON), the narrowing options, and the values that are
 * refused.
 */
#include "Backgrounds/BackgroundPreset.h"
#include "Document/File/HexColor.h"
#include "QStringPrinting.h"
#include "VistrolaProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

const std::vector<BackgroundPreset>& library() {
    return BackgroundPreset::all();
}

// The first number is the rows listed, the second the whole library, so narrowing changes only the
// first.
QString closingLine(std::size_t listed) {
    return QStringLiteral("%1 of %2. Use an id with --background.").arg(listed).arg(library().size());
}

// The id is padded to 22 characters and also cut there. No space follows it in the format, so the
// # of the colour stands in column 23 for every row.
QString tableRow(const BackgroundPreset& preset) {
    return QString::asprintf("%-22.22s%s  %s  ·  ColorFlow", qPrintable(preset.id),
                             qPrintable(hexString(preset.swatchColor())), qPrintable(preset.title));
}

// The lines of a table listing the first `count` presets.
QString table(std::size_t count) {
    // The count must not exceed the library size, as the presets are indexed without a check.
    QString text;
    for (std::size_t index = 0; index < count; ++index) {
        text += tableRow(library()[index]) + QLatin1Char('\n');
    }
    // Rows already end in a newline, so the extra one leaves a blank line before the closing line.
    return text + QLatin1Char('\n') + closingLine(count) + QLatin1Char('\n');
}

// The full comparison uses the same format string as the helper, so the loop checks the alignment
// again by building the padding by hand.
TEST(BackgroundsCommand, TableRowsLineUpTheSwatchInTheTwentyThirdColumn) {
    const ProcessResult run = runVistrola({"backgrounds"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, QString());
    EXPECT_EQ(run.outText(), table(library().size()));
    const QStringList lines = run.outText().split(QLatin1Char('\n'));
    for (std::size_t index = 0; index < library().size(); ++index) {
        const QString& id = library()[index].id;
        // A longer id would be cut in the table and could not match the whole id expected below.
        ASSERT_LE(id.size(), 22) << id.toStdString();
        // "colorflow:a011" (14 characters) is followed by 8 spaces.
        EXPECT_EQ(lines[qsizetype(index)].left(23),
                  id + QString(22 - id.size(), QLatin1Char(' ')) + QLatin1Char('#'));
    }
}

// A count is truncated, so 2.9 lists 2. Zero, a negative count or one beyond the library lists
// everything. A collection matches on part of its name in any letter case, so both color and FLOW
// find ColorFlow. An unknown option is ignored by this command.
TEST(BackgroundsCommand, CollectionAndCountNarrowTheTable) {
    const std::size_t all = library().size();
    // Makes sure that the rows asking for 5, 3 or 2 really shorten the table.
    ASSERT_GT(all, 5u);
    const struct {
        QStringList arguments;
        std::size_t listed;
    } cases[] = {
        {{"--count", "5"}, 5},           {{"--count", "2.9"}, 2},
        {{"--count", "0"}, all},         {{"--count", "-3"}, all},
        {{"--count", "100000"}, all},    {{"--collection", "color"}, all},
        {{"--collection", "FLOW"}, all}, {{"--collection", "ColorFlow", "-n", "3"}, 3},
        {{"--whatever", "1"}, all},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.arguments.join(' ').toStdString());
        const ProcessResult run = runVistrola(QStringList{"backgrounds"} + test.arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, QString());
        EXPECT_EQ(run.outText(), table(test.listed));
    }
}

// The refused collection is quoted in lower case, so Other comes back as “other”. A space breaks
// the partial match. The -n row is reported under the long name --count.
TEST(BackgroundsCommand, RefusesAnUnknownCollectionOrCountWithAUsageStatus) {
    const struct {
        QStringList arguments;
        const char* err;
    } cases[] = {
        {{"--collection", "Other"}, "vistrola: --collection: “other” is not one of ColorFlow.\n"},
        {{"--collection", "Color Flow", "--json"},
         "vistrola: --collection: “color flow” is not one of ColorFlow.\n"},
        {{"--count", "abc"}, "vistrola: --count: “abc” is not a number.\n"},
        {{"-n", "1e30", "--ids"}, "vistrola: --count: “1e30” is not a number.\n"},
        {{"--count", "nan"}, "vistrola: --count: “nan” is not a number.\n"},
        {{"--collection"}, "vistrola: --collection needs a value.\n"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.arguments.join(' ').toStdString());
        const ProcessResult run = runVistrola(QStringList{"backgrounds"} + test.arguments);
        EXPECT_EQ(run.status, 2);
        // Nothing may be printed before the values are checked, even with --json or --ids, so a
        // script reading the output never gets a partial list.
        EXPECT_EQ(run.outText(), QString());
        EXPECT_EQ(run.err, QString::fromUtf8(test.err));
    }
}

// This form has no closing line, which the newline count over the whole library confirms.
TEST(BackgroundsCommand, IdsListOneIdPerLine) {
    const ProcessResult run = runVistrola({"backgrounds", "--ids", "--count", "2"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.outText(), library()[0].id + QLatin1Char('\n') + library()[1].id + QLatin1Char('\n'));

    const ProcessResult all = runVistrola({"backgrounds", "--ids"});
    EXPECT_EQ(all.outText().count(QLatin1Char('\n')), qsizetype(library().size()));
}

TEST(BackgroundsCommand, JsonListsEachPresetWithItsFiveMembers) {
    // --json wins over --ids.
    for (const QStringList& arguments : {QStringList{"backgrounds", "-n", "3", "--json"},
                                         QStringList{"backgrounds", "--ids", "--json", "-n", "3"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProcessResult run = runVistrola(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, QString());
        // Fatal, because the checks that follow presume a finished array.
        ASSERT_TRUE(run.outText().endsWith(QStringLiteral("]\n")));
        // Keys in ascending order in the text itself.
        EXPECT_LT(run.outText().indexOf(QStringLiteral("\"collection\"")),
                  run.outText().indexOf(QStringLiteral("\"id\"")));
        EXPECT_LT(run.outText().indexOf(QStringLiteral("\"light\"")),
                  run.outText().indexOf(QStringLiteral("\"swatch\"")));

        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(run.outText().toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        ASSERT_TRUE(document.isArray());
        const QJsonArray entries = document.array();
        // Also keeps the index into the library within the three presets asked for.
        ASSERT_EQ(entries.size(), 3);
        for (qsizetype index = 0; index < entries.size(); ++index) {
            const BackgroundPreset& preset = library()[std::size_t(index)];
            const QJsonObject entry = entries[index].toObject();
            // QJsonObject returns its keys sorted whatever their order in the text, so this checks
            // only which keys exist. That is why the order was checked on the raw text above.
            EXPECT_EQ(entry.keys(), QStringList({"collection", "id", "light", "swatch", "title"}));
            EXPECT_EQ(entry.value("id").toString(), preset.id);
            EXPECT_EQ(entry.value("title").toString(), preset.title);
            EXPECT_EQ(entry.value("collection").toString(), QStringLiteral("ColorFlow"));
            EXPECT_EQ(entry.value("swatch").toString(), hexString(preset.swatchColor()));
            // toBool() gives false for a value that is not a boolean, which would pass unnoticed
            // for a preset that is not light.
            EXPECT_TRUE(entry.value("light").isBool());
            EXPECT_EQ(entry.value("light").toBool(), preset.isLight());
        }
    }

    // Without a count, JSON lists every match, and the partial name flow matches the entire
    // library.
    const ProcessResult all = runVistrola({"backgrounds", "--json", "--collection", "flow"});
    EXPECT_EQ(QJsonDocument::fromJson(all.outText().toUtf8()).array().size(), qsizetype(library().size()));
}

} // namespace
