/*
 * Blanks the dictionary that a PDF's last trailer names under /Info. The reference found there
 * gives an object header to search for, and the scanners above find where that object's dictionary
 * ends. Every step that finds nothing returns the bytes as they came.
 */
#include "Capture/PdfDocumentInformation.h"

#include <QRegularExpression>
#include <optional>

namespace {

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// The index just past the literal string that opens at `open` (a "("), with its escapes and
// balanced inner parentheses; none when it does not end.
std::optional<qsizetype> pastLiteralString(const QByteArray& pdf, qsizetype open) {
    // The opening parenthesis itself raises this to 1, so "(a(b)c)" scanned from 0 returns 7.
    int depth = 0;
    for (qsizetype i = open; i < pdf.size(); ++i) {
        const char c = pdf[i];
        if (c == '\\') {
            ++i;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return std::nullopt;
}

// The index of the ">>" that closes the dictionary whose "<<" is at `open`.
std::optional<qsizetype> dictionaryClose(const QByteArray& pdf, qsizetype open) {
    int depth = 0;
    qsizetype i = open;
    while (i + 1 < pdf.size()) {
        const char c = pdf[i];
        // Strings are skipped whole, since a ">>" inside a title is text.
        if (c == '(') {
            const std::optional<qsizetype> past = pastLiteralString(pdf, i);
            if (!past) {
                return std::nullopt;
            }
            i = *past;
        } else if (c == '<' && pdf[i + 1] == '<') {
            ++depth;
            i += 2;
        } else if (c == '>' && pdf[i + 1] == '>') {
            if (--depth == 0) {
                return i;
            }
            // Both characters are consumed, otherwise the middle of ">>>>" would count as another
            // close: "<</A<</B 1>>>>" gives 12.
            i += 2;
        } else if (c == '<') {
            // A hexadecimal string.
            const qsizetype end = pdf.indexOf('>', i);
            if (end < 0) {
                return std::nullopt;
            }
            i = end + 1;
        } else {
            ++i;
        }
    }
    return std::nullopt;
}

} // namespace

QByteArray withoutDocumentInformation(QByteArray pdf) {
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    if (trailer < 0) {
        return pdf;
    }
    static const QRegularExpression reference(QStringLiteral("/Info\\s+(\\d+)\\s+(\\d+)\\s+R"));
    // Latin-1 turns each byte into one character, so binary data cannot upset the match.
    const QRegularExpressionMatch named = reference.match(QString::fromLatin1(pdf.mid(trailer)));
    if (!named.hasMatch()) {
        return pdf;
    }
    const QByteArray header = named.captured(1).toLatin1() + ' ' + named.captured(2).toLatin1() + " obj";
    // The line break in front keeps "7 0 obj" from matching inside "17 0 obj".
    qsizetype object = pdf.indexOf('\n' + header);
    if (object < 0) {
        object = pdf.indexOf('\r' + header);
    }
    if (object < 0) {
        return pdf;
    }
    qsizetype open = object + 1 + header.size();
    while (open < pdf.size() && isWhiteSpace(pdf[open])) {
        ++open;
    }
    if (!pdf.mid(open, 2).startsWith("<<")) {
        return pdf;
    }
    const std::optional<qsizetype> close = dictionaryClose(pdf, open);
    if (!close) {
        return pdf;
    }
    // Both delimiters stay, leaving a valid empty dictionary.
    for (qsizetype i = open + 2; i < *close; ++i) {
        pdf[i] = ' ';
    }
    return pdf;
}
