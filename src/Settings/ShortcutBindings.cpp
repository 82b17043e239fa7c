/*
 * Reads a command's current key by looking up its entry in the preferences, decoding the stored
 * JSON and falling back to the catalogue's default when there is no entry. The readers share one
 * borrowed Preferences pointer, so that object must outlive the bindings. encode and decode form
 * the two ends of the stored form and must change together.
 */
#include "Settings/ShortcutBindings.h"

#include "Platform/Preferences.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

const QString keyCodeMember = QStringLiteral("keyCode");
const QString modifiersMember = QStringLiteral("modifiers");

// A JSON number that is a whole number in range, else none.
std::optional<int> wholeNumber(const QJsonValue& value, int minimum, int maximum) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    // The range is tested before the cast, since converting a double that does not fit an int is
    // undefined. 24.5 fails the floor test.
    if (!std::isfinite(number) || number != std::floor(number) || number < minimum || number > maximum) {
        return std::nullopt;
    }
    return int(number);
}

} // namespace

ShortcutBindings ShortcutBindings::shared() {
    return ShortcutBindings(Preferences::shared());
}

QString ShortcutBindings::preferenceKey(const QString& name) {
    return QStringLiteral("shortcuts/") + name;
}

QString ShortcutBindings::encode(const KeyShortcut& key) {
    // The stored bits are this class's own masks, not Qt's flag values: Ctrl+Shift becomes 256 +
    // 512 = 768.
    int mask = 0;
    if (key.modifiers & Qt::ControlModifier) {
        mask |= ctrlMask;
    }
    if (key.modifiers & Qt::ShiftModifier) {
        mask |= shiftMask;
    }
    if (key.modifiers & Qt::AltModifier) {
        mask |= altMask;
    }
    if (key.modifiers & Qt::MetaModifier) {
        mask |= metaMask;
    }
    const QJsonObject object{{keyCodeMember, int(key.keyCode)}, {modifiersMember, mask}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<KeyShortcut> ShortcutBindings::decode(const QString& stored) {
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8());
    if (!document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    // X keycodes run from 8 to 255.
    const std::optional<int> keyCode = wholeNumber(object.value(keyCodeMember), 8, 255);
    // Bits outside the four masks pass this range check and are then ignored, so 257 reads as
    // plain Ctrl.
    const std::optional<int> mask = wholeNumber(object.value(modifiersMember), 0, 0xFFFF);
    if (!keyCode || !mask) {
        return std::nullopt;
    }
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ControlModifier, *mask & ctrlMask);
    modifiers.setFlag(Qt::ShiftModifier, *mask & shiftMask);
    modifiers.setFlag(Qt::AltModifier, *mask & altMask);
    modifiers.setFlag(Qt::MetaModifier, *mask & metaMask);
    return KeyShortcut(quint32(*keyCode), modifiers);
}

// Only an absent entry gives the default. An entry that yields no string, or one that does not
// decode, gives no key.
std::optional<KeyShortcut> ShortcutBindings::currentKey(const ShortcutName& name) const {
    const QString key = preferenceKey(name.name);
    if (!m_preferences->contains(key)) {
        return name.defaultKey;
    }
    const std::optional<QString> stored = m_preferences->stringValue(key);
    return stored ? decode(*stored) : std::nullopt;
}

QString ShortcutBindings::keyText(ShortcutAction action) const {
    const std::optional<KeyShortcut> key = currentKey(action);
    return key ? displayText(*key) : noKeyText();
}

// Compares keys, not the presence of an entry, so storing the default key again does not count as
// customized.
bool ShortcutBindings::isCustomized(ShortcutAction action) const {
    return currentKey(action) != shortcutName(action).defaultKey;
}
