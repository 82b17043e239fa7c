/*
 * Drives a preset store through saves, deletes, reloads and restarts, and checks both the list it
 * shows and the raw value it leaves in the preferences. The fixture gives each test a preference
 * file in its own temporary folder, and a restart is played by building new Preferences and a new
 * store over that same file. Some tests plant hand-written values first, to see which entries load
 * and what becomes of the rest. The last test runs two stores over one file, where a save by one
 * has to take in what the other has written.
 */
#include "Inspector/StylePresetStore.h"
#include "Platform/Preferences.h"
#include "support/TestApplication.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The tests vary only the color and sometimes the width, so presets can be told apart while the
// rest stays fixed. The counterSize of 54 is also what the stored-form test looks for at the end
// of the bytes.
StyleSnapshot styleOf(const QString& color, double lineWidth = 6) {
    StyleSnapshot s;
    s.color = color;
    s.lineWidth = lineWidth;
    s.arrowStyle = QStringLiteral("arc");
    s.arrowHeadStyle = QStringLiteral("single");
    s.material = QStringLiteral("solid");
    s.arrowBend = 0.22;
    s.arrowheadAngle = 32;
    s.shapeFill = QStringLiteral("stroke");
    s.fontSize = 42;
    s.textStyle = QStringLiteral("sticker");
    s.emojiSize = 104;
    s.counterSize = 54;
    return s;
}

// Keeps the list's order, so comparing the result checks the position of each preset as well as
// its presence.
QStringList namesOf(const QList<StylePreset>& presets) {
    QStringList names;
    for (const StylePreset& preset : presets) {
        names.append(preset.name);
    }
    return names;
}

// A store over a preference file of its own; `reopen` reads the file afresh as the next start would.
class StylePresetStoreTest : public ::testing::Test {
protected:
    void SetUp() override { reopen(); }

    void reopen() {
        // The store was built over a reference to the old Preferences, so it has to go before that
        // object is replaced. On the first call, from SetUp, both pointers are still null and the
        // reset does nothing.
        store.reset();
        preferences = std::make_unique<Preferences>(folder.filePath(QStringLiteral("presets.conf")));
        store = std::make_unique<StylePresetStore>(*preferences);
    }
    // Writes the stored value by hand, then starts afresh over it.
    void storeBytes(const QByteArray& bytes) {
        preferences->setValue(StylePresetStore::preferenceKey, bytes);
        // The new Preferences is constructed before the old one is destroyed, so the value has to
        // be written out here rather than left to the old object's end.
        preferences->sync();
        reopen();
    }
    std::optional<QByteArray> stored() const {
        return preferences->dataValue(StylePresetStore::preferenceKey);
    }
    // A missing value becomes empty bytes, which parse to an empty array, so a test sees a size of
    // 0 instead of failing on an empty optional.
    QJsonArray storedArray() const { return QJsonDocument::fromJson(stored().value_or("")).array(); }

    // Declared first so that it is destroyed last: the store goes, then the preferences, and only
    // then the folder that holds their file. Qt replaces the X letters with characters that make
    // the folder's name unique.
    QTemporaryDir folder{testScratchFolder() + QStringLiteral("/presets-XXXXXX")};
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<StylePresetStore> store;
};

