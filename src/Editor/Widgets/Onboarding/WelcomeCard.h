#pragma once

#include "Editor/Widgets/Onboarding/FloatingCard.h"

#include <QList>

class KeyCaps;
class QLabel;
class QPushButton;
class ShortcutStore;

// The first-run card: "Vistrola runs on shortcuts", the essential keys (pick a tool, zoom to fit,
// export) with the keys bound now, "See them all" for the full sheet, "Got it", and the key of the
// shortcut sheet. It redraws whenever the store announces a rebinding and keeps no state of its
// own; the host decides when it shows.
class WelcomeCard : public FloatingCard {
    Q_OBJECT

public:
    WelcomeCard(ShortcutStore& shortcuts, std::function<void()> openShortcuts, std::function<void()> dismiss,
                QWidget* parent = nullptr);

    // The key texts of each essentials row, top to bottom, as shown now.
    QList<QStringList> shownEssentialKeys() const;
    // "<key of the shortcut sheet> any time", or "— any time" when it has none.
    QString caption() const;
    QPushButton* seeAllButton() const { return m_seeAll; }
    QPushButton* gotItButton() const { return m_gotIt; }

private:
    void refresh();

    ShortcutStore& m_shortcuts;
    QList<QLabel*> m_rowTitles;
    QList<KeyCaps*> m_rowKeys;
    QPushButton* m_seeAll = nullptr;
    QPushButton* m_gotIt = nullptr;
    QLabel* m_caption = nullptr;
};
