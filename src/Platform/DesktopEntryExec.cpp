/*
 * Turns a list of program arguments into a desktop entry's Exec value and back. Writing works in
 * layers: quote each word, double its percent signs, join with spaces, then escape the whole line
 * as a string value. Reading undoes them from the outside in, first the string escapes, then
 * quotes, percent signs and spaces in one pass. The order matters because both layers use the
 * backslash.
 */
#include "Platform/DesktopEntryExec.h"

namespace {

// Characters that make the desktop split or expand a word unless it is quoted.
const QString execReservedCharacters = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
// Characters that need a backslash inside double quotes.
const QString execQuotedEscapes = QStringLiteral("\"`$\\");

// A word free of reserved characters passes unchanged. An empty one becomes a pair of quotes, or
// it would vanish when the words are joined.
QString quotedExecWord(const QString& word) {
    const bool needsQuotes = word.isEmpty() || std::any_of(word.begin(), word.end(), [](QChar c) {
                                 return execReservedCharacters.contains(c);
                             });
    if (!needsQuotes) {
        return word;
    }
    QString quoted = QStringLiteral("\"");
    for (const QChar c : word) {
        if (execQuotedEscapes.contains(c)) {
            quoted += QLatin1Char('\\');
        }
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// The escapes of every string value: a backslash, a newline, a tab and a carriage return.
QString escapedStringValue(const QString& text) {
    QString escaped;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            escaped += QStringLiteral("\\\\");
            break;
        case '\n':
            escaped += QStringLiteral("\\n");
            break;
        case '\t':
            escaped += QStringLiteral("\\t");
            break;
        case '\r':
            escaped += QStringLiteral("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Skipping past the character after a backslash keeps a doubled one from starting another escape:
// \\n yields a backslash and an n, not a newline. An unknown escape loses its backslash, and a
// lone one at the end stays.
QString unescapedStringValue(const QString& text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\') || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const QChar next = text[++i];
        switch (next.unicode()) {
        case 's':
            plain += QLatin1Char(' ');
            break;
        case 'n':
            plain += QLatin1Char('\n');
            break;
        case 't':
            plain += QLatin1Char('\t');
            break;
        case 'r':
            plain += QLatin1Char('\r');
            break;
        default:
            plain += next;
        }
    }
    return plain;
}

} // namespace

QString desktopEntryExecValue(const QStringList& words) {
    QStringList quoted;
    for (const QString& word : words) {
        // The word 50% $x becomes "50%% \$x" here, and the string escapes below then make it "50%%
        // \\$x".
        quoted.append(quotedExecWord(word).replace(QLatin1Char('%'), QStringLiteral("%%")));
    }
    return escapedStringValue(quoted.join(QLatin1Char(' ')));
}

QStringList desktopEntryExecWords(const QString& value) {
    const QString line = unescapedStringValue(value);
    QStringList words;
    QString word;
    // Kept apart from whether the word is empty, so that a quoted empty argument still counts as a
    // word.
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < line.size() &&
                       execQuotedEscapes.contains(line[i + 1])) {
                // A backslash before some other character is literal and is kept by the last
                // branch.
                word += line[++i];
            } else if (c == QLatin1Char('%') && i + 1 < line.size()) {
                // The character after the percent sign is consumed either way, so a field code
                // inside quotes leaves nothing behind.
                if (line[++i] == QLatin1Char('%')) {
                    word += c;
                }
            } else {
                word += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ')) {
            if (inWord) {
                words.append(word);
                word.clear();
                inWord = false;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else if (c == QLatin1Char('%') && i + 1 < line.size()) {
            // A field code stands for the files the desktop hands over; "%%" is a percent sign.
            if (line[++i] == QLatin1Char('%')) {
                word += c;
                // Set for a literal percent sign only, so an argument that is just a field code
                // adds no empty word.
                inWord = true;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    // Words already finished are dropped too, so a caller never gets part of a command line.
    if (quoted) {
        return {};
    }
    if (inWord) {
        words.append(word);
    }
    return words;
}
