#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// Which session bus a test and the programs it starts reach. By default none: the address names a
// socket that does not exist, so libdbus never autolaunches a bus on the test's X display (as it
// does with dbus-x11 installed and no address set) and nothing reaches the desktop's own bus.
QString noSessionBusAddress();

// A bus configuration for private buses: anyone on it may talk and own names, and it starts no
// services of its own, so nothing installed on the machine is activated on it.
QString privateSessionBusConfig();

// A private session bus for as long as this object lives. Meanwhile it is this process's
// DBUS_SESSION_BUS_ADDRESS, so the programs the test starts meet on it; the previous address comes
// back when it ends.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the bus did not start.
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
    QByteArray m_previousAddress;
};
