#pragma once

#include "Settings/ShortcutSettingsModel.h"
#include "Settings/SystemShortcuts.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;
class ShortcutRecorderRow;
class ShortcutSearchField;

// The Shortcuts tab of the settings window: a search row with "Collapse all" / "Expand all" and
// "Restore defaults", then the foldable sections of rebindable commands, each command a recorder
// row, under a banner that names every key two commands share. The list is rebuilt from the model
// whenever the store, the search or a fold changes (after the event that changed it, so a recorder
// is never deleted while it handles its key). The desktop's own bindings are read when the tab
// comes on screen and whenever its window is activated again, so turning one off in the desktop's
// settings shows when the user comes back. They are read on a worker thread (gsettings may take
// seconds, or hang with dconf) and the rows follow when the answer comes.
class ShortcutSettingsView : public QWidget {
    Q_OBJECT

public:
    // Runs on a worker thread.
    using SystemShortcutReader = std::function<SystemShortcutSettings()>;

    explicit ShortcutSettingsView(
        ShortcutStore& store = ShortcutStore::shared(),
        SystemShortcutReader readSystemShortcuts = [] { return SystemShortcuts::read(); },
        QWidget* parent = nullptr);

    ShortcutSettingsModel& model() { return m_model; }
    ShortcutSearchField& searchField() const { return *m_search; }
    QPushButton& foldAllButton() const { return *m_foldAll; }
    QPushButton& restoreDefaultsButton() const { return *m_restoreDefaults; }
    // The rows on screen now, in order.
    QList<ShortcutRecorderRow*> rows() const;
    ShortcutRecorderRow* row(ShortcutAction action) const;
    // The banner's title and lines, or none while no key is shared.
    QStringList bannerTexts() const { return m_bannerTexts; }
    // Rebuilds now instead of after the current event.
    void refreshNow();
    // Whether the desktop's bindings have been read since the tab was first shown.
    bool hasSystemShortcuts() const { return m_systemShortcutsRead; }

Q_SIGNALS:
    void systemShortcutsRead();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void scheduleRefresh();
    void readSystemShortcuts();
    QWidget* makeBanner(const QList<ShortcutConflict>& conflicts);
    QWidget* makeSection(const ShortcutSettingsSection& section, const QSet<ShortcutAction>& conflicted);
    QWidget* makeSectionHeader(const ShortcutSettingsSection& section);
    QWidget* makeCaptureNote();
    QWidget* makeNotOnListNote();

    ShortcutSettingsModel m_model;
    SystemShortcutReader m_readSystemShortcuts;
    SystemShortcutList m_systemShortcuts;
    bool m_systemShortcutsRead = false;
    bool m_reading = false;
    bool m_readAgain = false; // asked for while a reading ran: its answer may be stale
    // The desktop's warning each command's row showed last, so a change fades; from the first list
    // built after the desktop's bindings were read.
    QHash<ShortcutAction, std::optional<QString>> m_shownClashes;
    bool m_clashesShown = false;
    ShortcutSearchField* m_search;
    QPushButton* m_foldAll;
    QPushButton* m_restoreDefaults;
    QScrollArea* m_scroll;
    QWidget* m_content = nullptr;
    QStringList m_bannerTexts;
    bool m_refreshPending = false;
};
