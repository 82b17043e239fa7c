#include "Document/File/CanvasFile.h"
#include "support/FileBytes.h"
#include "support/ProgramUnderTest.h"
#include "support/SessionBus.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

namespace {

// The recovery file of the first copy running; `slot` 2 is a second copy's at the same time.
QString sessionPath(int slot = 1) {
    return qEnvironmentVariable("XDG_DATA_HOME") +
           (slot == 1 ? QStringLiteral("/Vistrola/Recovered Session.vistrola")
                      : QStringLiteral("/Vistrola/Recovered Session %1.vistrola").arg(slot));
}

std::optional<CanvasFile> readSession(int slot = 1) {
    QFile file(sessionPath(slot));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return CanvasFile::fromJsonData(file.readAll());
}

QString colouredPicture(const QTemporaryDir& folder, QColor color) {
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(color);
    const QString path = folder.filePath(color.name().mid(1) + QStringLiteral(".png"));
    return picture.save(path) ? path : QString();
}

// The keys that choose Start Fresh on the restore question: the focus goes from Restore, the
// default button, to Start Fresh, which the space bar presses.
QString startFreshKeys() {
    return QStringLiteral("Tab space");
}

// A window of that name other than `previous`, once `previous` has gone.
QString waitForNextWindow(ProgramUnderTest& program, const QString& name, const QString& previous) {
    QString next;
    becomesTrueWithin([&] {
        next = program.waitForWindow(name, 500);
        return !next.isEmpty() && next != previous;
    });
    return next == previous ? QString() : next;
}

} // namespace

TEST(SessionRestore, TwoCopiesRunningAtOnceEachKeepTheirWorkThroughAQuitOrAKill) {
    QTemporaryDir folder(testScratchFolder() + QStringLiteral("/copies-XXXXXX"));
    const QString blue = colouredPicture(folder, Qt::blue);
    const QString red = colouredPicture(folder, Qt::red);

    ProgramUnderTest first;
    ASSERT_TRUE(first.start({blue}));
    const QString firstWindow = first.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(firstWindow.isEmpty());
    ASSERT_TRUE(becomesTrueWithin([] { return readSession(1).has_value(); }))
        << "no autosave of the first copy";
    ProgramUnderTest second;
    ASSERT_TRUE(second.start({red}));
    ASSERT_FALSE(second.waitForWindow(QStringLiteral("vistrola.editor")).isEmpty());
    ASSERT_TRUE(becomesTrueWithin([] { return readSession(2).has_value(); }))
        << "no autosave of the second copy";
    const CanvasFile firstWork = *readSession(1);
    const CanvasFile secondWork = *readSession(2);
    ASSERT_EQ(firstWork.elements.size(), 1);
    ASSERT_EQ(secondWork.elements.size(), 1);
    EXPECT_NE(firstWork.elements, secondWork.elements);

    // A third start while both run offers neither's live work.
    ProgramUnderTest third;
    ASSERT_TRUE(third.start());
    const QString thirdWindow = third.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(thirdWindow.isEmpty());
    EXPECT_TRUE(third.waitForWindow(QStringLiteral("vistrola.restoreSession"), 3000).isEmpty());
    third.pressKeys(thirdWindow, QStringLiteral("ctrl+q"));
    EXPECT_EQ(third.waitForExit(), 0);

    // One quits (untitled work: asks nothing), the other dies: both canvases stay on disk.
    first.pressKeys(firstWindow, QStringLiteral("ctrl+q"));
    EXPECT_EQ(first.waitForExit(), 0);
    second.killHard();
    ASSERT_TRUE(readSession(1));
    ASSERT_TRUE(readSession(2));
    EXPECT_EQ(readSession(1)->elements, firstWork.elements);
    EXPECT_EQ(readSession(2)->elements, secondWork.elements);

    // The next start asks about each in turn, the work written last first: the work of the copy
    // that quit is set aside with Start Fresh, the killed copy's restored.
    ProgramUnderTest next;
    ASSERT_TRUE(next.start());
    const QString editor = next.waitForWindow(QStringLiteral("vistrola.editor"));
    const QString offer = next.waitForWindow(QStringLiteral("vistrola.restoreSession"));
    ASSERT_FALSE(offer.isEmpty()) << "the work of the copy that quit was not offered";
    next.pressKeys(offer, startFreshKeys());
    const QString secondOffer = waitForNextWindow(next, QStringLiteral("vistrola.restoreSession"), offer);
    ASSERT_FALSE(secondOffer.isEmpty()) << "the killed copy's work was not offered";
    next.pressKeys(secondOffer, QStringLiteral("Return"));
    ASSERT_TRUE(becomesTrueWithin([&] { return next.windowTitle(editor) == QStringLiteral("Vistrola*"); }));
    ASSERT_TRUE(becomesTrueWithin([] { return !QFile::exists(sessionPath(1)); }));
    EXPECT_EQ(readSession(2)->elements, secondWork.elements);
    next.killHard();
}