TEST_F(StylePresetStoreTest, SavingTrimsTheNameAndIgnoresABlankOne) {
    EXPECT_TRUE(store->save(QStringLiteral("  Red arrow \t"), styleOf(QStringLiteral("#FF0000"))));
    EXPECT_EQ(namesOf(store->presets()), QStringList{QStringLiteral("Red arrow")});
    const QByteArray before = *stored();
    QSignalSpy changes(store.get(), &StylePresetStore::presetsChanged);
    // A null string, plain spaces, and a tab followed by a no-break space and an em space:
    // trimming has to reach Unicode spaces too. Each refusal must leave the list, the stored bytes
    // and the signal count as they were.
    for (const QString& blank : {QString(), QStringLiteral("   "), QStringLiteral("\t\u00A0\u2003")}) {
        EXPECT_FALSE(store->save(blank, styleOf(QStringLiteral("#00FF00"))));
    }
    EXPECT_EQ(store->presets().size(), 1);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(StylePresetStoreTest, SavingAnExistingNameReplacesItAtTheEndWithANewId) {
    store->save(QStringLiteral("Red arrow"), styleOf(QStringLiteral("#FF0000")));
    store->save(QStringLiteral("Note"), styleOf(QStringLiteral("#0000FF")));
    store->save(QStringLiteral("red arrow"), styleOf(QStringLiteral("#FF00FF")));
    // At this point the list is "Red arrow", "Note", "red arrow", because names differing in case
    // count as different. The first id is therefore that of the preset the next save replaces.
    const QUuid firstId = store->presets().first().id;
    store->save(QStringLiteral("Red arrow"), styleOf(QStringLiteral("#00FF00")));
    EXPECT_EQ(namesOf(store->presets()), (QStringList{QStringLiteral("Note"), QStringLiteral("red arrow"),
                                                      QStringLiteral("Red arrow")}));
    EXPECT_NE(store->presets().last().id, firstId);
    EXPECT_EQ(store->presets().last().snapshot.color, QStringLiteral("#00FF00"));
}

TEST_F(StylePresetStoreTest, TheStoredFormIsACompactArrayInListOrder) {
    store->save(QStringLiteral("Red arrow"), styleOf(QStringLiteral("#FF0000")));
    const StylePreset& preset = store->presets().first();
    // QUuid writes lower-case letters, so the expected id is raised to upper case to match the
    // stored form.
    const QByteArray expectedStart = "[{\"id\":\"" +
                                     preset.id.toString(QUuid::WithoutBraces).toUpper().toLatin1() +
                                     "\",\"name\":\"Red arrow\",\"snapshot\":{\"color\":\"#FF0000\",";
    // The raw bytes are compared because parsing them into Qt's JSON types would lose both the
    // spacing and the order of the members. The ending closes the snapshot, the preset and the
    // array in turn.
    EXPECT_TRUE(stored()->startsWith(expectedStart)) << stored()->toStdString();
    EXPECT_TRUE(stored()->endsWith("\"counterSize\":54}}]"));
}

TEST_F(StylePresetStoreTest, WhatIsStoredAfterSavesAndDeletesReadsBackAsTheList) {
    store->save(QStringLiteral("A"), styleOf(QStringLiteral("#FF0000"), 3));
    store->save(QStringLiteral("B"), styleOf(QStringLiteral("#00FF00"), 9));
    store->save(QStringLiteral("C"), styleOf(QStringLiteral("#0000FF"), 12));
    store->remove(store->presets().at(1).id);
    // Copied before the restart, which destroys the store the list came from. Index 1 was "B", so
    // "A" and "C" are left with their widths of 3 and 12.
    const QList<StylePreset> presets = store->presets();
    reopen();
    EXPECT_EQ(store->presets(), presets);
    EXPECT_EQ(namesOf(presets), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
}

TEST_F(StylePresetStoreTest, DeletingAnUnknownIdKeepsTheListAndStillWritesIt) {
    // Written by hand with spaces: the rewrite makes it compact.
    storeBytes(R"([ {"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "name": "Kept", "snapshot": )" +
               *styleOf(QStringLiteral("#123456")).toJson().text() + "} ]");
    ASSERT_EQ(store->presets().size(), 1);
    // A fresh random id matches no preset, so nothing is removed, yet the list is still written.
    // The check on the stored start proves it: the planted text had spaces after the bracket and
    // the colons, and the expected text has none.
    store->remove(QUuid::createUuid());
    EXPECT_EQ(namesOf(store->presets()), QStringList{QStringLiteral("Kept")});
    EXPECT_TRUE(stored()->startsWith("[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"name\""));
}

TEST_F(StylePresetStoreTest, APresetWithoutMaterialIsWrittenBackWithoutItUntilSavedAgain) {
    QJsonObject snapshot =
        QJsonDocument::fromJson(*styleOf(QStringLiteral("#123456")).toJson().text()).object();
    snapshot.remove(QStringLiteral("material"));
    storeBytes(
        QJsonDocument(QJsonArray{QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                             {"name", "Old"},
                                             {"snapshot", snapshot}}})
            .toJson());
    ASSERT_EQ(store->presets().size(), 1);
    // The preset loads although the member is missing, and the gap stays visible as an empty value
    // instead of being filled with a default.
    EXPECT_FALSE(store->presets().first().snapshot.material);
    // Saving another preset writes the whole list again, which is when a default could slip into
    // the old one. New presets go to the end, so "Old" is at index 0 and "New" at index 1.
    store->save(QStringLiteral("New"), styleOf(QStringLiteral("#654321")));
    const QJsonArray written = storedArray();
    EXPECT_FALSE(written[0].toObject()["snapshot"].toObject().contains("material"));
    EXPECT_TRUE(written[1].toObject()["snapshot"].toObject().contains("material"));
}

TEST_F(StylePresetStoreTest, StoredPresetsThatDoNotReadAreKeptInTheirPlaceThroughSavesAndDeletes) {
    const QByteArray good =
        *StylePreset{QUuid::createUuid(), QStringLiteral("Good"), styleOf(QStringLiteral("#111111"))}
             .jsonText();
    // Four ways an entry can fail to load: no snapshot, an id that does not parse, a snapshot
    // without the expected members, and an element that is not an object at all.
    const QList<QByteArray> unreadable{
        R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"No snapshot"})",
        R"({"id":"not an id","name":"Bad id","snapshot":{}})",
        R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"From a newer build","snapshot":{"palette":[1,2]}})",
        R"("just text")",
    };
    for (const QByteArray& odd : unreadable) {
        storeBytes("[" + good + "," + odd + "]");
        EXPECT_EQ(namesOf(store->presets()), QStringList{QStringLiteral("Good")}) << odd.toStdString();
        EXPECT_EQ(store->keptUnreadableCount(), 1);
        store->save(QStringLiteral("Later"), styleOf(QStringLiteral("#222222")));
        // The first preset shown is "Good", as the unreadable entry is not in the list. What
        // remains stored is the odd entry, now at index 0, followed by "Later".
        store->remove(store->presets().first().id);
        const QJsonArray written = storedArray();
        ASSERT_EQ(written.size(), 2) << odd.toStdString();
        // The odd entry is wrapped in an array before parsing because one of them is a bare
        // string, which QJsonDocument does not accept at the top level.
        EXPECT_EQ(written[0], QJsonDocument::fromJson("[" + odd + "]").array()[0]) << odd.toStdString();
        EXPECT_EQ(written[1].toObject()["name"], QStringLiteral("Later"));
        // Saving a name the unreadable one carries replaces nothing: it cannot be told apart.
        store->save(QStringLiteral("No snapshot"), styleOf(QStringLiteral("#333333")));
        EXPECT_EQ(storedArray().size(), 3);
    }
}

