#include "Analysis/Text/SensitiveText.h"

#include <gtest/gtest.h>

namespace {

struct Found {
    SensitiveTextKind kind;
    QString text;
    bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Found& found) {
    return out << rawValue(found.kind).toStdString() << ":" << found.text.toStdString();
}

QList<Found> scan(const QString& text) {
    QList<Found> found;
    for (const SensitiveMatch& match : scanSensitiveText(text)) {
        EXPECT_EQ(text.mid(match.start, match.length), match.text);
        found.append({match.kind, match.text});
    }
    return found;
}

using K = SensitiveTextKind;
const QString hex40 = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
const QString digits40 = QStringLiteral("0123456789012345678901234567890123456789");

} // namespace

TEST(SensitiveText, FindsWhatShouldNotBeShared) {
    struct Case {
        QString text;
        QList<Found> expected;
    };
    const Case cases[] = {
        {"write to jane.doe@mail.example.de today", {{K::email, "jane.doe@mail.example.de"}}},
        {"jane@example.c", {}},
        {"abcdefghijklmnopqrstuvwxyzabcdef", {}},
        {"ghijklmnopqrstuvwxyz0123456789gh", {{K::token, "ghijklmnopqrstuvwxyz0123456789gh"}}},
        {"ghijklmnopqrstuvwxyz0123456789gh==", {{K::token, "ghijklmnopqrstuvwxyz0123456789gh=="}}},
        {hex40, {{K::token, hex40}}},
        {digits40, {}},
        {"eyJhbGciOi1.eyJzdWIiOi2.SflKxwRJ3", {{K::token, "eyJhbGciOi1.eyJzdWIiOi2.SflKxwRJ3"}}},
        {"abcdefghij.klmnopqrst.uvwxyzabcd", {}},
        {"key sk_live_4eC39HqLyjWDarjtT1 end", {{K::token, "sk_live_4eC39HqLyjWDarjtT1"}}},
        {"id AKIAIOSFODNN7EXAMPLE here", {{K::token, "AKIAIOSFODNN7EXAMPLE"}}},
        {"host 192.168.100.255 up", {{K::ipv4, "192.168.100.255"}}},
        {"host 256.168.100.255 up", {}},
        {"call +49 (030) 1234 5678 now", {{K::phone, "+49 (030) 1234 5678"}}},
        {"call 030 1234 567 now", {{K::phone, "030 1234 567"}}},
        {"call 12 345 678 now", {}},
        {"v1.030 1234 5678", {}},
        {"030 1234 5678.", {}},
        {"x030 1234 5678", {}},
        {"user4711abcdefgh0123@example.org", {{K::email, "user4711abcdefgh0123@example.org"}}},
        {"10.0.0.1 or admin@example.com", {{K::ipv4, "10.0.0.1"}, {K::email, "admin@example.com"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scan(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(SensitiveText, RangesAreThoseOfTheScannedText) {
    const QString text = QStringLiteral("😀 mail bob@example.com");
    const QList<SensitiveMatch> found = scanSensitiveText(text);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().start, text.indexOf(QStringLiteral("bob")));
    EXPECT_EQ(found.first().length, 15);
}

TEST(SensitiveText, KindsReadTheirRawValues) {
    for (K kind : {K::email, K::token, K::ipv4, K::phone}) {
        EXPECT_EQ(sensitiveTextKindFromRaw(rawValue(kind)), kind);
    }
    EXPECT_EQ(sensitiveTextKindFromRaw(QStringLiteral("Email")), std::nullopt);
}
