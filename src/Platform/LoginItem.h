#pragma once

#include <QString>
#include <stdexcept>

// Why starting at login could not be switched, in words for the user ("The folder … could not be
// made: Permission denied").
class LoginItemError : public std::runtime_error {
public:
    explicit LoginItemError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Whether the desktop starts Vistrola when the user logs in. The settings' "Open at login" switch
// shows `isEnabled`, calls `setEnabled` only when the wanted state differs, and reads the state
// back afterwards, whether or not the change went through.
class LoginItem {
public:
    virtual ~LoginItem() = default;

    virtual bool isEnabled() const = 0;
    // Throws `LoginItemError` when the change cannot be made; the state is then as it was.
    virtual void setEnabled(bool enabled) = 0;
};
