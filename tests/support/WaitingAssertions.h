#pragma once

#include <QTest>
#include <gtest/gtest.h>

// Qt's QTRY_ macros report to QtTest, which never hears back under gtest: a condition that never
// came true passed silently, after 15 s. These wait the same way (handling events, 5 s unless told)
// and fail through gtest, returning from the function as ASSERT_ does.
#define ASSERT_EVENTUALLY_WITHIN(condition, milliseconds)                                                    \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, milliseconds))                              \
        << "never came true: " #condition
#define ASSERT_EVENTUALLY(condition) ASSERT_EVENTUALLY_WITHIN(condition, 5000)
#define ASSERT_EVENTUALLY_EQ(actual, expected)                                                               \
    do {                                                                                                     \
        static_cast<void>(QTest::qWaitFor([&] { return (actual) == (expected); }, 5000));                    \
        ASSERT_EQ(actual, expected);                                                                         \
    } while (false)
