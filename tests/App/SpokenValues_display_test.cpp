#include "support/AccessibilityBus.h"
#include "support/SessionBus.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/prctl.h>

namespace {

const QString programName = QStringLiteral("spoken-controls");
// Debian's own interpreter: the libatspi bindings (python3-gi, gir1.2-atspi-2.0) are its modules.
const QString debianPython = QStringLiteral("/usr/bin/python3");
// The window starts within seconds on an idle machine; the bound is for one busy with builds.
constexpr int windowBoundMs = 120000;

// Runs the screen reader's side (libatspi) on the program with these arguments; its output, or
// none when it failed.
std::optional<QByteArray> runReader(const QStringList& arguments) {
    QProcess reader;
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader.start(
        debianPython,
        QStringList{QStringLiteral(VISTROLA_TEST_SOURCE_DIR "/support/accessible_tree.py"), programName} +
            arguments);
    if (!reader.waitForFinished(120000)) {
        reader.kill();
        reader.waitForFinished();
        return std::nullopt;
    }
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        return std::nullopt;
    }
    return reader.readAllStandardOutput();
}

// The program's objects as a screen reader reads them, one JSON object each (none while the
// program is not on the bus yet); none at all when the reader failed.
std::optional<QList<QJsonObject>> readOverTheBus() {
    const std::optional<QByteArray> output = runReader({});
    if (!output) {
        return std::nullopt;
    }
    QList<QJsonObject> objects;
    for (const QByteArray& line : output->split('\n')) {
        if (!line.isEmpty()) {
            objects.append(QJsonDocument::fromJson(line).object());
        }
    }
    return objects;
}

// The object of this name and role, or an empty one.
QJsonObject find(const QList<QJsonObject>& objects, const QString& name, const QString& role) {
    for (const QJsonObject& object : objects) {
        if (object.value(QStringLiteral("name")).toString() == name &&
            object.value(QStringLiteral("role")).toString() == role) {
            return object;
        }
    }
    return {};
}

struct Spoken {
    QString name;
    QString role;
    // What reaches the reader in words, since the bus carries a value only as a number.
    QString description;
    bool selected;
};

} // namespace

