#pragma once

#include <QList>
#include <QString>
#include <optional>

// Pieces of a text that should not be shared: e-mail addresses, access tokens and keys, dotted
// IPv4 addresses and telephone numbers.
enum class SensitiveTextKind { email, token, ipv4, phone };

QString rawValue(SensitiveTextKind kind);
std::optional<SensitiveTextKind> sensitiveTextKindFromRaw(const QString& raw);

struct SensitiveMatch {
    SensitiveTextKind kind = SensitiveTextKind::email;
    // UTF-16 positions of the scanned text, as `RecognizedText::boxForRange` takes them.
    qsizetype start = 0;
    qsizetype length = 0;
    QString text;

    bool operator==(const SensitiveMatch&) const = default;
};

// The sensitive matches in `text`, ordered by start. The patterns are tried in a fixed order and a
// match overlapping one already accepted is dropped, so an earlier pattern wins: an e-mail address
// is never also a token, an IPv4 address never a telephone number.
QList<SensitiveMatch> scanSensitiveText(const QString& text);
