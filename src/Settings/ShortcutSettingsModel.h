#pragma once

#include "Settings/ShortcutCatalogue.h"
#include "Settings/ShortcutStore.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

// One section of the Shortcuts tab: a group with the commands it lists.
struct ShortcutSettingsSection {
    ShortcutGroup group;
    QList<ShortcutAction> actions;

    friend bool operator==(const ShortcutSettingsSection&, const ShortcutSettingsSection&) = default;
};

// What the Shortcuts tab shows, without its widgets: the search, the folded sections, the banner
// of shared keys and the restores. Nothing is cached: every answer reads the store afresh, so the
// tab follows bindings changed anywhere. The search and the folds are the tab's own and are never
// stored; a search never changes the folds.
class ShortcutSettingsModel : public QObject {
    Q_OBJECT

public:
    explicit ShortcutSettingsModel(ShortcutStore& store, QObject* parent = nullptr);

    ShortcutStore& store() { return m_store; }

    // The search field's text exactly as typed.
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    // The query without the spaces and tabs around it, lower-cased.
    QString searchText() const;
    bool isSearching() const { return !searchText().isEmpty(); }

    // The listed groups in order, each with the commands the search keeps; groups that keep none
    // (and the groups without commands) are left out.
    QList<ShortcutSettingsSection> visibleSections();
    // The text a command is searched by: title, detail and key text, lower-cased.
    QString searchLine(ShortcutAction action);

    bool isCollapsed(ShortcutGroup group) const { return m_collapsed.contains(rawValue(group)); }
    // Open while searching; otherwise when not folded.
    bool isOpen(ShortcutGroup group) const { return isSearching() || !isCollapsed(group); }
    // A header click: folds or opens the section; does nothing during a search.
    void toggle(ShortcutGroup group);
    // "Collapse all" folds every section; "Expand all" opens every section.
    QString foldAllTitle() const;
    bool isFoldAllEnabled() const { return !isSearching(); }
    void foldAll();
    // The header's tooltip: empty during a search.
    QString headerToolTip(ShortcutGroup group) const;

    bool isRestoreDefaultsEnabled();
    // Every command back on its default key, then only the capture keys held system-wide.
    void restoreDefaults();
    // The same for every command of one group, also those a search hides.
    void restoreSection(ShortcutGroup group);

    // The banner over the list while some key is shared: its title and one line per shared key.
    QList<ShortcutConflict> conflicts() { return m_store.conflicts(); }
    static QString bannerTitle(const QList<ShortcutConflict>& conflicts);
    static QString bannerLine(const ShortcutConflict& conflict);
    // "No shortcut matches “<query>”." with the query as typed.
    QString noMatchText() const;

    // The line a capture row shows about its system-wide key: taken by another program, or bound in
    // the desktop's own settings where this session has no system-wide keys; none otherwise.
    static std::optional<QString> hotKeyStatusText(HotKeyStatus status, ShortcutAction action);
    // The same for a menu row under the capture command: a few words, with the key as `keyText`.
    static std::optional<QString> hotKeyMenuNote(HotKeyStatus status, ShortcutAction action,
                                                 const QString& keyText);

Q_SIGNALS:
    // The search or the folds changed, or the store published a change.
    void changed();

private:
    ShortcutStore& m_store;
    QString m_query;
    QSet<QString> m_collapsed;
};