namespace {

TEST(SessionRestore, WorkLeftByAKilledProgramIsOfferedAndRestoredWhole) {
    QTemporaryDir folder(testScratchFolder() + QStringLiteral("/restore-XXXXXX"));
    QStringList pictures;
    for (const QColor color : {QColor(Qt::blue), QColor(Qt::red)}) {
        QImage picture(320, 200, QImage::Format_RGB32);
        picture.fill(color);
        pictures.append(folder.filePath(color.name().mid(1) + QStringLiteral(".png")));
        ASSERT_TRUE(picture.save(pictures.last()));
    }
    QFile::remove(sessionPath());

    // An edit, the autosave a moment later, then the process dies without any chance to save.
    ProgramUnderTest crashed;
    ASSERT_TRUE(crashed.start(pictures));
    ASSERT_FALSE(crashed.waitForWindow(QStringLiteral("vistrola.editor")).isEmpty());
    ASSERT_TRUE(becomesTrueWithin([] { return QFile::exists(sessionPath()); })) << "no autosave";
    const std::optional<CanvasFile> left = readSession();
    ASSERT_TRUE(left);
    ASSERT_EQ(left->elements.size(), 2);
    crashed.killHard();

    ProgramUnderTest relaunched;
    ASSERT_TRUE(relaunched.start());
    const QString prompt = relaunched.waitForWindow(QStringLiteral("vistrola.restoreSession"));
    ASSERT_FALSE(prompt.isEmpty()) << "no offer to restore";
    const QString editor = relaunched.waitForWindow(QStringLiteral("vistrola.editor"));
    relaunched.pressKeys(prompt, QStringLiteral("Return"));
    // Restored, the canvas carries unsaved changes again.
    ASSERT_TRUE(becomesTrueWithin([&] {
        return runXTool(QStringLiteral("xdotool"), {"getwindowname", editor}) == QStringLiteral("Vistrola*");
    }));
    // Quitting an untitled canvas with work asks nothing and puts the work back on disk.
    QFile::remove(sessionPath());
    EXPECT_EQ(relaunched.quitWithKeys(editor), 0);
    const std::optional<CanvasFile> kept = readSession();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->elements, left->elements);
}

} // namespace

