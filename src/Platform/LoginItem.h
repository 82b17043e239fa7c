#pragma once

#include <QString>
#include <optional>

// Whether the desktop starts Vistrola when the user logs in. The settings' "Open at login" switch
// shows `isEnabled`, calls `setEnabled` only when the wanted state differs, and reads the state
// back afterwards, whether or not the change went through.
class LoginItem {
public:
    virtual ~LoginItem() = default;

    // Read back from where the entry lives, never remembered.
    virtual bool isEnabled() const = 0;
    // Adds or removes the entry; why that failed, in words for the user ("The folder … could not
    // be made."), or nothing on success. After a failure the state is as it was.
    virtual std::optional<QString> setEnabled(bool enabled) = 0;
};
