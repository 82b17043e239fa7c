#include "Document/Document/CanvasDocument.h"
#include "Document/File/CanvasFile.h"
#include "support/ProgramUnderTest.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"
#include "support/WindowWords.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The program as a person meets it when files are not what they seem: a pipe or a link where the
// recovery file or a picture should be, and saves that cannot be carried out.
namespace {

// How long the test waits for the window to paint once it is on screen, and for the program to end
// once Ctrl+Q is pressed: a reader stuck on a pipe keeps either from ever happening, so the bound
// only ends a test that fails, and a busy machine gets a wide one.
constexpr int answerWithinMs = 60000;

QString ownRecoveryFile() {
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Vistrola/Recovered Session.vistrola");
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray canvasWithPictures(int count) {
    CanvasDocument document;
    for (int i = 0; i < count; ++i) {
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 50, 200, 200));
        document.addImage(picture);
    }
    return document.canvasFile().jsonData();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

unsigned long long inodeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

QString titleOf(const QString& window) {
    return runXTool(QStringLiteral("xdotool"), {"getwindowname", window});
}

// A window that has painted shows more than the one colour of a window that has not.
bool looksPainted(const QString& window) {
    const QImage shot = shotOfWindow(window);
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 7) {
        for (int x = 0; x < shot.width(); x += 7) {
            colours.insert(shot.pixel(x, y));
        }
    }
    return colours.size() > 3;
}

} // namespace