namespace {

// The element ids each recovery file holds, by file name, for every copy's slot in the data folder.
std::map<QString, QSet<QUuid>> recoveredElementsByFile() {
    const QDir folder(QFileInfo(sessionPath()).path());
    static const QRegularExpression slotName(QStringLiteral("^Recovered Session( [0-9]+)?\\.vistrola$"));
    std::map<QString, QSet<QUuid>> held;
    for (const QString& name : folder.entryList({QStringLiteral("*.vistrola")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!slotName.match(name).hasMatch() || !file.open(QIODevice::ReadOnly)) {
            held[name] = {};
            continue;
        }
        try {
            for (const CanvasElement& element : CanvasFile::fromJsonData(file.readAll()).elements) {
                held[name].insert(element.id);
            }
        } catch (const std::exception&) {
            // Caught while it was being replaced: the next look reads it whole.
            held[name] = {};
        }
    }
    return held;
}

// How many elements each recovery file holds, smallest first.
QList<qsizetype> recoveredCounts() {
    QList<qsizetype> counts;
    for (const auto& [name, ids] : recoveredElementsByFile()) {
        counts.append(ids.size());
    }
    std::sort(counts.begin(), counts.end());
    return counts;
}

// An arrow drawn across the middle of the window, `row` arrows further down than the first.
void drawArrow(ProgramUnderTest& program, const QString& window, int row) {
    program.pressKeys(window, QStringLiteral("a"));
    const QSize size = program.windowSize(window);
    ASSERT_TRUE(size.isValid());
    const QPoint start(size.width() / 2 - 80, size.height() / 2 - 60 + row * 30);
    program.drag(window, start, start + QPoint(160, 20));
}

// Without a session bus a later start cannot hand its work to the running one: two processes.
void startWithoutSessionBus(ProgramUnderTest& program, const QStringList& arguments) {
    program.setEnvironmentValue(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), noSessionBusAddress());
    ASSERT_TRUE(program.start(arguments));
}

} // namespace

TEST(SessionRestore, TwoCopiesDrawnOnAtOnceAreEachRestoredWholeOnceAfterBothQuitOrBothDie) {
    QTemporaryDir folder(testScratchFolder() + QStringLiteral("/both-XXXXXX"));
    const QString blue = colouredPicture(folder, Qt::blue);
    const QString red = colouredPicture(folder, Qt::red);
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "both killed" : "both quit");
        QDir(QFileInfo(sessionPath()).path()).removeRecursively();

        // Drawn on in turn while both run: a picture and two arrows in one, a picture and an arrow
        // in the other.
        ProgramUnderTest copies[2];
        QString windows[2];
        startWithoutSessionBus(copies[0], {blue});
        windows[0] = copies[0].waitForWindow(QStringLiteral("vistrola.editor"));
        ASSERT_FALSE(windows[0].isEmpty());
        drawArrow(copies[0], windows[0], 0);
        startWithoutSessionBus(copies[1], {red});
        windows[1] = copies[1].waitForWindow(QStringLiteral("vistrola.editor"));
        ASSERT_FALSE(windows[1].isEmpty());
        drawArrow(copies[1], windows[1], 0);
        drawArrow(copies[0], windows[0], 1);
        ASSERT_TRUE(becomesTrueWithin([] {
            return recoveredCounts() == QList<qsizetype>{2, 3};
        })) << "each copy's work is not in a file of its own";
        const std::map<QString, QSet<QUuid>> before = recoveredElementsByFile();

        for (int i = 0; i < 2; ++i) {
            if (killed) {
                copies[i].killHard();
            } else {
                // Untitled work: the quit asks nothing.
                copies[i].pressKeys(windows[i], QStringLiteral("ctrl+q"));
                EXPECT_EQ(copies[i].waitForExit(), 0);
            }
        }
        ASSERT_EQ(recoveredElementsByFile(), before);

        // Two copies started together share the two sessions out: each offers one copy's work;
        // restored, it gets one more arrow and the program quits.
        ProgramUnderTest next[2];
        QString editors[2];
        for (ProgramUnderTest& copy : next) {
            startWithoutSessionBus(copy, {});
        }
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "first copy" : "second copy");
            editors[i] = next[i].waitForWindow(QStringLiteral("vistrola.editor"));
            const QString offer = next[i].waitForWindow(QStringLiteral("vistrola.restoreSession"));
            ASSERT_FALSE(offer.isEmpty()) << "nothing offered";
            ASSERT_TRUE(next[i].answerDialog(offer, QStringLiteral("Return")));
            ASSERT_TRUE(becomesTrueWithin(
                [&] { return next[i].windowTitle(editors[i]) == QStringLiteral("Vistrola*"); }));
        }
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "first copy" : "second copy");
            const QList<qsizetype> counts = recoveredCounts();
            drawArrow(next[i], editors[i], 2);
            ASSERT_TRUE(becomesTrueWithin([&] { return recoveredCounts() != counts; }));
            next[i].pressKeys(editors[i], QStringLiteral("ctrl+q"));
            EXPECT_EQ(next[i].waitForExit(), 0);
        }

        // Every element of both copies is in exactly one file, each with the one arrow added.
        const std::map<QString, QSet<QUuid>> after = recoveredElementsByFile();
        ASSERT_EQ(after.size(), 2u);
        for (const auto& [name, work] : before) {
            const auto holders = std::count_if(after.begin(), after.end(), [&work](const auto& file) {
                return file.second.contains(work) && file.second.size() == work.size() + 1;
            });
            EXPECT_EQ(holders, 1) << name.toStdString() << " was not restored exactly once";
        }
    }
}

