#include "Document/Element/StyleVocabulary.h"
#include "Document/File/CanvasFile.h"
#include "Document/File/HexColor.h"
#include "support/ProgramUnderTest.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString recoveredSessionPath() {
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Vistrola/Recovered Session.vistrola");
}

// The colours of the arrows in the session the program keeps a moment after each edit.
QStringList sessionArrowColours() {
    QFile file(recoveredSessionPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList colours;
    try {
        for (const CanvasElement& element : CanvasFile::fromJsonData(file.readAll()).elements) {
            if (element.isKind(CanvasElementKind::Type::arrow)) {
                colours.append(hexString(element.color));
            }
        }
    } catch (const std::exception&) {
        // Caught while it was being replaced: the next look reads it whole.
    }
    return colours;
}

// Drags across the middle of the window, where the picture sits, as a person draws with a tool.
void dragAcrossTheMiddle(ProgramUnderTest& program, const QString& window) {
    const QSize size = program.windowSize(window);
    ASSERT_TRUE(size.isValid());
    const QPoint middle(size.width() / 2, size.height() / 2);
    program.drag(window, middle - QPoint(80, 40), middle + QPoint(80, 40));
}

TEST(ToolStyleRestart, EachToolStartsTheNextRunWithTheStyleItWasLastUsedWith) {
    QTemporaryDir folder(testScratchFolder() + QStringLiteral("/toolrestart-XXXXXX"));
    QImage picture(480, 300, QImage::Format_RGB32);
    picture.fill(QColor(90, 90, 90));
    const QString picturePath = folder.filePath(QStringLiteral("grey.png"));
    ASSERT_TRUE(picture.save(picturePath));
    const QString yellow = hexString(annotationPalette().at(2));
    ASSERT_NE(hexString(annotationPalette().first()), yellow);

    // The highlighter starts yellow; the arrow, chosen next for the first time, carries that on.
    // The program quits with the arrow in hand.
    ProgramUnderTest first;
    ASSERT_TRUE(first.start({picturePath}));
    const QString firstWindow = first.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(firstWindow.isEmpty());
    first.pressKeys(firstWindow, QStringLiteral("m"));
    first.pressKeys(firstWindow, QStringLiteral("a"));
    first.pressKeys(firstWindow, QStringLiteral("ctrl+q"));
    ASSERT_EQ(first.waitForExit(), 0);
    QFile::remove(recoveredSessionPath());

    // A new run starts with the select tool and the style of a new canvas; the arrow tool brings
    // back the yellow it was last used with.
    ProgramUnderTest next;
    ASSERT_TRUE(next.start({picturePath}));
    const QString window = next.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(window.isEmpty());
    next.pressKeys(window, QStringLiteral("a"));
    dragAcrossTheMiddle(next, window);
    becomesTrueWithin([] { return !sessionArrowColours().isEmpty(); });
    EXPECT_EQ(sessionArrowColours(), QStringList{yellow});
    next.pressKeys(window, QStringLiteral("ctrl+q"));
    EXPECT_EQ(next.waitForExit(), 0);
}

} // namespace
