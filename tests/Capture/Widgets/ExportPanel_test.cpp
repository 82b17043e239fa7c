/*
 * Exercises export from the preferences through the panel to the written file, and copying the
 * canvas to the clipboard. The fixture sets the preferences first and then builds the commands
 * over the document, with recording callbacks and a fixed clock in place of the real services.
 * Tests act on the commands, the document or the panel's controls, then compare the recorded
 * paths, copies and alerts. Two further tests need no document and check the quality shown as a
 * percentage, in the label and as spoken text.
 */
#include "Capture/Widgets/ExportAccessory.h"
#include "Capture/Widgets/ExportCommands.h"
#include "Capture/Widgets/ExportPanel.h"
#include "Document/DocumentFixture.h"
#include "Platform/FakeClipboard.h"
#include "Rendering/CanvasRenderer.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>

namespace {

// Export… on a one-rectangle canvas, with the alerts and "Saved to" reports recorded.
class ExportPanelTest : public DocumentTest {
protected:
    void SetUp() override {
        // The base fixture goes first, because the rectangle and the commands below need its
        // document.
        DocumentTest::SetUp();
        CanvasDocument::setCanvasRenderer(documentCanvasRenderer());
        addRect();
        set("vistrola.export.baseName", QStringLiteral("Shot"));
        set("vistrola.export.folder", QStringLiteral("custom"));
        set("vistrola.export.customFolder", folder.path());
        set("vistrola.export.scale", 1);
        // The callbacks write into this fixture's members, so a test can tell a finished export
        // from a reported failure without any dialog.
        ExportCommands::Services services;
        services.clipboard = &clipboard;
        services.saved = [this](const QString& path) { saved.append(path); };
        services.copied = [this] { ++copies; };
        services.alert = [this](const QString& title, const QString& text) {
            alerts.append(title + ": " + text);
        };
        // A fixed time makes the suggested names predictable: 31 January 2025, 9:05:07 becomes
        // "2025-01-31 at 09.05.07".
        services.now = [] { return QDateTime(QDate(2025, 1, 31), QTime(9, 5, 7)); };
        commands = std::make_unique<ExportCommands>(*document, services);
    }
    void TearDown() override {
        // The commands were built on the base fixture's document, so they go before that fixture
        // is torn down.
        commands.reset();
        CanvasDocument::setCanvasRenderer({});
        DocumentTest::TearDown();
    }
    void set(const char* key, const QVariant& value) {
        Preferences::shared().setValue(QLatin1String(key), value);
    }
    // Chooses a format as a user would. presentExportPanel() has to have opened the panel, since
    // it is used here unchecked.
    void pick(ExportFormat format) {
        QComboBox* picker = commands->panel()->accessory().formatPicker();
        const int index = picker->findText(exportFormatTitle(format));
        ASSERT_GE(index, 0);
        picker->setCurrentIndex(index);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex(), so the
        // signal is sent by hand.
        Q_EMIT picker->activated(index);
    }

    QTemporaryDir folder;
    FakeClipboard clipboard;
    std::unique_ptr<ExportCommands> commands;
    QStringList saved;
    int copies = 0;
    QStringList alerts;
};

TEST_F(ExportPanelTest, ThePanelStartsFromThePreferencesAndOffersEveryFormatInOrder) {
    set("vistrola.export.format", QStringLiteral("jpeg"));
    set("vistrola.export.jpegQuality", 0.857);
    commands->presentExportPanel();
    ExportPanel* panel = commands->panel();
    ASSERT_TRUE(panel);
    // JPEG is suggested with the extension jpg, although the type list also accepts jpeg.
    EXPECT_EQ(panel->typedName(), QStringLiteral("Shot 2025-01-31 at 09.05.07.jpg"));
    EXPECT_EQ(panel->offeredTypes(),
              (QStringList{QStringLiteral("PNG (*.png)"), QStringLiteral("JPEG (*.jpg *.jpeg)"),
                           QStringLiteral("WebP (*.webp)"), QStringLiteral("PDF (*.pdf)")}));
    EXPECT_EQ(panel->accessory().percentLabel()->text(), QStringLiteral("85%"));
    EXPECT_FALSE(panel->accessory().qualitySlider()->isHidden());
    panel->close();
}

TEST_F(ExportPanelTest, PickingAFormatRewritesTheExtensionAndLeadsTheTypes) {
    commands->presentExportPanel();
    ExportPanel* panel = commands->panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->accessory().qualitySlider()->isHidden());
    pick(ExportFormat::webp);
    EXPECT_EQ(panel->typedName(), QStringLiteral("Shot 2025-01-31 at 09.05.07.webp"));
    EXPECT_EQ(panel->offeredTypes().first(), QStringLiteral("WebP (*.webp)"));
    EXPECT_FALSE(panel->accessory().qualitySlider()->isHidden());
    // With the name field emptied there is no name whose extension could be swapped, so the next
    // pick falls back to the base name alone, without the date.
    panel->setTypedName(QString());
    pick(ExportFormat::pdf);
    EXPECT_EQ(panel->typedName(), QStringLiteral("Shot.pdf"));
    EXPECT_TRUE(panel->accessory().qualitySlider()->isHidden());
    panel->close();
}

