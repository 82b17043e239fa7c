/*
 * Builds the sheet's fixed widgets once, then makes the grid of cards from scratch in refresh().
 * That runs at the end of construction, when the search text changes and when the store reports a
 * change, and it filters the sections by the current query and bindings. The stacked body then
 * shows either the scroll area with a new grid or the no-match page. m_sectionTitles and m_cells
 * are filled together, index for index, so that cellOf() can find a card's place by its title.
 */
#include "Settings/Widgets/ShortcutsView.h"

#include "Platform/Widgets/Hairline.h"
#include "Platform/Widgets/RoundedPlate.h"
#include "Platform/Widgets/TextTint.h"
#include "Settings/ShortcutStore.h"
#include "Settings/Widgets/KeyCombo.h"
#include "Settings/Widgets/ShortcutGlyphs.h"
#include "Settings/Widgets/ShortcutSearchField.h"
#include "Settings/Widgets/ShortcutSectionTitle.h"
#include "Settings/Widgets/ShortcutViewText.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
QWidget* referenceRow(const ShortcutItem& item, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 7, 10, 7);
    line->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        shortcutViewLabel(item.title, 12, QFont::Medium, row->palette().color(QPalette::WindowText), row));
    // The detail may wrap and make the row taller; without one the title stands alone.
    if (item.detail) {
        texts->addWidget(
            shortcutViewLabel(*item.detail, 10.5, QFont::Normal, secondaryTextColor(*row), row, true));
    }
    // The stretch of 1 gives the texts the spare width, which pushes the keys to the right edge.
    // Their top alignment keeps them level with the title when the detail wraps.
    line->addLayout(texts, 1);
    line->addSpacing(8);
    line->addWidget(new KeyCombo(item.keys, row), 0, Qt::AlignTop);
    return row;
}

} // namespace

// At least one column is kept because refresh() divides by m_columns and takes remainders with it.
ShortcutsView::ShortcutsView(int columns, ShortcutStore& store, ShortcutBindings bindings, QWidget* parent)
    : QWidget(parent), m_columns(qMax(columns, 1)), m_bindings(bindings),
      m_search(new ShortcutSearchField(this)), m_scroll(new QScrollArea(this)), m_empty(new QWidget(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_search);
    column->addWidget(hairline(0.07, this));

    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setSpacing(6);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(shortcutGlyphLabel(ShortcutGlyph::question, 22, tertiaryTextColor(*this), m_empty),
                           0, Qt::AlignHCenter);
    m_emptyText = shortcutViewLabel(QString(), 12, QFont::Normal, secondaryTextColor(*this), m_empty, true);
    m_emptyText->setObjectName(QStringLiteral("noMatch"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyText);
    emptyColumn->addStretch(1);

    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always on, so the cards keep their width when a search shortens the list.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* bodyHolder = new QWidget(this);
    m_body = new QStackedLayout(bodyHolder);
    m_body->addWidget(m_scroll);
    m_body->addWidget(m_empty);
    column->addWidget(bodyHolder, 1);

    connect(m_search, &ShortcutSearchField::textChanged, this, &ShortcutsView::refresh);
    connect(&store, &ShortcutStore::changed, this, &ShortcutsView::refresh);
    // This first fill comes last because it uses m_body and m_emptyText, which are set above.
    refresh();
}

QString ShortcutsView::query() const {
    return m_search->text();
}

bool ShortcutsView::showsEmptyState() const {
    return m_body->currentWidget() == m_empty;
}

QPoint ShortcutsView::cellOf(const QString& sectionTitle) const {
    // Of two equal titles the first is found; an unknown title gives (-1, -1).
    const qsizetype index = m_sectionTitles.indexOf(sectionTitle);
    return index < 0 ? QPoint(-1, -1) : m_cells.at(index);
}

void ShortcutsView::refresh() {
    const QList<ShortcutSection> sections = ShortcutSection::filtered(query(), m_bindings);
    // Cleared before the early return below, so a search without matches leaves no titles or cells
    // of the previous grid behind.
    m_sectionTitles.clear();
    m_cells.clear();
    if (sections.isEmpty()) {
        m_emptyText->setText(QStringLiteral("No shortcut matches \u201C") + query() +
                             QStringLiteral("\u201D."));
        m_body->setCurrentWidget(m_empty);
        return;
    }
    // Read before the old grid goes and set again on the new one; the scroll bar clamps the value
    // if the new grid is shorter.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setHorizontalSpacing(22);
    layout->setVerticalSpacing(22);
    for (int c = 0; c < m_columns; ++c) {
        layout->setColumnStretch(c, 1);
        layout->setColumnMinimumWidth(c, 10);
    }
    for (qsizetype i = 0; i < sections.size(); ++i) {
        // x is the column and y the row: with two columns, index 3 lands in column 1 of row 1.
        // m_cells takes the pair the other way round, row first.
        const QPoint cell(int(i % m_columns), int(i / m_columns));
        layout->addWidget(makeCard(sections.at(i)), cell.y(), cell.x(), Qt::AlignTop);
        m_sectionTitles.append(sections.at(i).title);
        m_cells.append(QPoint(cell.y(), cell.x()));
    }
    // The first row below the cards takes the spare height, so the cards stay at the top. Five
    // sections in two columns fill rows 0 to 2, and (5 + 1) / 2 = 3 is the row stretched.
    layout->setRowStretch(int((sections.size() + m_columns - 1) / m_columns), 1);
    // takeWidget() hands the old grid back to the caller, who must delete it. On the first pass it
    // returns null, and deleting null does nothing.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(grid);
    m_scroll->verticalScrollBar()->setValue(scrolled);
    m_body->setCurrentWidget(m_scroll);
}

QWidget* ShortcutsView::makeCard(const ShortcutSection& section) {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("card.") + section.title);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(shortcutSectionTitle(section.title, section.symbol, block));
    auto* card = new RoundedPlate(9, 0.04, block);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 2, 0, 2);
    rows->setSpacing(0);
    for (qsizetype i = 0; i < section.items.size(); ++i) {
        // Lines go between rows, so a card has none above its first row or below its last.
        if (i > 0) {
            rows->addWidget(hairline(0.07, card));
        }
        rows->addWidget(referenceRow(section.items.at(i), card));
    }
    column->addWidget(card);
    return block;
}
