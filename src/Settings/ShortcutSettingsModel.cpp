/*
 * Works out what a shortcuts page displays from the store and two pieces of its own state, the
 * query and the set of folded groups. The store's change signal is passed on as this model's own,
 * so a view needs one connection and then asks again for whatever it shows. A non-empty search
 * text takes precedence over folding: sections count as open, and toggle and foldAll return
 * without touching the set.
 */
#include "Settings/ShortcutSettingsModel.h"

#include "Capture/CaptureBindingCommand.h"

ShortcutSettingsModel::ShortcutSettingsModel(ShortcutStore& store, QObject* parent)
    : QObject(parent), m_store(store) {
    connect(&m_store, &ShortcutStore::changed, this, &ShortcutSettingsModel::changed);
}

void ShortcutSettingsModel::setQuery(const QString& query) {
    // The raw texts are compared, so typing a trailing space still emits changed although
    // searchText stays the same; noMatchText shows the query as typed.
    if (query == m_query) {
        return;
    }
    m_query = query;
    Q_EMIT changed();
}

QString ShortcutSettingsModel::searchText() const {
    return shortcutSearchNeedle(m_query);
}

QString ShortcutSettingsModel::searchLine(ShortcutAction action) {
    // Joined into one lower-case string because the search is a plain, case-sensitive contains on
    // lower-cased text. A command without a key contributes the placeholder text of keyText.
    return QStringList{title(action), detail(action).value_or(QString()), m_store.keyText(action)}
        .join(QLatin1Char(' '))
        .toLower();
}

QList<ShortcutSettingsSection> ShortcutSettingsModel::visibleSections() {
    const QString search = searchText();
    QList<ShortcutSettingsSection> sections;
    for (const ShortcutGroup group : allShortcutGroups()) {
        QList<ShortcutAction> kept = actions(group);
        // A hit in the group's title keeps all its commands, even those that do not match
        // themselves. Otherwise each command has to match on its own line.
        if (!search.isEmpty() && !title(group).toLower().contains(search)) {
            kept.removeIf([&](ShortcutAction action) { return !searchLine(action).contains(search); });
        }
        if (!kept.isEmpty()) {
            sections.append({group, kept});
        }
    }
    return sections;
}

void ShortcutSettingsModel::toggle(ShortcutGroup group) {
    if (isSearching()) {
        return;
    }
    const QString raw = rawValue(group);
    // remove tells whether the group was in the set: a folded one is opened by that call alone, an
    // open one is then folded.
    if (!m_collapsed.remove(raw)) {
        m_collapsed.insert(raw);
    }
    Q_EMIT changed();
}

QString ShortcutSettingsModel::foldAllTitle() const {
    // One folded section is enough for "Expand all". The condition has to agree with foldAll,
    // which clears the set whenever it is not empty.
    return !isSearching() && m_collapsed.isEmpty() ? QStringLiteral("Collapse all")
                                                   : QStringLiteral("Expand all");
}

void ShortcutSettingsModel::foldAll() {
    if (isSearching()) {
        return;
    }
    if (!m_collapsed.isEmpty()) {
        m_collapsed.clear();
    } else {
        for (const ShortcutGroup group : allShortcutGroups()) {
            m_collapsed.insert(rawValue(group));
        }
    }
    Q_EMIT changed();
}

QString ShortcutSettingsModel::headerToolTip(ShortcutGroup group) const {
    if (isSearching()) {
        return {};
    }
    return isCollapsed(group) ? QStringLiteral("Open this section")
                              : QStringLiteral("Fold this section away");
}

bool ShortcutSettingsModel::isRestoreDefaultsEnabled() {
    return m_store.hasCustomShortcuts();
}

void ShortcutSettingsModel::restoreDefaults() {
    m_store.resetAllShortcuts();
    // Comes after the reset so that the grabs are made from the restored keys.
    m_store.registerGlobalShortcuts();
    Q_EMIT changed();
}

void ShortcutSettingsModel::restoreSection(ShortcutGroup group) {
    QList<ShortcutName> names;
    for (const ShortcutAction action : actions(group)) {
        names.append(shortcutName(action));
    }
    m_store.registry().reset(names);
    m_store.registerGlobalShortcuts();
    Q_EMIT changed();
}

QString ShortcutSettingsModel::bannerTitle(const QList<ShortcutConflict>& conflicts) {
    // Three commands on one key, or two shared keys, get the general title.
    return conflicts.size() == 1 && conflicts.first().actions.size() == 2
               ? QStringLiteral("Two commands share a key")
               : QStringLiteral("Some commands share a key");
}

QString ShortcutSettingsModel::bannerLine(const ShortcutConflict& conflict) {
    QStringList others;
    // Starts at 1 because the first command is the one that answers: ShortcutStore lists a
    // conflict in the order matchingKeyEvent searches. The conflict must hold at least one action,
    // as first() needs one. With A and B on key K the line reads "K fires A — B never sees it."
    for (qsizetype i = 1; i < conflict.actions.size(); ++i) {
        others.append(title(conflict.actions.at(i)));
    }
    return displayText(conflict.key) + QStringLiteral(" fires ") + title(conflict.actions.first()) +
           QStringLiteral(" \u2014 ") + others.join(QStringLiteral(", ")) + QStringLiteral(" never sees it.");
}

QString ShortcutSettingsModel::noMatchText() const {
    return QStringLiteral("No shortcut matches \u201C") + m_query + QStringLiteral("\u201D.");
}

std::optional<QString> ShortcutSettingsModel::hotKeyStatusText(HotKeyStatus status, ShortcutAction action) {
    switch (status) {
    case HotKeyStatus::taken:
        return QStringLiteral("Another program holds this key, so it never reaches Vistrola. Record a "
                              "different one.");
    case HotKeyStatus::unavailable: {
        const std::optional<CaptureKind> kind = captureKindOf(action);
        // The advice has to name a command to bind, so an action that is no capture gets no text.
        if (!kind) {
            break;
        }
        return QStringLiteral("This desktop binds keys itself: in its keyboard settings, bind \u201C") +
               captureBindingCommand(*kind) +
               QStringLiteral("\u201D to start this capture in the running Vistrola.");
    }
    case HotKeyStatus::off:
    case HotKeyStatus::active:
    case HotKeyStatus::noKey:
        break;
    }
    return std::nullopt;
}

std::optional<QString> ShortcutSettingsModel::hotKeyMenuNote(HotKeyStatus status, ShortcutAction action,
                                                             const QString& keyText) {
    switch (status) {
    case HotKeyStatus::taken:
        return keyText + QStringLiteral(" is held by another program");
    case HotKeyStatus::unavailable:
        // The key text is left out here, since this session cannot grab the key and the desktop's
        // own binding decides what is pressed.
        if (const std::optional<CaptureKind> kind = captureKindOf(action)) {
            return QStringLiteral("Key: bind \u201C") + captureBindingCommand(*kind) +
                   QStringLiteral("\u201D in the desktop\u2019s keyboard settings");
        }
        break;
    case HotKeyStatus::off:
    case HotKeyStatus::active:
    case HotKeyStatus::noKey:
        break;
    }
    return std::nullopt;
}
