#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The error of a command: carries the message shown after "vistrola: " and the exit status the
// process ends with.
class CLIError : public std::exception {
public:
    enum class Kind {
        usage,            // a wrong use; the command's usage text follows the message
        plainUsage,       // a wrong use that the message explains in full, without the usage text
        missingValue,     // an option without its value
        badValue,         // a value outside what an option accepts
        unreadable,       // an input file that cannot be read
        encodeFailed,     // the picture could not be encoded
        renderFailed,     // the canvas could not be rendered
        captureCancelled, // the screenshot tool produced no picture
        failure,          // any other failure, described by its own text
    };

    static CLIError usage(const QString& message);
    static CLIError plainUsage(const QString& message);
    static CLIError missingValue(const QString& option);
    // The subject and the value are shown with control characters escaped.
    static CLIError badValue(const QString& subject, const QString& value, const QString& allowed);
    // "“value” is not `expected`", for a value described rather than listed ("a number").
    static CLIError invalidValue(const QString& subject, const QString& value, const QString& expected);
    static CLIError unreadable(const QString& path);
    static CLIError encodeFailed(const QString& formatTitle);
    // `reason`, when given, follows the message as a sentence of its own.
    static CLIError renderFailed(const QString& reason = QString());
    static CLIError captureCancelled();
    static CLIError failure(const QString& description);

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    int exitStatus() const;
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    CLIError(Kind kind, const QString& message);

    Kind m_kind;
    QString m_message;
    QByteArray m_utf8;
};
