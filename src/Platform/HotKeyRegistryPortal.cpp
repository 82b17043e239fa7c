/*
 * Obtains system-wide keys from the desktop portal over D-Bus, where each request is answered
 * later by a Response signal. A grabbed key waits until a session exists, is then sent in a bind
 * together with the others waiting, and counts as bound unless the desktop refuses. One bind runs
 * at a time, and its answer starts the next. Being bound and being held are tracked apart: an
 * activation is announced only for a held key, which is how release and pause work without
 * unbinding.
 */
#include "Platform/HotKeyRegistryPortal.h"

#include "Platform/PortalRequestPath.h"
#include "Platform/PortalScreenshotTool.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QUuid>

namespace {

// The probe blocks the calling thread, at most for this long.
constexpr int portalProbeMs = 5000;
// Stands in for a Response when the call itself fails; the handlers only tell zero from nonzero.
constexpr uint portalRefused = 2;

// One entry of BindShortcuts' a(sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

// The order of the fields has to match the signature (sa{sv}), here and in the reading operator.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// The Id128 form is 32 hex digits without braces or hyphens, which are not allowed in the D-Bus
// object path derived from the token.
QString newToken() {
    return QStringLiteral("vistrola_") + QUuid::createUuid().toString(QUuid::Id128);
}

QDBusMessage portalCall(const QString& method) {
    return QDBusMessage::createMethodCall(QLatin1String(PortalScreenshotTool::service),
                                          QLatin1String(PortalScreenshotTool::path),
                                          QLatin1String(HotKeyRegistryPortal::shortcutsInterface), method);
}

// X keycodes (evdev code plus 8) of the US layout and their keysym names.
struct KeyName {
    quint32 keyCode;
    const char* name;
};

// A key code that is not listed, such as 37, gets no preferred trigger but can still be bound.
constexpr KeyName keyNames[] = {
    {9, "Escape"},  {10, "1"},           {11, "2"},
    {12, "3"},      {13, "4"},           {14, "5"},
    {15, "6"},      {16, "7"},           {17, "8"},
    {18, "9"},      {19, "0"},           {20, "minus"},
    {21, "equal"},  {22, "BackSpace"},   {23, "Tab"},
    {24, "q"},      {25, "w"},           {26, "e"},
    {27, "r"},      {28, "t"},           {29, "y"},
    {30, "u"},      {31, "i"},           {32, "o"},
    {33, "p"},      {34, "bracketleft"}, {35, "bracketright"},
    {36, "Return"}, {38, "a"},           {39, "s"},
    {40, "d"},      {41, "f"},           {42, "g"},
    {43, "h"},      {44, "j"},           {45, "k"},
    {46, "l"},      {47, "semicolon"},   {48, "apostrophe"},
    {49, "grave"},  {51, "backslash"},   {52, "z"},
    {53, "x"},      {54, "c"},           {55, "v"},
    {56, "b"},      {57, "n"},           {58, "m"},
    {59, "comma"},  {60, "period"},      {61, "slash"},
    {65, "space"},  {67, "F1"},          {68, "F2"},
    {69, "F3"},     {70, "F4"},          {71, "F5"},
    {72, "F6"},     {73, "F7"},          {74, "F8"},
    {75, "F9"},     {76, "F10"},         {95, "F11"},
    {96, "F12"},    {107, "Print"},
};

} // namespace

// Has to stand at global scope, outside the unnamed namespace that holds the type.
Q_DECLARE_METATYPE(PortalShortcut)

