#pragma once

#include "Inspector/StylePreset.h"

#include <QList>
#include <QObject>
#include <QVariant>

class Preferences;

// The user's named style presets, kept in the preferences under "vistrola.stylePresets" as one
// data value: a compact UTF-8 JSON array of presets in menu order. The list is read when the store
// is made, again right before every change (so that what another copy of the program saved
// meanwhile is kept) and whenever `reload` asks; it is written whole after every change. Main
// thread only.
//
// What this build cannot read is kept, never dropped by the next write: a stored preset that does
// not decode (damaged, or from a newer build) stays in its place in the stored array, unseen in
// `presets`; a stored value that is not an array at all is copied to "vistrola.stylePresets.unreadable"
// before the first write replaces it. A preset holding a number that is not finite is never saved.
class StylePresetStore : public QObject {
    Q_OBJECT

public:
    static inline const QString preferenceKey = QStringLiteral("vistrola.stylePresets");
    static inline const QString unreadableKey = QStringLiteral("vistrola.stylePresets.unreadable");

    // The store of this process, on the user's preferences; made on first use.
    static StylePresetStore& shared();

    explicit StylePresetStore(Preferences& preferences, QObject* parent = nullptr);

    // The presets that read, in menu order.
    const QList<StylePreset>& presets() const { return m_presets; }
    // How many stored presets did not read and are kept as they are.
    int keptUnreadableCount() const { return static_cast<int>(m_entries.size() - m_presets.size()); }

    // The name as saving keeps it: white space without line breaks trimmed at both ends.
    static QString trimmedName(const QString& name);
    // Appends the snapshot under the trimmed name with a fresh id, replacing every preset of that
    // exact name (letter case counts), and writes the list. A blank name, or a snapshot with a number
    // that is not finite, changes nothing; false then.
    bool save(const QString& name, const StyleSnapshot& snapshot);
    // Removes the preset with that id and writes the list, also when no preset has it.
    void remove(const QUuid& id);
    // Writes the whole list, the kept unreadable presets in their places.
    void persist();
    // Reads the stored list again, for what another copy of the program changed; announces a change.
    void reload();

Q_SIGNALS:
    void presetsChanged();

private:
    // One item of the stored array: a preset that read, or the JSON text of one that did not.
    struct Entry {
        std::optional<StylePreset> preset;
        QByteArray keptText;
        bool operator==(const Entry&) const = default;
    };
    void load();
    void setEntries(QList<Entry> entries);

    Preferences& m_preferences;
    QList<Entry> m_entries;
    QList<StylePreset> m_presets;
    // A stored value that was not an array of presets, until the first write has kept it aside.
    QVariant m_unreadableValue;
};
