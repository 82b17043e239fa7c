/*
 * Types into a number field in a live window and checks how each way of ending an edit treats the
 * typed number. Return, Escape and a click outside the field commit it, held to the range, while a
 * character that is not a digit drops it. Each commit is gathered from the field's signal into a
 * list, so the tests see what was announced as well as what is shown.
 */
#include "Editor/Widgets/Popovers/NumberField.h"
#include "support/WaitingAssertions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A field over 200...8000 holding 1200 in a window with a button beside it.
class NumberFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* column = new QVBoxLayout(&window);
        field = new NumberField(QStringLiteral("W"), NumberFieldRange{200, 8000});
        // The value is set before the signal is connected, so the list of commits starts empty
        // whatever setValue announces.
        field->setValue(1200);
        elsewhere = new QPushButton(QStringLiteral("Elsewhere"));
        // A button that takes no focus leaves it in the field when clicked, so the edit has to end
        // through the watch on outside clicks and not through a loss of focus.
        elsewhere->setFocusPolicy(Qt::NoFocus);
        column->addWidget(field);
        column->addWidget(elsewhere);
        QObject::connect(field, &NumberField::valueCommitted,
                         [this](double value) { committed.append(value); });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, stateBoundMs));
    }
    void type(const QString& text) {
        field->field()->setFocus();
        ASSERT_TRUE(field->isEditing());
        field->field()->selectAll();
        QTest::keyClicks(field->field(), text);
    }

    // The layout makes the window the parent of the field and the button, so it deletes them; the
    // pointers below own nothing.
    QWidget window;
    NumberField* field = nullptr;
    QPushButton* elsewhere = nullptr;
    QList<double> committed;
};

TEST_F(NumberFieldTest, ReturnHoldsTheTypedNumberToTheRangeAndEndsTheEdit) {
    for (const auto& [typed, expected] :
         {std::pair{"9000", 8000.0}, std::pair{"50", 200.0}, std::pair{"640", 640.0}}) {
        type(QString::fromLatin1(typed));
        QTest::keyClick(field->field(), Qt::Key_Return);
        EXPECT_EQ(field->value(), expected) << typed;
        EXPECT_EQ(field->field()->text(), QString::number(expected));
        EXPECT_FALSE(field->isEditing());
    }
    EXPECT_EQ(committed, (QList<double>{8000, 200, 640}));
}

TEST_F(NumberFieldTest, AClickElsewhereEndsTheEditHeldToTheRangeToo) {
    type(QStringLiteral("99999999"));
    EXPECT_TRUE(field->watchesOutsideClicks());
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(field->watchesOutsideClicks());
    EXPECT_EQ(committed, QList<double>{8000});
    // The right button and a click on the caption count as elsewhere as well.
    type(QStringLiteral("7"));
    QTest::mouseClick(field->caption(), Qt::RightButton);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(committed, (QList<double>{8000, 200}));
}

TEST_F(NumberFieldTest, AClickInsideKeepsEditing) {
    type(QStringLiteral("300"));
    QTest::mouseClick(field->field(), Qt::LeftButton);
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(committed.isEmpty());
}

TEST_F(NumberFieldTest, ANonDigitThrowsTheEditAwayAndEscapeEndsItKeepingTheNumber) {
    for (const char* key : {"-", ".", " ", "x"}) {
        type(QStringLiteral("45"));
        QTest::keyClicks(field->field(), QString::fromLatin1(key));
        EXPECT_FALSE(field->isEditing()) << key;
        // The 45 is gone and the number from before the edit is back, which is why each round can
        // start from 1200 again.
        EXPECT_EQ(field->field()->text(), QStringLiteral("1200")) << key;
    }
    EXPECT_TRUE(committed.isEmpty());
    // Escape ends the edit and nothing else: the typed number stands, held to the range.
    for (const auto& [typed, shown] : {std::pair{"4500", "4500"}, std::pair{"99999", "8000"}}) {
        type(QString::fromLatin1(typed));
        QTest::keyClick(field->field(), Qt::Key_Escape);
        EXPECT_FALSE(field->isEditing()) << typed;
        EXPECT_EQ(field->field()->text(), QString::fromLatin1(shown)) << typed;
    }
    // One commit for each Escape: 4500 as typed, and 99999 lowered to 8000.
    EXPECT_EQ(committed, (QList<double>{4500, 8000}));
    EXPECT_FALSE(field->watchesOutsideClicks()) << "no watch without an edit";
}

TEST_F(NumberFieldTest, CaptionsAreReadInFullAndBadValuesShowADash) {
    EXPECT_EQ(field->accessibleName(), QStringLiteral("Width"));
    // Infinity has no digits to show, so the field displays a dash in place of a number.
    field->setValue(std::numeric_limits<double>::infinity());
    EXPECT_EQ(field->field()->text(), QStringLiteral("\u2014"));
}

} // namespace
