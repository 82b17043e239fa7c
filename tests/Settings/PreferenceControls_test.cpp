#include "Platform/Preferences.h"
#include "Settings/Widgets/PreferenceControls.h"
#include "support/TestApplication.h"

#include <QAccessible>
#include <QApplication>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

// A focused settings slider is read out by its title and the value it stands for in words ("56
// pixels"), not by its track position; the words are its description too, since Qt's AT-SPI bridge
// passes a value only as a number. The keyboard moves it and both follow.
TEST(SettingsSlider, TheFocusedSliderSpeaksItsValueInItsUnit) {
    Preferences preferences(testScratchFolder() + QStringLiteral("/settings-slider.conf"));
    const struct {
        SettingsSlider::Unit unit;
        double stored;
        double minimum, maximum;
        QString spoken;
        QString spokenAtMaximum;
    } sliders[] = {
        {SettingsSlider::Unit::pixels, 56, 0, 200, QStringLiteral("56 pixels"), QStringLiteral("200 pixels")},
        {SettingsSlider::Unit::percent, 0.13, 0, 1, QStringLiteral("13 percent"),
         QStringLiteral("100 percent")},
        {SettingsSlider::Unit::pixels, 1.2, 0, 200, QStringLiteral("1 pixel"), QStringLiteral("200 pixels")},
        {SettingsSlider::Unit::quality, 0.857, 0.1, 1, QStringLiteral("85 percent"),
         QStringLiteral("100 percent")},
    };
    for (const auto& row : sliders) {
        SCOPED_TRACE(row.spoken.toStdString());
        const QString key = QStringLiteral("vistrola.test.slider.%1").arg(int(row.unit));
        preferences.setValue(key, row.stored);
        QWidget window;
        auto* slider = new SettingsSlider(preferences, key, 0, row.minimum, row.maximum, row.unit,
                                          QStringLiteral("Padding"), &window);
        window.show();
        QApplication::setActiveWindow(&window);
        slider->slider().setFocus(Qt::TabFocusReason);
        QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        ASSERT_TRUE(focused);
        EXPECT_EQ(focused->role(), QAccessible::Slider);
        EXPECT_EQ(focused->text(QAccessible::Name), QStringLiteral("Padding"));
        EXPECT_EQ(focused->text(QAccessible::Value), row.spoken);
        EXPECT_EQ(focused->text(QAccessible::Description), row.spoken);
        ASSERT_TRUE(focused->valueInterface());
        EXPECT_EQ(focused->valueInterface()->currentValue().toInt(), slider->slider().value());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        EXPECT_DOUBLE_EQ(preferences.doubleValue(key, -1), row.maximum);
        EXPECT_EQ(focused->text(QAccessible::Value), row.spokenAtMaximum);
        EXPECT_EQ(focused->text(QAccessible::Description), row.spokenAtMaximum);
    }
}
