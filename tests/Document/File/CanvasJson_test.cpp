/*
 * Checks that canvas JSON is written in one fixed byte form and read back strictly, with each
 * refusal reported as a CanvasFileError. The writing tests build a QJsonObject and pass it to
 * canvasJsonBytes, where refusals have the kind unwritable. The reading test parses text with
 * parseCanvasJson, wraps the root in a JsonObjectReader and asks for typed values by key, where
 * refusals have the kind damaged. The last test pins the wording of messages shown to users.
 */
#include "Document/File/CanvasFileError.h"
#include "Document/File/CanvasJson.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Runs the action and returns the kind of the CanvasFileError it throws; any other exception
// passes through to the test runner. The return after ADD_FAILURE only satisfies the signature: a
// caller expecting unwritable would match it, but the recorded failure still fails the test.
CanvasFileError::Kind errorKind(const std::function<void()>& action) {
    try {
        action();
    } catch (const CanvasFileError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no error";
    return CanvasFileError::Kind::unwritable;
}

JsonObjectReader readerOf(const char* json) {
    return JsonObjectReader(parseCanvasJson(QByteArray(json)), QStringLiteral("test"));
}

} // namespace

TEST(CanvasJson, WritesSortedCompactWithSlashesEscaped) {
    QJsonObject root;
    root.insert(QStringLiteral("zeta"), 1);
    root.insert(QStringLiteral("alpha"), QStringLiteral("a/b"));
    root.insert(QStringLiteral("mid"), pointJson(QPointF(1.5, -2)));
    // Keys go in as zeta, alpha, mid and must come out sorted, so equal content gives equal bytes.
    // The escaped slash is still valid JSON, and the next check shows it reads back as a plain
    // a/b.
    EXPECT_EQ(canvasJsonBytes(root), QByteArray(R"({"alpha":"a\/b","mid":[1.5,-2],"zeta":1})"));
    EXPECT_EQ(parseCanvasJson(canvasJsonBytes(root)).value(QStringLiteral("alpha")).toString(),
              QStringLiteral("a/b"));
}

TEST(CanvasJson, RefusesToWriteNumbersThatAreNotFinite) {
    QJsonObject element;
    // Qt's own JSON writer turns a NaN into null without complaint, so the refusal has to come
    // from canvasJsonBytes itself.
    element.insert(QStringLiteral("rotation"), std::numeric_limits<double>::quiet_NaN());
    QJsonObject root;
    root.insert(QStringLiteral("elements"), QJsonArray{element});
    try {
        canvasJsonBytes(root);
        FAIL() << "wrote a NaN";
    } catch (const CanvasFileError& error) {
        EXPECT_EQ(error.kind(), CanvasFileError::Kind::unwritable);
        // The message must give the path to the bad value, here through an array index and then a
        // key, so it can be found in a large canvas.
        EXPECT_TRUE(error.message().contains(QStringLiteral("elements[0].rotation")))
            << error.message().toStdString();
    }
    // Inserting under the same key replaces the earlier array. This time the bad number sits
    // directly in the array, with no object around it.
    root.insert(QStringLiteral("elements"), QJsonArray{std::numeric_limits<double>::infinity()});
    EXPECT_EQ(errorKind([&] { canvasJsonBytes(root); }), CanvasFileError::Kind::unwritable);
}

TEST(CanvasJson, WritesNoMoreThanACanvasFileMayHold) {
    QJsonObject root;
    // The text alone is 3,145,728 bytes; the braces, key, colon and quotes add 11 more, so the
    // whole output lies just past 3 MiB.
    root.insert(QStringLiteral("text"), QString(3 * 1024 * 1024, QLatin1Char('a')));
    const qint64 size = canvasJsonBytes(root).size();
    // The limit is inclusive: output of exactly that many bytes is written, and a limit one byte
    // lower refuses it.
    EXPECT_EQ(canvasJsonBytes(root, size).size(), size);
    EXPECT_EQ(errorKind([&] { canvasJsonBytes(root, size - 1); }), CanvasFileError::Kind::unwritable);
    try {
        canvasJsonBytes(root, 3 * 1024 * 1024);
        FAIL() << "wrote more than the limit";
    } catch (const CanvasFileError& error) {
        EXPECT_EQ(error.kind(), CanvasFileError::Kind::unwritable);
        // The output is only 11 bytes over 3 MiB, yet it reads as 3.1 because sizes round up to
        // the next tenth. Rounding to nearest would say that 3 MiB is more than 3 MiB. Whole
        // values drop the decimal.
        EXPECT_EQ(error.message(),
                  QStringLiteral("The canvas could not be saved: it would take 3.1 MiB, more "
                                 "than the 3 MiB a canvas file may hold"));
    }
    EXPECT_EQ(mebibytesText(InputLimits::maxCanvasFileBytes), QStringLiteral("256 MiB"));
    EXPECT_EQ(mebibytesText(InputLimits::maxCanvasFileBytes + 1), QStringLiteral("256.1 MiB"));
    EXPECT_EQ(mebibytesText(1), QStringLiteral("0.1 MiB"));
}

