#pragma once

#include "Settings/ShortcutBindings.h"
#include "Settings/ShortcutReference.h"

#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedLayout;
class ShortcutSearchField;
class ShortcutStore;

// The searchable reference sheet: every section of the sheet as a card of rows, each row's keys
// drawn as caps, laid out `columns` to a row (at least one), filled row by row. A search that
// matches nothing shows "No shortcut matches “<query>”." instead. It only shows keys: it follows
// the store's changes and never changes a binding.
class ShortcutsView : public QWidget {
    Q_OBJECT

public:
    explicit ShortcutsView(int columns, ShortcutStore& store,
                           ShortcutBindings bindings = ShortcutBindings::shared(), QWidget* parent = nullptr);

    ShortcutSearchField& searchField() const { return *m_search; }
    QString query() const;
    // The section titles on screen, in order; empty while nothing matches.
    QStringList sectionTitles() const { return m_sectionTitles; }
    bool showsEmptyState() const;
    // Where each section card sits: its grid row and column.
    QPoint cellOf(const QString& sectionTitle) const;
    void refresh();

private:
    QWidget* makeCard(const ShortcutSection& section);

    int m_columns;
    ShortcutBindings m_bindings;
    ShortcutSearchField* m_search;
    QStackedLayout* m_body;
    QScrollArea* m_scroll;
    QWidget* m_empty;
    QLabel* m_emptyText;
    QStringList m_sectionTitles;
    QList<QPoint> m_cells;
};