HotKeyRegistryPortal::HotKeyRegistryPortal(QDBusConnection bus) : m_bus(std::move(bus)) {
    // Both the entry and its list must be registered before BindShortcuts is called, or Qt cannot
    // marshal the argument.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

bool HotKeyRegistryPortal::isOffered(const QDBusConnection& bus) {
    if (!bus.isConnected() || !bus.interface()) {
        return false;
    }
    QDBusMessage probe = QDBusMessage::createMethodCall(
        QLatin1String(PortalScreenshotTool::service), QLatin1String(PortalScreenshotTool::path),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    // The version number itself is not looked at: any normal reply shows that the interface
    // exists, while an error or a timeout counts as not offered.
    probe << QLatin1String(shortcutsInterface) << QStringLiteral("version");
    return bus.call(probe, QDBus::Block, portalProbeMs).type() == QDBusMessage::ReplyMessage;
}

// Computed from the key alone, because activated finds the key by computing the id again. Key code
// 13 with Control and Shift gives "key-13-100663296", the modifiers being Qt's flag values added
// up in decimal.
QString HotKeyRegistryPortal::shortcutId(const HotKey& key) {
    return QStringLiteral("key-%1-%2").arg(key.keyCode).arg(key.modifiers.toInt());
}

QString HotKeyRegistryPortal::preferredTrigger(const HotKey& key) {
    const auto* found = std::find_if(std::begin(keyNames), std::end(keyNames),
                                     [&key](const KeyName& known) { return known.keyCode == key.keyCode; });
    if (found == std::end(keyNames)) {
        return {};
    }
    QStringList parts;
    // The order of this table fixes the order in the text: key code 107 with Alt and Control gives
    // "CTRL+ALT+Print".
    const std::pair<Qt::KeyboardModifier, const char*> modifierNames[] = {{Qt::ControlModifier, "CTRL"},
                                                                          {Qt::AltModifier, "ALT"},
                                                                          {Qt::ShiftModifier, "SHIFT"},
                                                                          {Qt::MetaModifier, "LOGO"}};
    for (const auto& [modifier, name] : modifierNames) {
        if (key.modifiers.testFlag(modifier)) {
            parts.append(QLatin1String(name));
        }
    }
    parts.append(QLatin1String(found->name));
    return parts.join(QLatin1Char('+'));
}

HotKeyGrab HotKeyRegistryPortal::grabKey(const HotKey& key) {
    if (!m_held.contains(key)) {
        m_held.append(key);
    }
    // A key bound earlier and then released or paused needs no new bind; being in m_held again is
    // enough for its activations to count.
    if (!m_bound.contains(key) && !m_waiting.contains(key)) {
        m_waiting.append(key);
    }
    // After a failed attempt the session is still empty, so the next grab tries to create one
    // again.
    if (m_session.isEmpty()) {
        createSession();
    } else {
        bindWaitingKeys();
    }
    // The desktop answers later; a key it refuses is announced through `lost`.
    return HotKeyGrab::Grabbed;
}

void HotKeyRegistryPortal::releaseKey(const HotKey& key) {
    m_held.removeOne(key);
}

// The reply to a portal call says only whether the request was accepted; the outcome comes in the
// Response signal. This covers the case where no such signal will come, by running `refused` in
// its place. The watcher belongs to the registry, and the connection ends with it, so the callback
// cannot run on a destroyed registry.
void HotKeyRegistryPortal::whenRefused(const QDBusMessage& call, std::function<void()> refused) {
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, refused = std::move(refused)] {
        watcher->deleteLater();
        // A portal without the method, or one that failed the call, never sends a Response.
        if (watcher->isError()) {
            refused();
        }
    });
}

// Must run before the call is sent, since the Response could otherwise arrive with nobody
// listening. That is possible because the request's path follows from the token we choose. The
// returned path is kept for disconnecting later.
QString HotKeyRegistryPortal::listenForResponse(const QString& token, const char* slot) {
    const QString path = portalObjectPath(m_bus, token);
    m_bus.connect(QLatin1String(PortalScreenshotTool::service), path,
                  QLatin1String(PortalScreenshotTool::requestInterface), QStringLiteral("Response"), this,
                  slot);
    return path;
}

void HotKeyRegistryPortal::createSession() {
    // Keys grabbed while the session is being created just join m_waiting and are bound together
    // once it exists.
    if (m_creatingSession) {
        return;
    }
    m_creatingSession = true;
    const QString token = newToken();
    m_sessionRequest = listenForResponse(token, SLOT(sessionCreated(uint, QVariantMap)));
    QDBusMessage call = portalCall(QStringLiteral("CreateSession"));
    call << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("session_handle_token"), newToken()}};
    whenRefused(call, [this] { sessionCreated(portalRefused, {}); });
}