TEST_F(ExportPanelTest, TheChosenExtensionDecidesWhatIsWritten) {
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("chosen.pdf"));
    // The format argument says JPEG and the path says pdf; the %PDF header read back shows that
    // the path wins.
    commands->exportChosenFile(pdf, ExportFormat::jpeg, 0.5);
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("%PDF"));
    // tiff is not an offered format, so it is kept as part of the name and the extension of the
    // given format is added: shot.tiff.png.
    const QString typed = QDir(folder.path()).filePath(QStringLiteral("shot.tiff"));
    commands->exportChosenFile(typed, ExportFormat::png, 1);
    EXPECT_EQ(saved, (QStringList{pdf, typed + QStringLiteral(".png")}));
    EXPECT_TRUE(alerts.isEmpty());

    // The folder "missing" does not exist, so the write fails. That has to end in one alert, not
    // in a saved report.
    commands->exportChosenFile(QDir(folder.path()).filePath(QStringLiteral("missing/x.png")),
                               ExportFormat::png, 1);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().startsWith(QStringLiteral("Export failed: ")));
}

TEST_F(ExportPanelTest, AnEmptyCanvasOpensNoPanelAndWritesNothing) {
    document->setElements({});
    commands->presentExportPanel();
    EXPECT_FALSE(commands->panel());
    commands->quickExport();
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(ExportPanelTest, CopyCanvasSaysItCopiedOrWhyNot) {
    struct Case {
        QSizeF canvas;
        double scale;
        QString alert; // empty: copied
    };
    // 300 × 200 at scale 2 gives a 600 × 400 picture. 8000 × 8000 at scale 4 would be 32000 pixels
    // each way, which is refused.
    const Case cases[] = {
        {{300, 200}, 2, {}},
        {{8000, 8000},
         4,
         QStringLiteral("Couldn\u2019t copy the canvas: The picture would be 32000 \u00D7 32000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        CanvasSettings settings = document->settings();
        settings.size = c.canvas;
        document->setSettings(settings);
        set("vistrola.export.scale", c.scale);
        FakeClipboard shared;
        // The copy goes through the shared clipboard rather than the one in the services. It is a
        // local of this pass, so it is unset again before it goes out of scope.
        Clipboard::setShared(&shared);
        // The fixture's records last across the cases, so each pass starts them afresh.
        copies = 0;
        alerts.clear();
        document->copyCanvasImage();
        Clipboard::setShared(nullptr);
        if (c.alert.isEmpty()) {
            EXPECT_EQ(copies, 1);
            EXPECT_TRUE(alerts.isEmpty());
            EXPECT_EQ(shared.read().image.size(), (c.canvas * c.scale).toSize());
        } else {
            EXPECT_EQ(copies, 0);
            ASSERT_EQ(alerts.size(), 1);
            EXPECT_TRUE(alerts.first().startsWith(c.alert)) << alerts.first().toStdString();
            // A refused copy must leave what was on the clipboard alone.
            EXPECT_EQ(shared.writes(), 0);
        }
    }
}

TEST(ExportAccessoryPercent, CutsTowardZero) {
    EXPECT_EQ(ExportAccessory::percentText(0.857), QStringLiteral("85%"));
    EXPECT_EQ(ExportAccessory::percentText(0.999), QStringLiteral("99%"));
    // In doubles 0.29 × 100 comes out just below 29, so cutting the bare product would give 28%.
    // The expected 29% keeps the cut from losing a whole step to rounding.
    EXPECT_EQ(ExportAccessory::percentText(0.29), QStringLiteral("29%"));
    EXPECT_EQ(ExportAccessory::percentText(0.1), QStringLiteral("10%"));
    EXPECT_EQ(ExportAccessory::percentText(1.0), QStringLiteral("100%"));
}

// The quality slider is read out in words, the number the label beside it shows.
TEST(ExportAccessoryPercent, TheQualitySliderIsSpokenInWords) {
    ExportAccessory accessory(ExportFormat::jpeg, 0.857);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(accessory.qualitySlider());
    ASSERT_TRUE(spoken);
    EXPECT_EQ(accessory.percentLabel()->text(), QStringLiteral("85%"));
    EXPECT_EQ(spoken->text(QAccessible::Value), QStringLiteral("85 percent"));
    // The interface was fetched before the change, so it has to read the slider's current value
    // and not one remembered from then.
    accessory.qualitySlider()->setValue(29);
    EXPECT_EQ(spoken->text(QAccessible::Value), QStringLiteral("29 percent"));
}

} // namespace
