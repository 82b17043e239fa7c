#include "Platform/Widgets/PersonActing.h"
#include "support/WaitingAssertions.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A window of its own with one button; what the tests asked while its click was handled.
struct ButtonWindow {
    explicit ButtonWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window)
        : window(new QWidget(parent, flags)), button(new QPushButton(QStringLiteral("Change"), window)) {
        (new QVBoxLayout(window))->addWidget(button);
    }
    void askOnClick(const std::function<bool()>& inEditor, const std::function<bool()>& inSettings) {
        QObject::connect(button, &QPushButton::clicked, window, [this, inEditor, inSettings] {
            asked = {inEditor(), inSettings()};
        });
    }
    void showActive() {
        window->show();
        window->activateWindow();
        // A window of its own over an active one may count as active before it is.
        ASSERT_EVENTUALLY(QApplication::activeWindow() == window);
    }

    QWidget* window;
    QPushButton* button;
    std::optional<std::pair<bool, bool>> asked;
};

} // namespace

TEST(PersonActing, OnlyThePersonsInputInTheWindowOrADialogOverItCounts) {
    ButtonWindow editor;
    ButtonWindow settings(editor.window);
    ButtonWindow dialog(editor.window, Qt::Dialog);
    const std::function<bool()> inEditor = personActsIn(*editor.window);
    const std::function<bool()> inSettings = personActsIn(*settings.window);
    for (ButtonWindow* window : {&editor, &settings, &dialog}) {
        window->askOnClick(inEditor, inSettings);
    }

    ASSERT_NO_FATAL_FAILURE(editor.showActive());
    EXPECT_FALSE(inEditor()) << "no input is being handled";
    QTest::mouseClick(editor.button, Qt::LeftButton);
    EXPECT_EQ(editor.asked, std::pair(true, false));
    ASSERT_EVENTUALLY(!inEditor());
    // Work the program does later by itself, with the editor still in front, is not the person's.
    std::optional<bool> byItself;
    QTimer::singleShot(0, editor.window, [&] { byItself = inEditor(); });
    ASSERT_EVENTUALLY(byItself.has_value());
    EXPECT_FALSE(*byItself);
    // A key goes the same way as a click.
    editor.asked.reset();
    editor.button->setFocus();
    QTest::keyClick(editor.button, Qt::Key_Space);
    EXPECT_EQ(editor.asked, std::pair(true, false));

    // Another window of its own is not the editor; a dialog over the editor is.
    ASSERT_NO_FATAL_FAILURE(settings.showActive());
    QTest::mouseClick(settings.button, Qt::LeftButton);
    EXPECT_EQ(settings.asked, std::pair(false, true));
    ASSERT_NO_FATAL_FAILURE(dialog.showActive());
    QTest::mouseClick(dialog.button, Qt::LeftButton);
    EXPECT_EQ(dialog.asked, std::pair(true, false));
    delete editor.window;
}