TEST(SessionRestore, WorkReplacedByACaptureOntoANewCanvasIsOfferedAfterAQuit) {
    QTemporaryDir folder(testScratchFolder() + QStringLiteral("/replaced-XXXXXX"));
    const QString blue = colouredPicture(folder, Qt::blue);
    QDir(QFileInfo(sessionPath()).path()).removeRecursively();
    ProgramUnderTest program;
    startWithoutSessionBus(program, {blue});
    const QString editor = program.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(editor.isEmpty());
    drawArrow(program, editor, 0);
    ASSERT_TRUE(becomesTrueWithin([] { return recoveredCounts() == QList<qsizetype>{2}; })) << "no autosave";
    const QSet<QUuid> replaced = recoveredElementsByFile().begin()->second;

    // The screen capture key starts a new canvas with the shot; its autosave leaves the replaced
    // work where it is, and the quit asks nothing.
    runXTool(QStringLiteral("xdotool"), {"key", "ctrl+alt+shift+3"});
    ASSERT_TRUE(becomesTrueWithin([] {
        return recoveredCounts() == QList<qsizetype>{1, 2};
    })) << "the capture's canvas and the replaced work are not each in a file";
    const QString shown = program.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(shown.isEmpty());
    program.pressKeys(shown, QStringLiteral("ctrl+q"));
    EXPECT_EQ(program.waitForExit(), 0);
    const std::map<QString, QSet<QUuid>> left = recoveredElementsByFile();
    EXPECT_EQ(
        std::count_if(left.begin(), left.end(), [&](const auto& file) { return file.second == replaced; }),
        1);

    // The next start offers the capture's canvas first, open at the quit; set aside, the replaced
    // work, written before it, comes next and, restored, goes on in its file.
    ProgramUnderTest next;
    startWithoutSessionBus(next, {});
    const QString nextEditor = next.waitForWindow(QStringLiteral("vistrola.editor"));
    const QString first = next.waitForWindow(QStringLiteral("vistrola.restoreSession"));
    ASSERT_FALSE(first.isEmpty()) << "the capture's canvas was not offered";
    next.pressKeys(first, startFreshKeys());
    const QString offer = waitForNextWindow(next, QStringLiteral("vistrola.restoreSession"), first);
    ASSERT_FALSE(offer.isEmpty()) << "the replaced work was not offered";
    ASSERT_TRUE(next.answerDialog(offer, QStringLiteral("Return")));
    ASSERT_TRUE(
        becomesTrueWithin([&] { return next.windowTitle(nextEditor) == QStringLiteral("Vistrola*"); }));
    drawArrow(next, nextEditor, 2);
    ASSERT_TRUE(becomesTrueWithin([&] {
        const std::map<QString, QSet<QUuid>> files = recoveredElementsByFile();
        return std::any_of(files.begin(), files.end(), [&](const auto& file) {
            return file.second.contains(replaced) && file.second.size() == replaced.size() + 1;
        });
    })) << "what was restored is not the replaced work";
    next.killHard();
}

