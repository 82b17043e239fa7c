/*
 * Words the errors that commands throw and gives each kind an exit status. The named makers build
 * the message and pass it with its kind to the private constructor, so a CLIError is made only
 * through them.
 */
#include "CommandLine/CLIError.h"

#include "CommandLine/ConsoleOutput.h"

// The UTF-8 copy is a member because what() returns a pointer into it; bytes converted inside
// what() would be gone by the time the caller read them.
CLIError::CLIError(Kind kind, const QString& message)
    : m_kind(kind), m_message(message), m_utf8(message.toUtf8()) {}

CLIError CLIError::usage(const QString& message) {
    return CLIError(Kind::usage, message);
}

CLIError CLIError::plainUsage(const QString& message) {
    return CLIError(Kind::plainUsage, message);
}

CLIError CLIError::missingValue(const QString& option) {
    return CLIError(Kind::missingValue, printableText(option) + QStringLiteral(" needs a value."));
}

// Shares the wording and the badValue kind of invalidValue: the allowed text "a, b" ends the
// message as "is not one of a, b."
CLIError CLIError::badValue(const QString& subject, const QString& value, const QString& allowed) {
    return invalidValue(subject, value, QStringLiteral("one of ") + allowed);
}

CLIError CLIError::invalidValue(const QString& subject, const QString& value, const QString& expected) {
    return CLIError(Kind::badValue, printableText(subject) + QStringLiteral(": “") + printableText(value) +
                                        QStringLiteral("” is not ") + expected + QLatin1Char('.'));
}

CLIError CLIError::unreadable(const QString& path) {
    return CLIError(Kind::unreadable, QStringLiteral("Can’t read ") + path + QLatin1Char('.'));
}

CLIError CLIError::encodeFailed(const QString& formatTitle) {
    return CLIError(Kind::encodeFailed,
                    QStringLiteral("The canvas could not be encoded as ") + formatTitle + QLatin1Char('.'));
}

CLIError CLIError::renderFailed(const QString& reason) {
    const QString message = QStringLiteral("The canvas could not be rendered.");
    return CLIError(Kind::renderFailed, reason.isEmpty() ? message : message + QLatin1Char(' ') + reason);
}

CLIError CLIError::captureCancelled() {
    return CLIError(Kind::captureCancelled, QStringLiteral("Capture cancelled."));
}

CLIError CLIError::failure(const QString& description) {
    return CLIError(Kind::failure, description);
}

int CLIError::exitStatus() const {
    // Wrong use ends with 2 and other failures with 1, while a cancelled capture has a status of
    // its own, so a script can tell them apart.
    switch (m_kind) {
    case Kind::usage:
    case Kind::plainUsage:
    case Kind::missingValue:
    case Kind::badValue:
        return 2;
    case Kind::captureCancelled:
        return 130;
    case Kind::unreadable:
    case Kind::encodeFailed:
    case Kind::renderFailed:
    case Kind::failure:
        return 1;
    }
    // Without a default case a compiler can warn about a kind left out above; this return covers a
    // value outside the enum.
    return 1;
}