TEST_F(StylePresetStoreTest, AStoredValueThatIsNoArrayLoadsEmptyAndIsKeptAsideAtTheFirstWrite) {
    // Bytes that are not JSON, JSON whose top level is an object, and a string where bytes are
    // expected.
    const QList<QVariant> values{QByteArray("not json"), QByteArray(R"({"presets":[]})"),
                                 QStringLiteral("text, not data")};
    for (const QVariant& value : values) {
        // Clears what the previous round set aside; otherwise the check that loading alone sets
        // nothing aside would fail from the second value on.
        preferences->remove(StylePresetStore::unreadableKey);
        preferences->setValue(StylePresetStore::preferenceKey, value);
        preferences->sync();
        reopen();
        EXPECT_TRUE(store->presets().isEmpty());
        // Loading changed nothing.
        EXPECT_EQ(preferences->storedValue(StylePresetStore::preferenceKey), value);
        EXPECT_FALSE(preferences->contains(StylePresetStore::unreadableKey));
        store->save(QStringLiteral("Fresh"), styleOf(QStringLiteral("#444444")));
        EXPECT_EQ(preferences->storedValue(StylePresetStore::unreadableKey), value);
        EXPECT_EQ(storedArray().size(), 1);
    }
}

TEST_F(StylePresetStoreTest, ANumberThatIsNotFiniteIsRefusedAndNeverStopsTheRestFromBeingSaved) {
    store->save(QStringLiteral("Before"), styleOf(QStringLiteral("#555555")));
    const QByteArray before = *stored();
    // JSON has no way to write either number, so a preset holding one could not be stored. The
    // save has to be refused before the list changes, so that "After" can still be written next to
    // "Before".
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        StyleSnapshot style = styleOf(QStringLiteral("#666666"));
        style.arrowBend = bad;
        EXPECT_FALSE(store->save(QStringLiteral("Broken"), style));
    }
    EXPECT_EQ(namesOf(store->presets()), QStringList{QStringLiteral("Before")});
    EXPECT_EQ(stored(), before);
    store->save(QStringLiteral("After"), styleOf(QStringLiteral("#777777")));
    reopen();
    EXPECT_EQ(namesOf(store->presets()), (QStringList{QStringLiteral("Before"), QStringLiteral("After")}));
}

} // namespace

namespace {

// Two copies of the program at once over one preference file: neither loses what the other saved,
// and each sees the other's presets when it reads the list again (as its menu does on opening).
TEST_F(StylePresetStoreTest, TwoCopiesAtOnceKeepEachOthersPresets) {
    Preferences otherCopysPreferences(preferences->filePath());
    StylePresetStore otherCopy(otherCopysPreferences);
    ASSERT_TRUE(store->save(QStringLiteral("Red"), styleOf(QStringLiteral("#FF0000"))));
    // This store was built while the file was still empty, so "Red" can appear in its list only if
    // saving reads the stored presets first.
    ASSERT_TRUE(otherCopy.save(QStringLiteral("Blue"), styleOf(QStringLiteral("#0000FF"))));
    EXPECT_EQ(namesOf(otherCopy.presets()), (QStringList{"Red", "Blue"}));
    // Attached after the store's own save, so it counts reloads alone. The first reload brings in
    // "Blue" and signals once; the second finds nothing new and stays silent.
    QSignalSpy changes(store.get(), &StylePresetStore::presetsChanged);
    store->reload();
    EXPECT_EQ(namesOf(store->presets()), (QStringList{"Red", "Blue"}));
    EXPECT_EQ(changes.count(), 1);
    store->reload();
    EXPECT_EQ(changes.count(), 1);

    // The other copy still lists "Blue" when it saves "Green". Its save must not write the deleted
    // preset back, so the file ends with "Red" and "Green".
    store->remove(otherCopy.presets().last().id);
    otherCopy.save(QStringLiteral("Green"), styleOf(QStringLiteral("#00FF00")));
    reopen();
    EXPECT_EQ(namesOf(store->presets()), (QStringList{"Red", "Green"}));
}

} // namespace
