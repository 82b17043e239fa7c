/*
 * Encodes text as UTF-8 and JSON values as indented text, then sends the bytes to file descriptor
 * 1 or 2. The printing functions all end in writeAll, which returns once the whole buffer is taken
 * and throws otherwise, so output appears in call order. A JSON value is checked before its first
 * byte goes out, so a refused one prints nothing. printableText only builds a string: the print
 * functions don't call it, so callers escape outside text themselves.
 */
#include "CommandLine/ConsoleOutput.h"

#include "CommandLine/CLIError.h"
#include "Document/File/OrderedJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace {

// One write may take fewer bytes than asked, as a pipe often does, so pointer and count move on by
// what was taken: 10 bytes with 4 written leaves 6 for the next round. An empty buffer makes no
// system call.
void writeAll(int descriptor, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype remaining = bytes.size();
    while (remaining > 0) {
        const ssize_t written = ::write(descriptor, data, static_cast<size_t>(remaining));
        if (written < 0) {
            // A signal interrupted the call before any byte was taken, so the same range is tried
            // again.
            if (errno == EINTR) {
                continue;
            }
            const QString stream = descriptor == STDOUT_FILENO ? QStringLiteral("standard output")
                                                               : QStringLiteral("standard error");
            throw CLIError::failure(QStringLiteral("Could not write to ") + stream + QStringLiteral(": ") +
                                    QString::fromLocal8Bit(std::strerror(errno)) + QLatin1Char('.'));
        }
        data += written;
        remaining -= written;
    }
}

} // namespace

void printLine(const QString& text) {
    writeAll(STDOUT_FILENO, (text + QLatin1Char('\n')).toUtf8());
}

void printErrorLine(const QString& text) {
    writeAll(STDERR_FILENO, (text + QLatin1Char('\n')).toUtf8());
}

void printJSON(const QJsonValue& value) {
    if (!value.isObject() && !value.isArray()) {
        throw CLIError::failure(QStringLiteral("Only an object or an array can be written as JSON."));
    }
    // Qt would quietly write a non-finite number as null.
    if (!holdsOnlyFiniteNumbers(value)) {
        throw CLIError::failure(QStringLiteral("A number that is not finite cannot be written as JSON."));
    }
    // QJsonObject keeps its keys sorted and Qt never escapes "/".
    const QJsonDocument document =
        value.isObject() ? QJsonDocument(value.toObject()) : QJsonDocument(value.toArray());
    QByteArray bytes = document.toJson(QJsonDocument::Indented);
    // Indented output from Qt already ends in a line feed; dropping it here leaves exactly one
    // after the write below.
    while (bytes.endsWith('\n')) {
        bytes.chop(1);
    }
    writeAll(STDOUT_FILENO, bytes);
    writeAll(STDOUT_FILENO, QByteArrayLiteral("\n"));
}

void writeStandardOutput(const QByteArray& bytes) {
    writeAll(STDOUT_FILENO, bytes);
}

bool standardOutputIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

QString printableText(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar character : text) {
        const QChar::Category category = character.category();
        if (category != QChar::Other_Control && category != QChar::Other_Format) {
            result.append(character);
        } else if (character.unicode() < 0x100) {
            result.append(
                QStringLiteral("\\x") +
                QString::number(character.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0')));
        } else {
            result.append(
                QStringLiteral("\\u{") +
                QString::number(character.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')) +
                QLatin1Char('}'));
        }
    }
    return result;
}