TEST(FileSafety, APipeAsTheRecoveryFileOrAsAPictureHoldsNothingUp) {
    QDir().mkpath(QFileInfo(ownRecoveryFile()).path());
    QFile::remove(ownRecoveryFile());
    ASSERT_EQ(::mkfifo(QFile::encodeName(ownRecoveryFile()).constData(), 0600), 0);
    ProgramUnderTest program;
    ASSERT_TRUE(program.start());
    const QString window = program.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(window.isEmpty());
    // On screen, the window paints and answers: Ctrl+Q goes through at once, and the pipe was set
    // aside, not read.
    EXPECT_TRUE(becomesTrueWithin([&] { return looksPainted(window); }, answerWithinMs))
        << "the window never paints";
    QElapsedTimer quitting;
    quitting.start();
    program.pressKeys(window, QStringLiteral("ctrl+q"));
    EXPECT_EQ(program.waitForExit(), 0);
    EXPECT_LT(quitting.elapsed(), answerWithinMs) << "the window does not answer";
    EXPECT_FALSE(QFileInfo::exists(ownRecoveryFile()));

    // A pipe named as a picture is refused with the reason, and Ctrl+Q still ends the program.
    QTemporaryDir folder(testScratchFolder() + QStringLiteral("/pipe-XXXXXX"));
    const QString pipe = folder.filePath(QStringLiteral("fifo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ProgramUnderTest opener;
    ASSERT_TRUE(opener.start({pipe}));
    const QString openerWindow = opener.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(openerWindow.isEmpty());
    EXPECT_TRUE(windowShowsWordsAtSomePoint(openerWindow, QStringLiteral("pipe")))
        << "no refusal naming the reason";
    EXPECT_EQ(opener.windowTitle(openerWindow), QStringLiteral("Vistrola"));
    quitting.restart();
    opener.pressKeys(openerWindow, QStringLiteral("ctrl+q"));
    EXPECT_EQ(opener.waitForExit(), 0);
    EXPECT_LT(quitting.elapsed(), answerWithinMs) << "quitting waits on a reader of the pipe";
}

TEST(FileSafety, ARecoveryFileLinkedToACanvasElsewhereIsReplacedNotWrittenThrough) {
    QTemporaryDir folder(testScratchFolder() + QStringLiteral("/link-XXXXXX"));
    const QString elsewhere = folder.filePath(QStringLiteral("Plan.vistrola"));
    const QByteArray plan = canvasWithPictures(2);
    writeFile(elsewhere, plan);
    const unsigned long long planInode = inodeOf(elsewhere);
    QDir().mkpath(QFileInfo(ownRecoveryFile()).path());
    QFile::remove(ownRecoveryFile());
    ASSERT_TRUE(QFile::link(elsewhere, ownRecoveryFile()));

    ProgramUnderTest program;
    ASSERT_TRUE(program.start());
    const QString editor = program.waitForWindow(QStringLiteral("vistrola.editor"));
    const QString offer = program.waitForWindow(QStringLiteral("vistrola.restoreSession"));
    ASSERT_FALSE(offer.isEmpty());
    ASSERT_TRUE(program.answerDialog(offer, QStringLiteral("Return")));
    ASSERT_TRUE(becomesTrueWithin([&] { return titleOf(editor) == QStringLiteral("Vistrola*"); }));
    // Untitled work: Ctrl+Q puts it into the recovery file and quits.
    EXPECT_EQ(program.quitWithKeys(editor), 0);

    EXPECT_FALSE(QFileInfo(ownRecoveryFile()).isSymLink());
    EXPECT_EQ(CanvasFile::fromJsonData(bytesOf(ownRecoveryFile())).elements.size(), 2);
    EXPECT_EQ(bytesOf(elsewhere), plan);
    EXPECT_EQ(inodeOf(elsewhere), planInode) << "the linked canvas was replaced";
}

namespace {

// A folder of its own for a program run as another user than root, who could write anywhere.
class UserFolder {
public:
    UserFolder() {
        const uid_t user = ::geteuid() == 0 ? 65534 : ::geteuid();
        const gid_t group = ::geteuid() == 0 ? 65534 : ::getegid();
        for (const char* name : {"home", "config", "data", "cache", "runtime", "documents"}) {
            const QString path = m_root.filePath(QString::fromLatin1(name));
            QDir().mkpath(path);
            EXPECT_EQ(::chown(QFile::encodeName(path).constData(), user, group), 0);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        EXPECT_EQ(::chown(QFile::encodeName(m_root.path()).constData(), user, group), 0);
        QFile::setPermissions(m_root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                 QFile::ExeGroup | QFile::ExeOther);
        m_user = user;
        m_group = group;
        // The build folder may lie where that user cannot go: the program is run from here.
        m_program = QStringLiteral(VISTROLA_BINARY);
        if (::geteuid() == 0) {
            m_program = m_root.filePath(QStringLiteral("vistrola"));
            // A hard link where the file system allows it, else a copy.
            if (::link(VISTROLA_BINARY, QFile::encodeName(m_program).constData()) != 0) {
                EXPECT_TRUE(QFile::copy(QStringLiteral(VISTROLA_BINARY), m_program));
            }
        }
    }
    QString path(const QString& name) const { return m_root.filePath(name); }

    // Starts the program as this folder's user, with its own home and XDG folders, limited to files
    // of at most `maxFileBytes` (a full disk) when given.
    bool start(ProgramUnderTest& program, const QStringList& arguments,
               std::optional<rlim_t> maxFileBytes = {}) {
        program.setEnvironmentValue(QStringLiteral("HOME"), path(QStringLiteral("home")));
        program.setEnvironmentValue(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        program.setEnvironmentValue(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        program.setEnvironmentValue(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
        program.setEnvironmentValue(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
        const uid_t user = m_user;
        const gid_t group = m_group;
        program.setChildSetup([user, group, maxFileBytes] {
            if (maxFileBytes) {
                // The signal stays at its default, as a shell leaves it: the program must not die of it.
                std::signal(SIGXFSZ, SIG_DFL);
                rlimit limit{*maxFileBytes, *maxFileBytes};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (::geteuid() == 0) {
                ::setgroups(0, nullptr);
                (void)!::setgid(group);
                (void)!::setuid(user);
            }
        });
        program.setProgram(m_program);
        return program.start(arguments);
    }
    void chownToUser(const QString& file) const {
        EXPECT_EQ(::chown(QFile::encodeName(file).constData(), m_user, m_group), 0);
    }

private:
    QTemporaryDir m_root{QDir::tempPath() + QStringLiteral("/vistrola-user-XXXXXX")};
    uid_t m_user = 0;
    gid_t m_group = 0;
    QString m_program;
};

// Starts the program on the saved canvas `file` ("plan") as `user` and nudges everything, so the
// canvas differs from the file; `editor` is then the editor's window.
void openAndChangePlan(ProgramUnderTest& program, UserFolder& user, const QString& file,
                       std::optional<rlim_t> maxFileBytes, QString& editor) {
    ASSERT_TRUE(user.start(program, {file}, maxFileBytes));
    editor = program.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(editor.isEmpty());
    ASSERT_TRUE(becomesTrueWithin([&] { return titleOf(editor) == QStringLiteral("plan \u2014 Vistrola"); }))
        << titleOf(editor).toStdString();
    program.pressKeys(editor, QStringLiteral("ctrl+a"));
    program.pressKeys(editor, QStringLiteral("Right"));
    ASSERT_TRUE(becomesTrueWithin([&] { return titleOf(editor) == QStringLiteral("plan* \u2014 Vistrola"); }))
        << titleOf(editor).toStdString();
}
} // namespace

TEST(FileSafety, ASaveThatCannotBeDoneLeavesTheFileAndTheModifiedMark) {
    struct Case {
        const char* name;
        std::optional<rlim_t> maxFileBytes;
        // Done once the canvas is modified, before Ctrl+S.
        std::function<void(const UserFolder&, const QString& file)> before;
        // What the file holds afterwards, when not what was saved.
        std::optional<QByteArray> onDisk;
    };
    const QByteArray theirs = canvasWithPictures(3);
    const std::vector<Case> cases = {
        {"read-only folder",
         {},
         [](const UserFolder& user, const QString&) {
             QFile::setPermissions(user.path(QStringLiteral("documents")),
                                   QFile::ReadOwner | QFile::ExeOwner);
         },
         {}},
        {"full disk", rlim_t(200), [](const UserFolder&, const QString&) {}, {}},
        {"replaced by another program",
         {},
         [&theirs](const UserFolder& user, const QString& file) {
             const QString beside = file + QStringLiteral(".new");
             writeFile(beside, theirs);
             user.chownToUser(beside);
             ASSERT_EQ(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(file).constData()),
                       0);
         },
         theirs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserFolder user;
        const QString file = user.path(QStringLiteral("documents/plan.vistrola"));
        const QByteArray saved = canvasWithPictures(1);
        writeFile(file, saved);
        user.chownToUser(file);

        ProgramUnderTest program;
        QString editor;
        ASSERT_NO_FATAL_FAILURE(openAndChangePlan(program, user, file, c.maxFileBytes, editor));
        c.before(user, file);

        program.pressKeys(editor, QStringLiteral("ctrl+s"));
        const QString alert = program.waitForWindow(QStringLiteral("vistrola.alert"));
        EXPECT_FALSE(alert.isEmpty()) << "no message";
        if (!alert.isEmpty()) {
            program.pressKeys(alert, QStringLiteral("Return"));
        }
        EXPECT_EQ(bytesOf(file), c.onDisk.value_or(saved));
        EXPECT_TRUE(becomesTrueWithin([&] {
            return titleOf(editor) == QStringLiteral("plan* \u2014 Vistrola");
        })) << titleOf(editor).toStdString();
        QFile::setPermissions(user.path(QStringLiteral("documents")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        program.killHard();
    }
}

namespace {

// Clicks the middle of `words` where the window shows them, as a person reads and clicks; false
// when the window does not show them.
bool clickWords(const QString& window, const QString& words) {
    for (const RecognizedText& line : linesInWindow(window)) {
        const qsizetype at = line.string.toLower().indexOf(words);
        const std::optional<QRectF> box = at < 0 ? std::nullopt : line.boxForRange(at, words.size());
        if (box) {
            const QSize size = shotOfWindow(window).size();
            runXTool(QStringLiteral("xdotool"),
                     {"mousemove", "--window", window,
                      QString::number(qRound(box->center().x() * size.width())),
                      QString::number(qRound(box->center().y() * size.height())), "click", "1"});
            return true;
        }
    }
    return false;
}

// Chooses File > Revert to Saved with the mouse.
void chooseRevert(ProgramUnderTest& program, const QString& editor) {
    const QStringList before = program.visibleWindows();
    // A window shows before it is painted, on a busy machine for a while: read it until it says
    // the words.
    ASSERT_TRUE(becomesTrueWithin([&] { return clickWords(editor, QStringLiteral("file")); }))
        << "no File menu";
    QString menu;
    ASSERT_TRUE(becomesTrueWithin([&] {
        const QStringList now = program.visibleWindows();
        const auto opened = std::find_if(
            now.begin(), now.end(), [&before](const QString& window) { return !before.contains(window); });
        menu = opened == now.end() ? QString() : *opened;
        return !menu.isEmpty();
    })) << "the File menu did not open";
    ASSERT_TRUE(becomesTrueWithin([&] { return clickWords(menu, QStringLiteral("revert")); }))
        << wordsInWindow(menu).toStdString();
}

// Saves under another name through the save panel, typing the whole path.
void saveAs(ProgramUnderTest& program, const QString& editor, const QString& path) {
    program.pressKeys(editor, QStringLiteral("ctrl+shift+s"));
    const QString panel = program.waitForWindow(QStringLiteral("vistrola.saveAs"));
    ASSERT_FALSE(panel.isEmpty());
    program.pressKeys(panel, QStringLiteral("ctrl+a"));
    runXTool(QStringLiteral("xdotool"), {"type", "--delay", "30", path});
    // A completion list that took the first Return lets the second one through.
    for (int tries = 0; tries < 3 && program.visibleWindows().contains(panel); ++tries) {
        program.pressKeys(panel, QStringLiteral("Return"));
        becomesTrueWithin([&] { return !program.visibleWindows().contains(panel); }, 3000);
    }
}

} // namespace

TEST(FileSafety, ASaveAsOrRevertThatCannotBeDoneLeavesTheFilesAndTheModifiedMarkAndSaysWhy) {
    struct Case {
        const char* name;
        std::optional<rlim_t> maxFileBytes;
        // Done once the canvas is modified: the other program, then the user's command.
        std::function<void(const UserFolder&, const QString& file)> before;
        std::function<void(ProgramUnderTest&, const QString& editor, const UserFolder&)> command;
        // A word of the reason the message gives.
        QString reason;
        // What the file holds afterwards, when not what was saved; empty when it is gone.
        std::optional<QByteArray> onDisk;
        // What the user does next, and the title the window then shows.
        std::function<void(ProgramUnderTest&, const QString& editor)> next;
        QString titleAfterNext;
    };
    const QByteArray theirs = canvasWithPictures(3);
    const auto nothing = [](const UserFolder&, const QString&) {};
    const std::vector<Case> cases = {
        {"save as into a read-only folder",
         {},
         [](const UserFolder& user, const QString&) {
             const QString locked = user.path(QStringLiteral("documents/locked"));
             ASSERT_TRUE(QDir().mkpath(locked));
             user.chownToUser(locked);
             QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
         },
         [](ProgramUnderTest& program, const QString& editor, const UserFolder& user) {
             saveAs(program, editor, user.path(QStringLiteral("documents/locked/copy.vistrola")));
         },
         QStringLiteral("permission"),
         {},
         {},
         {}},
        {"save as onto a full disk",
         rlim_t(200),
         nothing,
         [](ProgramUnderTest& program, const QString& editor, const UserFolder& user) {
             saveAs(program, editor, user.path(QStringLiteral("documents/copy.vistrola")));
         },
         QStringLiteral("too large"),
         {},
         {},
         {}},
        {"revert of a file deleted meanwhile, then a save",
         {},
         [](const UserFolder&, const QString& file) { ASSERT_TRUE(QFile::remove(file)); },
         [](ProgramUnderTest& program, const QString& editor, const UserFolder&) {
             chooseRevert(program, editor);
             const QString question = program.waitForWindow(QStringLiteral("vistrola.revert"));
             ASSERT_FALSE(question.isEmpty());
             program.pressKeys(question, QStringLiteral("Return"));
         },
         QStringLiteral("exist"),
         QByteArray(),
         // Saving writes the file again.
         [](ProgramUnderTest& program, const QString& editor) {
             program.pressKeys(editor, QStringLiteral("ctrl+s"));
         },
         QStringLiteral("plan \u2014 Vistrola")},
        {"save of a file replaced meanwhile, then a revert",
         {},
         [&theirs](const UserFolder& user, const QString& file) {
             const QString beside = file + QStringLiteral(".new");
             writeFile(beside, theirs);
             user.chownToUser(beside);
             ASSERT_EQ(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(file).constData()),
                       0);
         },
         [](ProgramUnderTest& program, const QString& editor, const UserFolder&) {
             program.pressKeys(editor, QStringLiteral("ctrl+s"));
         },
         QStringLiteral("another program"),
         theirs,
         // Revert takes the other program's version.
         [](ProgramUnderTest& program, const QString& editor) {
             chooseRevert(program, editor);
             const QString question = program.waitForWindow(QStringLiteral("vistrola.revert"));
             ASSERT_FALSE(question.isEmpty());
             program.pressKeys(question, QStringLiteral("Return"));
         },
         QStringLiteral("plan \u2014 Vistrola")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserFolder user;
        const QString file = user.path(QStringLiteral("documents/plan.vistrola"));
        const QByteArray saved = canvasWithPictures(1);
        writeFile(file, saved);
        user.chownToUser(file);

        ProgramUnderTest program;
        QString editor;
        ASSERT_NO_FATAL_FAILURE(openAndChangePlan(program, user, file, c.maxFileBytes, editor));
        c.before(user, file);
        const QStringList filesBefore = QDir(user.path(QStringLiteral("documents"))).entryList(QDir::Files);

        c.command(program, editor, user);
        const QString alert = program.waitForWindow(QStringLiteral("vistrola.alert"));
        ASSERT_FALSE(alert.isEmpty()) << "no message";
        // Mapped before it is painted: read until it says why, or for as long as a window may take.
        EXPECT_TRUE(becomesTrueWithin([&] { return wordsInWindow(alert).contains(c.reason); }))
            << wordsInWindow(alert).toStdString();
        program.pressKeys(alert, QStringLiteral("Return"));
        EXPECT_EQ(bytesOf(file), c.onDisk.value_or(saved));
        EXPECT_EQ(QDir(user.path(QStringLiteral("documents"))).entryList(QDir::Files), filesBefore)
            << "a file was left behind";
        EXPECT_TRUE(becomesTrueWithin([&] {
            return titleOf(editor) == QStringLiteral("plan* \u2014 Vistrola");
        })) << titleOf(editor).toStdString();
        if (c.next) {
            c.next(program, editor);
            EXPECT_TRUE(becomesTrueWithin([&] { return titleOf(editor) == c.titleAfterNext; }))
                << titleOf(editor).toStdString();
        }
        program.killHard();
    }
}

namespace {

// Starts the program as `user` on a screenshot, with the config folder read-only; `editor` is then
// the editor's window, showing the picture.
void startWithReadOnlyConfig(ProgramUnderTest& program, UserFolder& user, QString& editor) {
    const QString config = user.path(QStringLiteral("config/Vistrola"));
    ASSERT_TRUE(QDir().mkpath(config));
    user.chownToUser(config);
    QFile::setPermissions(config, QFile::ReadOwner | QFile::ExeOwner);
    const QString shot = user.path(QStringLiteral("documents/shot.png"));
    QImage picture(640, 400, QImage::Format_RGB32);
    picture.fill(QColor(70, 110, 160));
    ASSERT_TRUE(picture.save(shot));
    user.chownToUser(shot);
    ASSERT_TRUE(user.start(program, {shot}));
    editor = program.waitForWindow(QStringLiteral("vistrola.editor"));
    ASSERT_FALSE(editor.isEmpty());
    ASSERT_TRUE(becomesTrueWithin([&] { return titleOf(editor).startsWith(QStringLiteral("Vistrola")); }));
}

const QString unkeptWords = QStringLiteral("cannot be saved");

} // namespace

// "Don't show tips" with a read-only config folder: the tips stay off for this run, the editor says
// once, in words, that settings cannot be saved, and a later change says nothing more.
TEST(FileSafety, ASettingThatCannotBeKeptIsSaidOnceInTheEditorWhereItWasChanged) {
    UserFolder user;
    ProgramUnderTest program;
    QString editor;
    ASSERT_NO_FATAL_FAILURE(startWithReadOnlyConfig(program, user, editor));

    program.pressKeys(editor, QStringLiteral("r"));
    QString shown;
    ASSERT_TRUE(becomesTrueWithin([&] {
        shown = wordsInWindow(editor);
        return shown.contains(QStringLiteral("for a square"));
    })) << "no tip for the rectangle: "
        << shown.toStdString();
    // What the program wrote by itself on the way (default keys, the welcome card gone with the
    // picture) was nobody's change: nothing is said until the person changes something.
    EXPECT_FALSE(shown.contains(unkeptWords)) << shown.toStdString();
    const QImage before = shotOfWindow(editor);
    ASSERT_TRUE(clickWords(editor, QStringLiteral("show tips")));
    EXPECT_TRUE(windowShowsWordsAtSomePoint(editor, unkeptWords, before)) << "nothing said";

    // The change holds in memory: the ellipse's tip stays away while its hint shows.
    ASSERT_TRUE(becomesTrueWithin([&] { return !wordsInWindow(editor).contains(unkeptWords); }))
        << "the notice never goes";
    program.pressKeys(editor, QStringLiteral("e"));
    ASSERT_TRUE(becomesTrueWithin([&] {
        shown = wordsInWindow(editor);
        return shown.contains(QStringLiteral("ellipse"));
    }));
    EXPECT_FALSE(shown.contains(QStringLiteral("for a circle"))) << shown.toStdString();

    // Another change (the inspector, Ctrl+Alt+I) is not said again: the notice would show with the
    // inspector it opened.
    program.pressKeys(editor, QStringLiteral("ctrl+alt+i"));
    ASSERT_TRUE(becomesTrueWithin([&] {
        shown = wordsInWindow(editor);
        return shown.contains(QStringLiteral("layers"));
    })) << shown.toStdString();
    EXPECT_FALSE(shown.contains(unkeptWords)) << shown.toStdString();
    EXPECT_EQ(program.quitWithKeys(editor), 0);
    EXPECT_FALSE(QFileInfo::exists(user.path(QStringLiteral("config/Vistrola/Vistrola.conf"))));
}

// The same change made in the settings window is said there, in a line that stays, and not in the
// editor behind it.
TEST(FileSafety, ASettingThatCannotBeKeptIsSaidInTheSettingsWindowWhereItWasChanged) {
    UserFolder user;
    ProgramUnderTest program;
    QString editor;
    ASSERT_NO_FATAL_FAILURE(startWithReadOnlyConfig(program, user, editor));
    // A key that comes before the window takes keys goes unnoticed: pressed again, as a person does.
    QString settings;
    ASSERT_TRUE(becomesTrueWithin([&] {
        program.pressKeys(editor, QStringLiteral("ctrl+comma"));
        settings = program.waitForWindow(QStringLiteral("vistrola.settings"), 3000);
        return !settings.isEmpty();
    })) << "Ctrl+, opens no settings window";
    // Beside the editor rather than over it, so each window is read on its own.
    runXTool(QStringLiteral("xdotool"), {"windowmove", settings, "1260", "0"});
    runXTool(QStringLiteral("xdotool"), {"windowfocus", settings});
    ASSERT_TRUE(becomesTrueWithin([&] {
        return clickWords(settings, QStringLiteral("hint for the armed tool"));
    })) << wordsInWindow(settings).toStdString();
    QString said;
    EXPECT_TRUE(becomesTrueWithin([&] {
        said = wordsInWindow(settings);
        return said.contains(unkeptWords);
    })) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("read-only"))) << said.toStdString();
    EXPECT_FALSE(wordsInWindow(editor).contains(unkeptWords));
    program.killHard();
}
