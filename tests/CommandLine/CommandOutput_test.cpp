/*
 * Checks how the output options become a format, a path, a canvas file and a scale, and how a
 * failed write is reported, by calling the functions directly instead of running the binary.
 * parsed() turns words into arguments for them, and errorOf() gives the message of the error
 * thrown, or an empty string when there is none. The writable formats and the preferred scale are
 * shared by the whole process, so the tests that change them put them back at the end.
 */
#include "Capture/ExportFormat.h"
#include "CommandLine/CLIError.h"
#include "CommandLine/CommandOutput.h"
#include "CommandLine/ConsoleOutput.h"
#include "OptionTesting.h"
#include "Platform/Preferences.h"
#include "QStringPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CommandOutput, TakeTheFormatFromTheExtensionThenTheOptionThenPng) {
    // Each case holds the option words, the output name and the format expected. An unknown
    // extension such as .txt counts as none, and "-" is no file name, so there the option decides.
    // Capitals make no difference in extensions or options.
    const std::tuple<QStringList, std::optional<QString>, ExportFormat> cases[] = {
        {{}, std::nullopt, ExportFormat::png},
        {{}, "out.jpg", ExportFormat::jpeg},
        {{}, "shots/OUT.JPEG", ExportFormat::jpeg},
        {{"--format", "jpg"}, "out.png", ExportFormat::png}, // the extension wins
        {{"--format", "jpg"}, "out", ExportFormat::jpeg},
        {{"--format", "tiff"}, "out.webp", ExportFormat::webp}, // the option is not even read
        {{}, "out.txt", ExportFormat::png},
        {{}, ".pdf", ExportFormat::png}, // a hidden file's name is no extension
        {{"--format", "PDF"}, "-", ExportFormat::pdf},
        {{"--format", "jpeg"}, std::nullopt, ExportFormat::jpeg},
        {{"--format", "WebP"}, std::nullopt, ExportFormat::webp},
    };
    for (const auto& [words, output, format] : cases) {
        SCOPED_TRACE((words.join(' ') + QStringLiteral(" -o ") + output.value_or(QStringLiteral("(none)")))
                         .toStdString());
        EXPECT_EQ(resolveOutputFormat(parsed(words), output), format);
    }
    // The same "--format tiff" went unnoticed above beside out.webp. With no file name to decide,
    // the option is read and refused.
    EXPECT_EQ(errorOf([] {
                  resolveOutputFormat(parsed({"--format", "tiff"}), std::nullopt);
              }),
              QStringLiteral("--format: “tiff” is not one of png, jpg, webp, pdf."));
}

TEST(CommandOutput, RefuseAFormatThisComputerCannotWriteUnlessAnExtensionAskedForIt) {
    // PDF is not in this list, yet the messages below still offer it. WebP is a known format that
    // cannot be written here and gets a message of its own, while "gif" is refused as an unknown
    // word, with WebP left out of the choices.
    setWritableImageFormatsForTesting(QList<ExportFormat>{ExportFormat::png, ExportFormat::jpeg});
    EXPECT_EQ(errorOf([] {
                  resolveOutputFormat(parsed({"--format", "webp"}), std::nullopt);
              }),
              QStringLiteral("This computer cannot write WebP. Available: PNG, JPEG, PDF."));
    EXPECT_EQ(errorOf([] {
                  resolveOutputFormat(parsed({"--format", "gif"}), std::nullopt);
              }),
              QStringLiteral("--format: “gif” is not one of png, jpg, pdf."));
    // Named by the file, the format is taken as it is and fails when it is encoded.
    EXPECT_EQ(resolveOutputFormat(parsed({}), QStringLiteral("x.webp")), ExportFormat::webp);
    // The override would otherwise reach the tests that follow. The checks above are all EXPECTs,
    // so a failed one still gets here.
    setWritableImageFormatsForTesting(std::nullopt);
}