TEST(SessionRestore, WithNoRoomLeftForReplacedWorkACaptureGoesOntoItAndAQuitKeepsBoth) {
    QTemporaryDir folder(testScratchFolder() + QStringLiteral("/full-XXXXXX"));
    const QString blue = colouredPicture(folder, Qt::blue);
    QDir(QFileInfo(sessionPath()).path()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(sessionPath()).path()));
    // Earlier runs left replaced work in every other slot, written before this run's will be, so
    // this run's comes first at the next start.
    CanvasFile earlier;
    earlier.elements = {CanvasElement(QUuid::createUuid(),
                                      CanvasElementKind::ofText(QStringLiteral("earlier")), QPointF(10, 20),
                                      QSizeF(100, 40))};
    for (int slot = 2; slot <= 64; ++slot) {
        QFile file(sessionPath(slot));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(earlier.jsonData());
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }

    ProgramUnderTest program;
    startWithoutSessionBus(program, {blue});
    const QString editor = program.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(editor.isEmpty());
    drawArrow(program, editor, 0);
    ASSERT_TRUE(becomesTrueWithin([] { return readSession() && readSession()->elements.size() == 2; }))
        << "no autosave";
    const QSet<QUuid> work = recoveredElementsByFile()[QStringLiteral("Recovered Session.vistrola")];

    // The screen capture key: with no file free for the work, the shot joins it on its canvas.
    runXTool(QStringLiteral("xdotool"), {"key", "ctrl+alt+shift+3"});
    ASSERT_TRUE(becomesTrueWithin([&] {
        const std::map<QString, QSet<QUuid>> files = recoveredElementsByFile();
        const auto own = files.find(QStringLiteral("Recovered Session.vistrola"));
        return own != files.end() && own->second.size() == 3 && own->second.contains(work);
    })) << "the capture did not go onto the work";
    EXPECT_EQ(recoveredElementsByFile().size(), 64u);
    const QString shown = program.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(shown.isEmpty());
    program.pressKeys(shown, QStringLiteral("ctrl+q"));
    EXPECT_EQ(program.waitForExit(), 0);
    ASSERT_EQ(readSession()->elements.size(), 3);

    // The next start offers it; restored, the work and the shot go on together.
    ProgramUnderTest next;
    startWithoutSessionBus(next, {});
    const QString nextEditor = next.waitForWindow(QStringLiteral("vistrola.editor"));
    const QString offer = next.waitForWindow(QStringLiteral("vistrola.restoreSession"));
    ASSERT_FALSE(offer.isEmpty()) << "the work was not offered";
    ASSERT_TRUE(next.answerDialog(offer, QStringLiteral("Return")));
    ASSERT_TRUE(
        becomesTrueWithin([&] { return next.windowTitle(nextEditor) == QStringLiteral("Vistrola*"); }));
    drawArrow(next, nextEditor, 2);
    ASSERT_TRUE(becomesTrueWithin([&] {
        const std::map<QString, QSet<QUuid>> files = recoveredElementsByFile();
        return std::any_of(files.begin(), files.end(), [&](const auto& file) {
            return file.second.contains(work) && file.second.size() == 4;
        });
    })) << "what was restored is not the work with the shot";
    next.killHard();
}