// A screen reader on the desktop's accessibility bus hears each value in words (a settings slider,
// an inspector slider, the style bar's stroke width), a recorder's key and a selected layer as it
// reads the control's description, beside the number of a slider's value; it can press a recorder.
TEST(SpokenValues, AScreenReaderHearsValuesInWordsOverTheAccessibilityBus) {
    PrivateSessionBus session;
    ASSERT_FALSE(session.address().isEmpty());
    AccessibilityBus accessibility;
    ASSERT_TRUE(accessibility.start()) << accessibility.errorText().toStdString();

    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    window.setProcessEnvironment(environment);
    window.setProcessChannelMode(QProcess::ForwardedChannels);
    window.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    window.start(QStringLiteral(VISTROLA_SPOKEN_CONTROLS_WINDOW), {});
    ASSERT_TRUE(window.waitForStarted(10000));

    const Spoken spoken[] = {
        {QStringLiteral("Padding"), QStringLiteral("slider"), QStringLiteral("56 pixels"), false},
        {QStringLiteral("Rebalance inset"), QStringLiteral("slider"), QStringLiteral("10 percent"), false},
        {QStringLiteral("Opacity"), QStringLiteral("slider"), QStringLiteral("100 percent"), false},
        {QStringLiteral("Stroke width"), QStringLiteral("slider"), QStringLiteral("6 pixels"), false},
        {QStringLiteral("Gap"), QStringLiteral("slider"), QStringLiteral("28 pixels"), false},
        {QStringLiteral("Angle"), QStringLiteral("slider"), QStringLiteral("12 degrees"), false},
        {QStringLiteral("Distortion"), QStringLiteral("slider"), QStringLiteral("85"), false},
        // The values shown beside the sliders, read in the same words.
        {QStringLiteral("56 pixels"), QStringLiteral("label"), QString(), false},
        {QStringLiteral("10 percent"), QStringLiteral("label"), QString(), false},
        {QStringLiteral("100 percent"), QStringLiteral("label"), QString(), false},
        {QStringLiteral("6 pixels"), QStringLiteral("label"), QString(), false},
        {QStringLiteral("28 pixels"), QStringLiteral("label"), QString(), false},
        {QStringLiteral("12 degrees"), QStringLiteral("label"), QString(), false},
        {QStringLiteral("85"), QStringLiteral("label"), QString(), false},
        {QStringLiteral("Shortcut for Capture area"), QStringLiteral("push button"),
         QStringLiteral("Ctrl+Alt+Shift+4. Click, then press the keys"), false},
        {QStringLiteral("Layer: Selected note"), QStringLiteral("list item"),
         QStringLiteral("Selected. Click to select, double-click to edit."), true},
        {QStringLiteral("Layer: Other note"), QStringLiteral("list item"),
         QStringLiteral("Click to select, double-click to edit."), false},
    };
    // The window is read once all of its controls are on the bus.
    QList<QJsonObject> objects;
    const auto allThere = [&] {
        for (const Spoken& control : spoken) {
            if (find(objects, control.name, control.role).isEmpty()) {
                return false;
            }
        }
        return true;
    };
    const QDeadlineTimer deadline(windowBoundMs);
    while (!allThere() && !deadline.hasExpired() && window.state() == QProcess::Running) {
        const std::optional<QList<QJsonObject>> read = readOverTheBus();
        ASSERT_TRUE(read) << "the reader failed (packages python3-gi, gir1.2-atspi-2.0)";
        objects = *read;
    }
    ASSERT_TRUE(allThere()) << "the window's controls never showed on the accessibility bus";

    for (const Spoken& control : spoken) {
        SCOPED_TRACE(control.name.toStdString());
        const QJsonObject object = find(objects, control.name, control.role);
        EXPECT_EQ(object.value(QStringLiteral("description")).toString().toStdString(),
                  control.description.toStdString());
        const QJsonArray states = object.value(QStringLiteral("states")).toArray();
        EXPECT_EQ(states.contains(QStringLiteral("selected")), control.selected);
        if (control.role == QStringLiteral("slider")) {
            // The value interface still gives the number.
            EXPECT_TRUE(object.value(QStringLiteral("value")).isDouble());
        }
    }
    // Nothing the reader meets says a value the short way the screen shows it ("14px", "0°", "10%").
    const QRegularExpression symbolic(QStringLiteral("\\d\\s*(px|\u00B0|%)"));
    for (const QJsonObject& object : objects) {
        for (const char* text : {"name", "description", "text"}) {
            EXPECT_FALSE(object.value(QLatin1String(text)).toString().contains(symbolic))
                << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
        }
    }
    // The Background popover's sliders give the number they show over the range they stand for,
    // not their track's positions.
    const struct {
        QString name;
        double value, minimum, maximum;
    } bounds[] = {{QStringLiteral("Angle"), 12, 0, 180}, {QStringLiteral("Distortion"), 85, 0, 100}};
    for (const auto& slider : bounds) {
        SCOPED_TRACE(slider.name.toStdString());
        const QJsonObject object = find(objects, slider.name, QStringLiteral("slider"));
        EXPECT_DOUBLE_EQ(object.value(QStringLiteral("value")).toDouble(), slider.value);
        EXPECT_DOUBLE_EQ(object.value(QStringLiteral("minimum")).toDouble(), slider.minimum);
        EXPECT_DOUBLE_EQ(object.value(QStringLiteral("maximum")).toDouble(), slider.maximum);
    }

    // A screen reader's user moves a slider; the slider announces its new description, and it
    // holds the new words, not the old ones.
    const struct {
        QString name;
        double number;
        QString description;
    } moves[] = {
        {QStringLiteral("Padding"), 120, QStringLiteral("120 pixels")},
        {QStringLiteral("Opacity"), 0.5, QStringLiteral("50 percent")},
        {QStringLiteral("Stroke width"), 1, QStringLiteral("1 pixel")},
        {QStringLiteral("Gap"), 40, QStringLiteral("40 pixels")},
        {QStringLiteral("Angle"), 45, QStringLiteral("45 degrees")},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name.toStdString());
        const std::optional<QByteArray> heard = runReader({move.name, QString::number(move.number)});
        ASSERT_TRUE(heard) << "the reader could not move the slider or heard no announcement";
        EXPECT_EQ(
            QJsonDocument::fromJson(*heard).object().value(QStringLiteral("heard")).toString().toStdString(),
            move.description.toStdString());
    }
    // The values beside the sliders moved with them, and the angle slider gives its new number.
    const std::optional<QList<QJsonObject>> moved = readOverTheBus();
    ASSERT_TRUE(moved);
    for (const QString& label :
         {QStringLiteral("120 pixels"), QStringLiteral("50 percent"), QStringLiteral("1 pixel"),
          QStringLiteral("40 pixels"), QStringLiteral("45 degrees")}) {
        EXPECT_FALSE(find(*moved, label, QStringLiteral("label")).isEmpty()) << label.toStdString();
    }
    EXPECT_DOUBLE_EQ(find(*moved, QStringLiteral("Angle"), QStringLiteral("slider"))
                         .value(QStringLiteral("value"))
                         .toDouble(),
                     45);

    // The recorder's key button offers a press action, and pressing it starts a recording, as a
    // click does: the reader hears the new prompt.
    const QJsonObject recorder =
        find(objects, QStringLiteral("Shortcut for Capture area"), QStringLiteral("push button"));
    const QJsonArray actions = recorder.value(QStringLiteral("actions")).toArray();
    EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [](const QJsonValue& action) {
        return action.toString().compare(QStringLiteral("press"), Qt::CaseInsensitive) == 0;
    })) << QJsonDocument(actions).toJson().toStdString();
    const std::optional<QByteArray> pressed = runReader(
        {QStringLiteral("Shortcut for Capture area"), QStringLiteral("--do"), QStringLiteral("press")});
    ASSERT_TRUE(pressed) << "the reader could not press the recorder or heard no announcement";
    EXPECT_TRUE(QJsonDocument::fromJson(*pressed)
                    .object()
                    .value(QStringLiteral("heard"))
                    .toString()
                    .startsWith(QStringLiteral("Press keys. ")))
        << pressed->toStdString();

    window.kill();
    window.waitForFinished();
    accessibility.stop();
    EXPECT_FALSE(accessibility.isReachable()) << "the accessibility bus outlived the test";
}