TEST(CanvasJson, ReadsStrictly) {
    const auto reader = readerOf(R"({"seed0":0,"seedMax":4294967295,"neg":-1,"big":4294967296,"half":1.5,
        "id":"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9","zero":"00000000-0000-0000-0000-000000000000",
        "braced":"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}","good64":"aGk=","bad64":"aGk","junk64":"a$k=",
        "p":[1,2],"badPoint":[1],"negSize":[-1,2],"rect":[[1,2],[3,4]],"nul":null,"far":1e300})");
    // Both ends of the range are accepted. The upper one, 4294967295, is the largest unsigned
    // 32-bit value, hence the LL literals.
    EXPECT_EQ(reader.integer("seed0", 0, 4294967295LL), 0);
    EXPECT_EQ(reader.integer("seedMax", 0, 4294967295LL), 4294967295LL);
    // One value is below the range, one is a single step above it, and 1.5 lies inside it but is
    // not whole; it must be refused rather than rounded.
    for (const char* key : {"neg", "big", "half"}) {
        EXPECT_EQ(errorKind([&] { reader.integer(key, 0, 4294967295LL); }), CanvasFileError::Kind::damaged)
            << key;
    }
    // Upper-case hex digits are accepted on input; QUuid prints them in lower case.
    EXPECT_EQ(reader.uuid("id").toString(QUuid::WithoutBraces),
              QStringLiteral("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9"));
    // An all-zero id is well formed and comes back as a null QUuid, so a caller that needs a real
    // id must test for that itself.
    EXPECT_TRUE(reader.uuid("zero").isNull());
    // QUuid's own parser accepts braces, so the reader has to be stricter than Qt here.
    EXPECT_EQ(errorKind([&] { reader.uuid("braced"); }), CanvasFileError::Kind::damaged);
    EXPECT_EQ(reader.base64("good64"), QByteArray("hi"));
    // The first text lacks its closing padding and the second has a character outside the
    // alphabet. Qt's default base64 decoding tolerates both, which would let altered data through.
    EXPECT_EQ(errorKind([&] { reader.base64("bad64"); }), CanvasFileError::Kind::damaged);
    EXPECT_EQ(errorKind([&] { reader.base64("junk64"); }), CanvasFileError::Kind::damaged);
    EXPECT_EQ(reader.point("p"), QPointF(1, 2));
    EXPECT_EQ(errorKind([&] { reader.point("badPoint"); }), CanvasFileError::Kind::damaged);
    EXPECT_EQ(errorKind([&] { reader.size("negSize"); }), CanvasFileError::Kind::damaged);
    // The second pair is width and height, not the opposite corner: [[1,2],[3,4]] spans x from 1
    // to 4 and y from 2 to 6.
    EXPECT_EQ(reader.rect("rect"), QRectF(1, 2, 3, 4));
    // An explicit null and an absent key both count as no value for an optional number, while
    // number() refuses the null.
    EXPECT_FALSE(reader.optionalNumber("nul"));
    EXPECT_FALSE(reader.optionalNumber("absent"));
    EXPECT_EQ(errorKind([&] { reader.number("nul"); }), CanvasFileError::Kind::damaged);
    // 1e300 is a finite double, so the reader also bounds magnitude and does not merely test for
    // infinity.
    EXPECT_EQ(errorKind([&] { reader.number("far"); }), CanvasFileError::Kind::damaged);
    EXPECT_EQ(errorKind([&] { reader.boolean("p"); }), CanvasFileError::Kind::damaged);
    EXPECT_EQ(errorKind([] { parseCanvasJson("{\"a\":"); }), CanvasFileError::Kind::damaged);
    // This is valid JSON, but the root must be an object.
    EXPECT_EQ(errorKind([] { parseCanvasJson("[1]"); }), CanvasFileError::Kind::damaged);
}

TEST(CanvasFileError, Messages) {
    EXPECT_EQ(
        CanvasFileError::newerFormat(2).message(),
        QStringLiteral("This file was saved by a newer Vistrola (format 2) and can\u2019t be opened here."));
    EXPECT_EQ(CanvasFileError::unreadableImage().message(),
              QStringLiteral("An image in this file could not be read."));
}
