/*
 * Checks how saved gradients are loaded from the shared preferences and how backdrop tones are
 * turned from and into their words. The gradient tests write a JSON array under one key and then
 * load it through SavedGradient. The preferences outlive a single test, so the fixture clears them
 * before and after it runs.
 */
#include "Document/Document/BackgroundTypes.h"
#include "Platform/Preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

const QString listKey = QStringLiteral("vistrola.savedGradients");

// The identifier is in upper case without braces, and one colour lacks its #: the load must match
// the first as a QUuid and hand back the second unchanged.
QJsonObject entry(const QUuid& id, const QString& name, double angle) {
    return QJsonObject{{"id", id.toString(QUuid::WithoutBraces).toUpper()},
                       {"name", name},
                       {"hexColors", QJsonArray{"#FF0000", "00FF00"}},
                       {"angle", angle}};
}

class SavedGradients : public ::testing::Test {
protected:
    void SetUp() override { Preferences::shared().clear(); }
    void TearDown() override { Preferences::shared().clear(); }
    static void store(const QJsonArray& list) {
        Preferences::shared().setValue(listKey, QJsonDocument(list).toJson());
    }
};

} // namespace

TEST_F(SavedGradients, TheListIsReadWholeOrNotAtAll) {
    EXPECT_TRUE(SavedGradient::loadSaved().isEmpty()); // nothing stored

    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    store(QJsonArray{entry(first, "Dawn", 90), entry(second, "Dusk", 45.5)});
    const QList<SavedGradient> list = SavedGradient::loadSaved();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], (SavedGradient{first, "Dawn", {"#FF0000", "00FF00"}, 90}));
    EXPECT_EQ(list[1].angle, 45.5);

    // One entry without its angle spoils the whole list, not just itself.
    QJsonObject noAngle = entry(QUuid::createUuid(), "Broken", 0);
    noAngle.remove("angle");
    store(QJsonArray{entry(first, "Dawn", 90), noAngle});
    EXPECT_TRUE(SavedGradient::loadSaved().isEmpty());

    // Stored as bytes, as a real list is, so it is the content that can't be read and not the kind
    // of value.
    Preferences::shared().setValue(listKey, QByteArray("not json"));
    EXPECT_TRUE(SavedGradient::loadSaved().isEmpty());
}

TEST_F(SavedGradients, LookupByIdentifierFindsTheFirstOfTwins) {
    const QUuid twin = QUuid::createUuid();
    // An unrelated entry stands first, so returning the head of the list wouldn't pass. Of the
    // twins, the one with angle 10 wins.
    store(QJsonArray{entry(QUuid::createUuid(), "Other", 0), entry(twin, "First", 10),
                     entry(twin, "Second", 20)});
    const std::optional<SavedGradient> found = SavedGradient::savedWithID(twin);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->name, "First");
    EXPECT_FALSE(SavedGradient::savedWithID(QUuid::createUuid()).has_value());
}

TEST(BlurredBackdropTones, OnlyTheExactWordsName) {
    EXPECT_EQ(enumFromRawValue<BlurredBackdropTone>(QStringLiteral("darken")), BlurredBackdropTone::darken);
    EXPECT_EQ(enumFromRawValue<BlurredBackdropTone>(QStringLiteral("lighten")), BlurredBackdropTone::lighten);
    // Matching is case-sensitive: a capital D gives an empty optional.
    EXPECT_FALSE(enumFromRawValue<BlurredBackdropTone>(QStringLiteral("Darken")).has_value());
    EXPECT_EQ(rawValue(BlurredBackdropTone::lighten), "lighten");
}