TEST(CommandOutput, PutFilesIntoFoldersUnderTheBaseNameAndExpandTheHomeFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString dir = folder.path();
    // An output that is an existing folder receives a file named after the base name, with the
    // extension of the chosen format: "shot" with "-f jpg" becomes shot.jpg. The last argument is
    // true for a canvas and false for a bare screenshot.
    EXPECT_EQ(readCommandOutput(parsed({"-o", dir}), QStringLiteral("vistrola"), true).path,
              dir + QStringLiteral("/vistrola.png"));
    EXPECT_EQ(readCommandOutput(parsed({"-o", dir, "-f", "jpg"}), QStringLiteral("shot"), false).path,
              dir + QStringLiteral("/shot.jpg"));
    EXPECT_EQ(
        readCommandOutput(parsed({"-o", dir + QStringLiteral("/a.pdf")}), QStringLiteral("vistrola"), true)
            .path,
        dir + QStringLiteral("/a.pdf"));
    EXPECT_EQ(readCommandOutput(parsed({"-o", "~/x.png"}), QStringLiteral("vistrola"), true).path,
              QDir::homePath() + QStringLiteral("/x.png"));
    // No path stands for standard output, so the format can come only from the option.
    EXPECT_EQ(
        readCommandOutput(parsed({"-o", "-", "--format", "pdf"}), QStringLiteral("vistrola"), true).path,
        std::nullopt);
    // The canvas file is taken as given: relative to the current folder, "~" is a folder name.
    EXPECT_EQ(
        readCommandOutput(parsed({"-o", "x.png", "--save", "~/c.vistrola"}), QStringLiteral("vistrola"), true)
            .savePath,
        QDir::currentPath() + QStringLiteral("/~/c.vistrola"));
}

TEST(CommandOutput, RefuseToSaveTheCanvasFileOverThePicture) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString dir = folder.path();
    // The folder gets a link to itself, so dir/link/a.png and dir/a.png are one file under two
    // spellings.
    ASSERT_TRUE(QFile::link(dir, dir + QStringLiteral("/link")));
    // Links whose target does not exist yet: the write through them would create it.
    ASSERT_TRUE(QFile::link(QStringLiteral("doc.vistrola"), dir + QStringLiteral("/pic.png")));
    // hop.png leads to pic.png, which leads to doc.vistrola beside it, so two links have to be
    // followed before the shared target appears.
    ASSERT_TRUE(QFile::link(dir + QStringLiteral("/pic.png"), dir + QStringLiteral("/hop.png")));
    // The pairs name one file in different ways: through one link, through two links and a linked
    // folder, by the same path, by the default name inside a folder, and by a path with "/./" in
    // it.
    const std::pair<QString, QString> sameFile[] = {
        {dir + QStringLiteral("/pic.png"), dir + QStringLiteral("/doc.vistrola")},
        {dir + QStringLiteral("/hop.png"), dir + QStringLiteral("/link/doc.vistrola")},
        {dir + QStringLiteral("/a.png"), dir + QStringLiteral("/a.png")},
        {dir, dir + QStringLiteral("/vistrola.png")},
        {dir + QStringLiteral("/link/./a.png"), dir + QStringLiteral("/a.png")},
    };
    for (const auto& [output, save] : sameFile) {
        EXPECT_TRUE(errorOf([&] {
                        readCommandOutput(parsed({"-o", output, "--save", save}), "vistrola", true);
                    }).startsWith(QStringLiteral("--save and --output name the same file")))
            << output.toStdString();
    }
    // Names that differ only in their extension are two files, and no error is expected.
    EXPECT_EQ(errorOf([&] {
                  readCommandOutput(parsed({"-o", dir + "/a.png", "--save", dir + "/a.vistrola"}), "vistrola",
                                    true);
              }),
              QString());
    // A bare screenshot reads no --save at all.
    EXPECT_EQ(errorOf([&] {
                  readCommandOutput(parsed({"-o", dir + "/a.png", "--save", dir + "/a.png"}), "shot", false);
              }),
              QString());
}

