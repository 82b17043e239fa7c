/*
 * Finds sensitive spans in a text by running an ordered table of regular expressions over it. Each
 * match must pass a check for its kind and must not touch a span already found, so rows higher in
 * the table win. The accepted spans are finally sorted by position, which leaves a list that is
 * ascending and free of overlaps. Positions and lengths are in UTF-16 units of the scanned text.
 */
#include "Analysis/Text/SensitiveText.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace {

// One row of the table: several rows may share a kind, and the kind also selects the check in
// `accepted`.
struct SensitivePattern {
    SensitiveTextKind kind;
    QRegularExpression expression;
};

// Prefixes that services put in front of the access tokens they issue, and the prefix of a cloud
// provider's access-key ids. Data, not code: extend the lists as services publish new forms.
const char* const serviceTokenPrefixes = "sk|pk|rk|ghp|gho|ghu|ghs|ghr|xoxb|xoxp|xoxa|xoxr|xoxs|npm|hf|glc";
// Both constants are spliced into expressions as they stand, so a new service prefix is set off by
// `|` and any special character in it would act as regex syntax.
const char* const cloudKeyPrefix = "AKIA";

QRegularExpression compiled(const QString& pattern) {
    // \d, \w, \s and \b with their Unicode meanings, as the recognised text may hold any script.
    QRegularExpression expression(pattern, QRegularExpression::UseUnicodePropertiesOption);
    if (!expression.isValid()) {
        // The patterns are fixed in the code, so an invalid one is a programming error and ends
        // the program.
        qFatal("Bad sensitive-text pattern: %s", qPrintable(pattern));
    }
    expression.optimize();
    return expression;
}

// The table is compiled once, on the first call. The order of its rows matters: the three-part
// dotted token stands before the plain run of 32 or more characters, which cannot cross a dot and
// would otherwise claim a long part alone.
const std::array<SensitivePattern, 8>& sensitivePatterns() {
    static const std::array<SensitivePattern, 8> table = {{
        {SensitiveTextKind::email,
         compiled(QStringLiteral(R"([A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,})"))},
        {SensitiveTextKind::token,
         compiled(
             QStringLiteral(R"(\b(?:%1)[-_][A-Za-z0-9_\-]{10,})").arg(QLatin1String(serviceTokenPrefixes)))},
        {SensitiveTextKind::token,
         compiled(QStringLiteral(R"(\b%1[A-Z0-9]{16}\b)").arg(QLatin1String(cloudKeyPrefix)))},
        {SensitiveTextKind::token,
         compiled(QStringLiteral(R"(\b[A-Za-z0-9_\-]{8,}\.[A-Za-z0-9_\-]{8,}\.[A-Za-z0-9_\-]{8,})"))},
        {SensitiveTextKind::token, compiled(QStringLiteral(R"(\b[0-9A-Fa-f]{24,}\b)"))},
        {SensitiveTextKind::token, compiled(QStringLiteral(R"([A-Za-z0-9+/_\-]{32,}={0,2})"))},
        {SensitiveTextKind::ipv4,
         compiled(
             QStringLiteral(R"(\b(?:(?:25[0-5]|2[0-4]\d|1?\d?\d)\.){3}(?:25[0-5]|2[0-4]\d|1?\d?\d)\b)"))},
        {SensitiveTextKind::phone,
         compiled(QStringLiteral(
             R"((?<![\w.])(?:\+\d{1,3}[\s.\-]?)?(?:\(\d{2,4}\)[\s.\-]?|\d{2,4}[\s.\-])\d{3,4}[\s.\-]?\d{3,4}(?![\w.]))"))},
    }};
    return table;
}

qsizetype numericCount(const QString& text) {
    return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isNumber(); });
}

// The second check on a match, for conditions on the whole text that the expressions leave open.
bool accepted(SensitiveTextKind kind, const QString& text) {
    switch (kind) {
    case SensitiveTextKind::email:
    case SensitiveTextKind::ipv4:
        return true;
    case SensitiveTextKind::token:
        // A token needs both a number and a letter, which keeps out long plain words, rows of
        // dashes and purely numeric runs.
        return numericCount(text) > 0 &&
               std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
    case SensitiveTextKind::phone: {
        const qsizetype digits = numericCount(text);
        // The phone expression can match as few as 8 digits: `12 345 678` is refused, `12 345
        // 6789` with 9 passes.
        return digits >= 9 && digits <= 15;
    }
    }
    return false;
}

// A match that starts inside or ends inside a surrogate pair would split a character.
bool splitsCharacter(const QString& text, qsizetype start, qsizetype end) {
    // `end` is exclusive, and the bounds checks keep `at` from reading past the text when a match
    // reaches its end.
    const bool badStart = start > 0 && start < text.size() && text.at(start).isLowSurrogate();
    const bool badEnd = end > 0 && end < text.size() && text.at(end).isLowSurrogate();
    return badStart || badEnd;
}

// Ranges are half-open: a match over [0, 5) and one starting at 5 merely touch and both stay.
bool overlaps(const SensitiveMatch& a, qsizetype start, qsizetype length) {
    return a.length > 0 && length > 0 && a.start < start + length && start < a.start + a.length;
}

} // namespace

QString rawValue(SensitiveTextKind kind) {
    switch (kind) {
    case SensitiveTextKind::email:
        return QStringLiteral("email");
    case SensitiveTextKind::token:
        return QStringLiteral("token");
    case SensitiveTextKind::ipv4:
        return QStringLiteral("ipv4");
    case SensitiveTextKind::phone:
        return QStringLiteral("phone");
    }
    return {};
}

// Inverts `rawValue` by trying the listed kinds, so the spellings live in one place; a new kind
// must be added to this list as well. The comparison is case-sensitive.
std::optional<SensitiveTextKind> sensitiveTextKindFromRaw(const QString& raw) {
    for (SensitiveTextKind kind : {SensitiveTextKind::email, SensitiveTextKind::token,
                                   SensitiveTextKind::ipv4, SensitiveTextKind::phone}) {
        if (rawValue(kind) == raw) {
            return kind;
        }
    }
    return std::nullopt;
}

QList<SensitiveMatch> scanSensitiveText(const QString& text) {
    QList<SensitiveMatch> found;
    for (const SensitivePattern& pattern : sensitivePatterns()) {
        QRegularExpressionMatchIterator matches = pattern.expression.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            const qsizetype start = match.capturedStart();
            const qsizetype length = match.capturedLength();
            if (splitsCharacter(text, start, start + length)) {
                continue;
            }
            const QString matched = match.captured();
            if (!accepted(pattern.kind, matched)) {
                // A refused match is not recorded, so a later row may still claim the same
                // characters.
                continue;
            }
            // A prefixed token of 40 characters also fits the row for long runs; the prefix row
            // has recorded it by then, and the second match is dropped.
            if (std::any_of(found.cbegin(), found.cend(),
                            [&](const SensitiveMatch& m) { return overlaps(m, start, length); })) {
                continue;
            }
            found.append({pattern.kind, start, length, matched});
        }
    }
    // Matches were collected row by row of the table, not in the order of the text.
    std::stable_sort(found.begin(), found.end(),
                     [](const SensitiveMatch& a, const SensitiveMatch& b) { return a.start < b.start; });
    return found;
}