TEST(SessionRestore, AnEditJustBeforeTheSessionEndsIsKept) {
    QTemporaryDir folder(testScratchFolder() + QStringLiteral("/stopped-XXXXXX"));
    const QString blue = colouredPicture(folder, Qt::blue);
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        QDir(QFileInfo(sessionPath()).path()).removeRecursively();
        ProgramUnderTest program;
        startWithoutSessionBus(program, {blue});
        const QString editor = program.waitForWindow(QStringLiteral("vistrola.editor"));
        ASSERT_FALSE(editor.isEmpty());
        ASSERT_TRUE(becomesTrueWithin([] { return recoveredCounts() == QList<qsizetype>{1}; }))
            << "no autosave";
        // An arrow, and the session ends well within the autosave's wait. Qt's reader thread may
        // hand over the button's release a moment after the signal, so a key sent after the drag
        // opens the settings window: once it shows, the program has taken in the whole drag.
        drawArrow(program, editor, 0);
        ASSERT_TRUE(becomesTrueWithin([&] {
            program.pressKeys(editor, QStringLiteral("ctrl+comma"));
            return !program.waitForWindow(QStringLiteral("vistrola.settings"), 3000).isEmpty();
        })) << "the settings window did not show";
        ::kill(static_cast<pid_t>(program.process().processId()), signal);
        EXPECT_EQ(program.waitForExit(), 0);
        EXPECT_EQ(recoveredCounts(), QList<qsizetype>{2}) << "the arrow was lost";
    }
}

namespace {

// A canvas of `pictures` pictures as a recovery file holds it, each picture of its own colour.
QByteArray sessionWithPictures(int pictures) {
    CanvasFile file;
    file.settings.size = QSizeF(1400, 900);
    for (int i = 0; i < pictures; ++i) {
        QImage picture(320, 200, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv((i * 70) % 360, 200, 220));
        file.elements.append(CanvasElement(QUuid::createUuid(), CanvasElementKind::ofImage(picture),
                                           QPointF(40 + i * 340, 60), QSizeF(320, 200)));
    }
    return file.jsonData();
}

// Leaves a recovery file in `slot` as an ended run does, written `secondsAgo`.
void leaveSession(int slot, const QByteArray& bytes, int secondsAgo) {
    QDir().mkpath(QFileInfo(sessionPath()).path());
    QFile file(sessionPath(slot));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                 QFileDevice::FileModificationTime));
}

// How many recovery files hold exactly these bytes.
qsizetype filesHolding(const QByteArray& bytes) {
    const QDir folder(QFileInfo(sessionPath()).path());
    const QStringList names = folder.entryList({QStringLiteral("Recovered Session*.vistrola")}, QDir::Files);
    return std::count_if(names.begin(), names.end(),
                         [&](const QString& name) { return fileBytes(folder.filePath(name)) == bytes; });
}

void sendSignal(ProgramUnderTest& program, int signal) {
    ASSERT_GT(program.process().processId(), 0) << "the program has ended";
    ::kill(static_cast<pid_t>(program.process().processId()), signal);
}

} // namespace