void HotKeyRegistryPortal::sessionCreated(uint response, const QVariantMap& results) {
    m_creatingSession = false;
    m_bus.disconnect(QLatin1String(PortalScreenshotTool::service), m_sessionRequest,
                     QLatin1String(PortalScreenshotTool::requestInterface), QStringLiteral("Response"), this,
                     SLOT(sessionCreated(uint, QVariantMap)));
    // A string in the portal's documentation, an object path from some desktops.
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    const QString session =
        handle.canConvert<QDBusObjectPath>() && handle.metaType() == QMetaType::fromType<QDBusObjectPath>()
            ? handle.value<QDBusObjectPath>().path()
            : handle.toString();
    if (response != 0 || session.isEmpty()) {
        // The list is emptied before any signal goes out, so a slot that grabs again adds to a
        // fresh list instead of the one being walked.
        const QList<HotKey> refused = std::exchange(m_waiting, {});
        for (const HotKey& key : refused) {
            m_held.removeOne(key);
            Q_EMIT lost(key);
        }
        return;
    }
    m_session = session;
    // Subscribed once per session and before the first bind, so that no activation of a bound key
    // is missed.
    m_bus.connect(QLatin1String(PortalScreenshotTool::service), QLatin1String(PortalScreenshotTool::path),
                  QLatin1String(shortcutsInterface), QStringLiteral("Activated"), this,
                  SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    bindWaitingKeys();
}

void HotKeyRegistryPortal::bindWaitingKeys() {
    // If A is being bound when B is grabbed, B stays in m_waiting until shortcutsBound calls here
    // again. The empty list ends that chain.
    if (m_waiting.isEmpty() || !m_bindRequest.isEmpty()) {
        return;
    }
    m_binding = std::exchange(m_waiting, {});
    // Marked as bound already on sending, so that a key released and grabbed again meanwhile is
    // not queued twice. A refusal takes the mark back.
    m_bound += m_binding;
    QList<PortalShortcut> shortcuts;
    for (const HotKey& key : std::as_const(m_binding)) {
        QVariantMap properties{
            {QStringLiteral("description"),
             QStringLiteral("Vistrola: %1")
                 .arg(preferredTrigger(key).isEmpty() ? shortcutId(key) : preferredTrigger(key))}};
        // Without a name for the key, the choice of trigger is left to the desktop, and the
        // description shows the id instead.
        if (!preferredTrigger(key).isEmpty()) {
            properties.insert(QStringLiteral("preferred_trigger"), preferredTrigger(key));
        }
        shortcuts.append({shortcutId(key), properties});
    }
    const QString token = newToken();
    m_bindRequest = listenForResponse(token, SLOT(shortcutsBound(uint, QVariantMap)));
    QDBusMessage call = portalCall(QStringLiteral("BindShortcuts"));
    call << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(shortcuts) << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token}};
    whenRefused(call, [this] { shortcutsBound(portalRefused, {}); });
}

void HotKeyRegistryPortal::shortcutsBound(uint response, const QVariantMap&) {
    m_bus.disconnect(QLatin1String(PortalScreenshotTool::service), m_bindRequest,
                     QLatin1String(PortalScreenshotTool::requestInterface), QStringLiteral("Response"), this,
                     SLOT(shortcutsBound(uint, QVariantMap)));
    // Has to be cleared before bindWaitingKeys below, which takes a path here as a bind still
    // under way.
    m_bindRequest.clear();
    const QList<HotKey> bound = std::exchange(m_binding, {});
    if (response != 0) {
        for (const HotKey& key : bound) {
            // Forgotten as bound, so a later grab asks the desktop again. A key released in the
            // meantime is dropped without `lost`, as nobody holds it any more.
            m_bound.removeOne(key);
            if (m_held.removeOne(key)) {
                Q_EMIT lost(key);
            }
        }
    }
    bindWaitingKeys();
}

void HotKeyRegistryPortal::activated(const QDBusObjectPath& session, const QString& shortcut, qulonglong,
                                     const QVariantMap&) {
    // The subscription names the portal's common object path, not a session, so the session has to
    // be compared here.
    if (session.path() != m_session) {
        return;
    }
    // A key that is bound but released or paused is not in this list, and its activation ends here
    // without a signal.
    for (const HotKey& key : std::as_const(m_held)) {
        if (shortcutId(key) == shortcut) {
            announcePress(key);
            return;
        }
    }
}
