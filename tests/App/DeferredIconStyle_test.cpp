#include "App/DeferredIconStyle.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The deferred icons draw exactly what the wrapped style's own icons draw, at each size and mode.
TEST(DeferredIconStyle, StandardIconsLookAsTheWrappedStylesOwn) {
    const DeferredIconStyle deferred(QStringLiteral("Fusion"));
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(plain);
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_TitleBarCloseButton,
          QStyle::SP_TitleBarNormalButton, QStyle::SP_MessageBoxWarning, QStyle::SP_LineEditClearButton}) {
        // Toolbars pass a plain option with the widget's direction, which the icon must follow.
        QStyleOption rightToLeft;
        rightToLeft.direction = Qt::RightToLeft;
        for (const QStyleOption* option : {static_cast<QStyleOption*>(nullptr), &rightToLeft}) {
            const QIcon icon = deferred.standardIcon(which, option);
            const QIcon expected = plain->standardIcon(which, option);
            EXPECT_FALSE(icon.isNull()) << which;
            EXPECT_EQ(icon.availableSizes(), expected.availableSizes()) << which;
            for (const int side : {16, 32}) {
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                    EXPECT_EQ(icon.pixmap(side, mode).toImage(), expected.pixmap(side, mode).toImage())
                        << which << " at " << side;
                }
            }
        }
    }
}

} // namespace