// Whatever ends the restore question but Start Fresh leaves the session as it was, for the next
// start to offer again: keys, signals, windows closed, the X server's connection gone.
TEST(SessionRestore, OnlyStartFreshSetsTheOfferedSessionAside) {
    const QByteArray left = sessionWithPictures(2);
    struct Way {
        const char* name;
        std::function<void(ProgramUnderTest&, const QString& editor, const QString& offer)> act;
        // The program ends; otherwise it goes on, and an arrow is drawn before it quits.
        bool ends;
    };
    const std::vector<Way> ways = {
        {"Escape", [](ProgramUnderTest& p, const QString&, const QString& o) { p.pressKeys(o, "Escape"); },
         false},
        // A close that comes just as the question is being shown on a busy machine can go
        // unnoticed, so it is asked again until the question goes, as a person clicks again.
        {"the question's window closed",
         [](ProgramUnderTest& p, const QString&, const QString& o) {
             becomesTrueWithin([&] {
                 p.closeWindow(o);
                 return !p.visibleWindows().contains(o);
             });
         },
         false},
        {"the editor window closed, then Escape",
         [](ProgramUnderTest& p, const QString& e, const QString& o) {
             p.closeWindow(e);
             p.pressKeys(o, "Escape");
         },
         false},
        {"Ctrl+Q", [](ProgramUnderTest& p, const QString&, const QString& o) { p.pressKeys(o, "ctrl+q"); },
         true},
        {"SIGTERM", [](ProgramUnderTest& p, const QString&, const QString&) { sendSignal(p, SIGTERM); },
         true},
        {"SIGHUP", [](ProgramUnderTest& p, const QString&, const QString&) { sendSignal(p, SIGHUP); }, true},
        {"SIGINT", [](ProgramUnderTest& p, const QString&, const QString&) { sendSignal(p, SIGINT); }, true},
        {"the window system gone",
         [](ProgramUnderTest&, const QString&, const QString& o) {
             runXTool(QStringLiteral("xdotool"), {"windowkill", o});
         },
         true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QDir(QFileInfo(sessionPath()).path()).removeRecursively();
        leaveSession(1, left, 60);
        ProgramUnderTest program;
        startWithoutSessionBus(program, {});
        const QString editor = program.waitForWindow(QStringLiteral("vistrola.editor"));
        const QString offer = program.waitForWindow(QStringLiteral("vistrola.restoreSession"));
        ASSERT_FALSE(offer.isEmpty()) << "nothing offered";
        way.act(program, editor, offer);
        if (way.ends) {
            ASSERT_TRUE(program.process().waitForFinished(120000)) << "the program did not end";
        } else {
            ASSERT_TRUE(becomesTrueWithin([&] { return !program.visibleWindows().contains(offer); }));
            EXPECT_EQ(program.process().state(), QProcess::Running);
            // Work of this run (a capture of the screen) goes beside the session, never over it.
            runXTool(QStringLiteral("xdotool"), {"key", "ctrl+alt+shift+3"});
            ASSERT_TRUE(becomesTrueWithin([] {
                return recoveredCounts() == QList<qsizetype>{1, 2};
            })) << "no autosave of the capture";
            EXPECT_EQ(program.quitWithKeys(program.waitForWindow(QStringLiteral("vistrola.editor"))), 0);
        }
        EXPECT_EQ(filesHolding(left), 1) << "the session is not kept as it was";
    }

    // Left for later, it is offered again.
    ProgramUnderTest next;
    startWithoutSessionBus(next, {});
    EXPECT_FALSE(next.waitForWindow(QStringLiteral("vistrola.restoreSession")).isEmpty());
    next.killHard();
}

TEST(SessionRestore, WithTwoSessionsWaitingStartFreshSetsOnlyTheFirstAside) {
    QDir(QFileInfo(sessionPath()).path()).removeRecursively();
    const QByteArray older = sessionWithPictures(1);
    const QByteArray newer = sessionWithPictures(3);
    leaveSession(1, older, 120);
    leaveSession(2, newer, 60);
    ProgramUnderTest program;
    startWithoutSessionBus(program, {});
    const QString offer = program.waitForWindow(QStringLiteral("vistrola.restoreSession"));
    ASSERT_FALSE(offer.isEmpty());
    program.pressKeys(offer, startFreshKeys());
    ASSERT_FALSE(waitForNextWindow(program, QStringLiteral("vistrola.restoreSession"), offer).isEmpty())
        << "the second session was not offered";
    sendSignal(program, SIGTERM);
    EXPECT_EQ(program.waitForExit(), 0);
    EXPECT_EQ(filesHolding(newer), 0) << "Start Fresh kept the first";
    EXPECT_EQ(filesHolding(older), 1) << "the second was not kept as it was";

    ProgramUnderTest next;
    startWithoutSessionBus(next, {});
    const QString editor = next.waitForWindow(QStringLiteral("vistrola.editor"));
    const QString again = next.waitForWindow(QStringLiteral("vistrola.restoreSession"));
    ASSERT_FALSE(again.isEmpty());
    ASSERT_TRUE(next.answerDialog(again, QStringLiteral("Return")));
    EXPECT_TRUE(becomesTrueWithin([&] { return next.windowTitle(editor) == QStringLiteral("Vistrola*"); }));
    next.killHard();
}

// Two copies started together share the waiting sessions out. Without a session bus both run, and
// each offers one the other is not offering: Start Fresh in both sets both aside. With one, the
// second copy hands its start over and ends, and the one left offers every waiting session in
// turn; should both run (the hand-over not answered yet), each offers one of them.
TEST(SessionRestore, TwoCopiesStartedTogetherLeaveNoSessionUnoffered) {
    for (const bool withBus : {false, true}) {
        SCOPED_TRACE(withBus ? "with a session bus" : "without a session bus");
        QDir(QFileInfo(sessionPath()).path()).removeRecursively();
        const QByteArray older = sessionWithPictures(1);
        const QByteArray newer = sessionWithPictures(2);
        leaveSession(1, older, 120);
        leaveSession(2, newer, 60);
        std::optional<PrivateSessionBus> sessionBus;
        if (withBus) {
            sessionBus.emplace();
            ASSERT_FALSE(sessionBus->address().isEmpty());
        }
        ProgramUnderTest copies[2];
        for (ProgramUnderTest& copy : copies) {
            if (withBus) {
                ASSERT_TRUE(copy.start());
            } else {
                startWithoutSessionBus(copy, {});
            }
        }
        // Each copy either shows the question or has handed its start over and ended.
        QString offers[2];
        const auto settled = [&](int i) {
            return !offers[i].isEmpty() || copies[i].process().state() == QProcess::NotRunning;
        };
        ASSERT_TRUE(becomesTrueWithin([&] {
            for (int i = 0; i < 2; ++i) {
                if (!settled(i)) {
                    offers[i] = copies[i].waitForWindow(QStringLiteral("vistrola.restoreSession"), 500);
                }
            }
            return settled(0) && settled(1);
        }));
        if (!offers[0].isEmpty() && !offers[1].isEmpty()) {
            for (int i = 0; i < 2; ++i) {
                copies[i].pressKeys(offers[i], startFreshKeys());
            }
            EXPECT_TRUE(becomesTrueWithin([&] {
                return filesHolding(older) == 0 && filesHolding(newer) == 0;
            })) << "both copies offered the same session";
        } else {
            ASSERT_TRUE(withBus) << "a copy without a session bus offered nothing";
            const int left = offers[0].isEmpty() ? 1 : 0;
            ASSERT_FALSE(offers[left].isEmpty()) << "neither copy offered anything";
            EXPECT_EQ(copies[1 - left].waitForExit(), 0);
            copies[left].pressKeys(offers[left], startFreshKeys());
            EXPECT_FALSE(
                waitForNextWindow(copies[left], QStringLiteral("vistrola.restoreSession"), offers[left])
                    .isEmpty())
                << "the other session was not offered";
        }
        for (ProgramUnderTest& copy : copies) {
            copy.killHard();
        }
    }
}

// Restore puts the session on the canvas from its pictures decoded in the background; a session
// that ends meanwhile keeps the recovery file whole.
TEST(SessionRestore, ASessionEndingWhileTheRestoredPicturesAreDecodedKeepsTheWork) {
    QDir(QFileInfo(sessionPath()).path()).removeRecursively();
    CanvasFile file;
    file.settings.size = QSizeF(4000, 1200);
    quint32 seed = 3;
    for (int i = 0; i < 6; ++i) {
        QImage picture(600, 400, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                picture.setPixel(x, y, (seed >> 8) | 0xff000000u);
            }
        }
        file.elements.append(CanvasElement(QUuid::createUuid(), CanvasElementKind::ofImage(picture),
                                           QPointF(40 + i * 620, 60), QSizeF(600, 400)));
    }
    const QByteArray left = file.jsonData();
    leaveSession(1, left, 60);
    ProgramUnderTest program;
    startWithoutSessionBus(program, {});
    const QString offer = program.waitForWindow(QStringLiteral("vistrola.restoreSession"));
    ASSERT_FALSE(offer.isEmpty());
    program.pressKeys(offer, QStringLiteral("Return"));
    sendSignal(program, SIGTERM);
    EXPECT_EQ(program.waitForExit(), 0);
    const std::optional<CanvasFile> kept = readSession(1);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->elements, CanvasFile::fromJsonData(left).elements);
}