TEST(CommandOutput, ClampTheScaleGivenOrPreferred) {
    Preferences& preferences = Preferences::shared();
    const auto scaleOf = [](const QStringList& words) {
        return readCommandOutput(parsed(QStringList{"-o", "x.png"} + words), QStringLiteral("vistrola"), true)
            .scale;
    };
    // The preferences are shared, so a scale stored earlier has to go before the default of 2 can
    // be seen.
    preferences.remove(QStringLiteral("vistrola.export.scale"));
    EXPECT_EQ(scaleOf({}), 2);
    // The range is 1 to 4: 10 comes down to 4, 0.25 goes up to 1, and 1.5 stays as it is. A stored
    // preference is held to the same range, so 9 becomes 4 as well.
    EXPECT_EQ(scaleOf({"--scale", "10"}), 4);
    EXPECT_EQ(scaleOf({"-s", "0.25"}), 1);
    EXPECT_EQ(scaleOf({"-s", "1.5"}), 1.5);
    preferences.setValue(QStringLiteral("vistrola.export.scale"), 3);
    EXPECT_EQ(scaleOf({}), 3);
    preferences.setValue(QStringLiteral("vistrola.export.scale"), 9);
    EXPECT_EQ(scaleOf({}), 4);
    preferences.remove(QStringLiteral("vistrola.export.scale"));
    // Comparisons with NaN are false, so limiting the range cannot be relied on to catch it; it
    // has to be refused as a number.
    EXPECT_EQ(errorOf([&] {
                  scaleOf({"--scale", "nan"});
              }),
              QStringLiteral("--scale: “nan” is not a number."));
    EXPECT_EQ(errorOf([&] {
                  scaleOf({"--quality", "high"});
              }),
              QStringLiteral("--quality: “high” is not a number."));
}

TEST(CommandOutput, WriteNothingWhenThePictureCannotBeEncoded) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CommandOutput output;
    output.format = ExportFormat::jpeg;
    output.path = folder.filePath(QStringLiteral("out.jpg"));
    // The lambda runs at once and returns the kind of the error caught. If nothing is thrown it
    // returns usage, which differs from the kind expected below, so a missing error fails the test
    // too.
    const CLIError::Kind kind = [&] {
        try {
            writeCommandOutput(QImage(), output);
        } catch (const CLIError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("The canvas could not be encoded as JPEG."));
            EXPECT_EQ(error.exitStatus(), 1);
            return error.kind();
        }
        return CLIError::Kind::usage;
    }();
    EXPECT_EQ(kind, CLIError::Kind::encodeFailed);
    // A failed encoding must not leave even an empty file at the path.
    EXPECT_FALSE(QFile::exists(*output.path));
}

TEST(CommandOutput, PrintOutsideTextWithoutItsControlCharacters) {
    EXPECT_EQ(printableText(QStringLiteral("/tmp/shot 1.png")), QStringLiteral("/tmp/shot 1.png"));
    // Only the control character itself is replaced: the escape byte becomes \x1B, and the "[2J"
    // after it stays as harmless text. The newline, 0x0A, becomes \x0A, which keeps the result on
    // one line.
    EXPECT_EQ(printableText(QStringLiteral("a\x1b[2Jb\nc")), QStringLiteral("a\\x1B[2Jb\\x0Ac"));
    // U+202E turns the direction of the text after it, so the name would show in another order
    // than it is stored. It does not fit two hex digits and is written in the braced form.
    EXPECT_EQ(printableText(QStringLiteral("evil\u202Egnp.exe")), QStringLiteral("evil\\u{202E}gnp.exe"));
    EXPECT_EQ(printableText(QStringLiteral("Ünïcødé ✓")), QStringLiteral("Ünïcødé ✓"));
}

} // namespace
