/*
 * Builds a Markdown image line from free text and a file name. White space is folded and square
 * brackets are swapped before the length is measured, so the limit applies to the text as written.
 * The limit counts graphemes while the cut needs a UTF-16 position, and the two boundary helpers
 * bridge that difference.
 */
#include "Analysis/Text/MarkdownImageLine.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace {

constexpr int altTextCharacters = 140;

// The positions where each of the first `count` user-perceived characters ends.
qsizetype endOfCharacters(const QString& text, int count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        end = finder.toNextBoundary();
        if (end < 0) {
            // The finder gives -1 past the last boundary: a text with fewer than `count`
            // characters is taken whole.
            return text.size();
        }
    }
    return end;
}

int characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0) {
        ++count;
    }
    return count;
}

// Spaces and tabs only: a cut never leaves a line break to trim.
QString trimmedOfSpaces(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto isSpace = [](QChar c) {
        return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
    };
    while (start < end && isSpace(text.at(start))) {
        ++start;
    }
    while (end > start && isSpace(text.at(end - 1))) {
        --end;
    }
    return text.mid(start, end - start);
}

QString linkTarget(const QString& fileName) {
    static const QRegularExpression needsBrackets(QStringLiteral(R"([\s()<>])"));
    if (!fileName.contains(needsBrackets)) {
        return fileName;
    }
    // Angle brackets inside would end the target early, so they are percent-encoded first: `a
    // <b.png` becomes `<a %3Cb.png>`.
    QString inside = fileName;
    inside.replace(QLatin1Char('<'), QStringLiteral("%3C")).replace(QLatin1Char('>'), QStringLiteral("%3E"));
    return QLatin1Char('<') + inside + QLatin1Char('>');
}

} // namespace

QString markdownImageLine(const QString& text, const QString& fileName) {
    QString alt = text.simplified();
    // A square bracket in the text could close the alternative text too soon.
    alt.replace(QLatin1Char('['), QLatin1Char('(')).replace(QLatin1Char(']'), QLatin1Char(')'));
    if (alt.isEmpty()) {
        alt = QStringLiteral("Screenshot");
    } else if (characterCount(alt) > altTextCharacters) {
        // The cut may fall just after a space, which is trimmed so that the ellipsis follows a
        // word.
        alt = trimmedOfSpaces(alt.left(endOfCharacters(alt, altTextCharacters))) + QChar(0x2026);
    }
    return QStringLiteral("![") + alt + QStringLiteral("](") + linkTarget(fileName) + QLatin1Char(')');
}
