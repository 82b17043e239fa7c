/*
 * Holds the list as entries, each a decoded preset or the raw JSON text of one that did not
 * decode. Loading turns the stored array into entries, and setEntries derives the visible presets
 * from them. A save or removal reloads first, filters the fresh entries into a new list, installs
 * it and then writes the array back. So presetsChanged goes out before the changed list is in the
 * preferences.
 */
#include "Inspector/StylePresetStore.h"

#include "Document/File/HexColor.h"
#include "Platform/Preferences.h"

#include <QJsonArray>
#include <QJsonDocument>

StylePresetStore& StylePresetStore::shared() {
    static StylePresetStore store(Preferences::shared());
    return store;
}

StylePresetStore::StylePresetStore(Preferences& preferences, QObject* parent)
    : QObject(parent), m_preferences(preferences) {
    load();
}

void StylePresetStore::load() {
    QList<Entry> entries;
    if (m_preferences.contains(preferenceKey)) {
        const std::optional<QByteArray> data = m_preferences.dataValue(preferenceKey);
        const QJsonDocument document = data ? QJsonDocument::fromJson(*data) : QJsonDocument();
        if (!document.isArray()) {
            // The value is held as stored, whatever its type, until persist sets it aside. The
            // loop below then runs zero times, as array() of a document that is no array is empty.
            m_unreadableValue = m_preferences.storedValue(preferenceKey);
        }
        for (const QJsonValue& item : document.array()) {
            if (std::optional<StylePreset> preset = StylePreset::fromJson(item)) {
                entries.append(Entry{std::move(preset), {}});
            } else {
                entries.append(Entry{std::nullopt, jsonValueText(item).value_or(QByteArray("null"))});
            }
        }
    }
    // An unchanged list emits nothing. The size test must come first: this form of std::equal
    // reads as many items from m_entries as entries has.
    if (entries.size() != m_entries.size() ||
        !std::equal(entries.begin(), entries.end(), m_entries.begin())) {
        setEntries(std::move(entries));
    }
}

void StylePresetStore::reload() {
    m_preferences.sync();
    load();
}

void StylePresetStore::setEntries(QList<Entry> entries) {
    m_entries = std::move(entries);
    m_presets.clear();
    for (const Entry& entry : m_entries) {
        if (entry.preset) {
            m_presets.append(*entry.preset);
        }
    }
    Q_EMIT presetsChanged();
}

QString StylePresetStore::trimmedName(const QString& name) {
    return trimmedHorizontally(name);
}

bool StylePresetStore::save(const QString& name, const StyleSnapshot& snapshot) {
    const QString trimmed = trimmedName(name);
    StylePreset preset{QUuid::createUuid(), trimmed, snapshot};
    // A number that is not finite has no stored form: such a preset would never reach the disk.
    std::optional<QByteArray> text = preset.jsonText();
    if (trimmed.isEmpty() || !text) {
        return false;
    }
    // What another copy of the program saved meanwhile stays.
    reload();
    // Saving "Red" over Red, an unreadable item and Blue gives the unreadable item, Blue, then the
    // new Red.
    QList<Entry> entries;
    for (const Entry& entry : std::as_const(m_entries)) {
        if (!entry.preset || entry.preset->name != trimmed) {
            entries.append(entry);
        }
    }
    entries.append(Entry{std::move(preset), {}});
    setEntries(std::move(entries));
    persist();
    return true;
}

void StylePresetStore::remove(const QUuid& id) {
    reload();
    QList<Entry> entries;
    for (const Entry& entry : std::as_const(m_entries)) {
        if (!entry.preset || entry.preset->id != id) {
            entries.append(entry);
        }
    }
    setEntries(std::move(entries));
    persist();
}

void StylePresetStore::persist() {
    QList<QByteArray> items;
    for (const Entry& entry : std::as_const(m_entries)) {
        if (!entry.preset) {
            items.append(entry.keptText);
        } else if (const std::optional<QByteArray> text = entry.preset->jsonText()) {
            items.append(*text);
        }
    }
    // This copy must precede the write below, which replaces the original. Clearing it keeps later
    // writes from copying it again.
    if (m_unreadableValue.isValid()) {
        m_preferences.setValue(unreadableKey, m_unreadableValue);
        m_unreadableValue.clear();
    }
    m_preferences.setValue(preferenceKey, jsonArrayText(items));
    m_preferences.sync();
}
