/*
 * Shows the shortcut list by building it anew from the model instead of updating rows in place. A
 * model change or fresh news of the desktop's bindings goes through scheduleRefresh, which gathers
 * several requests into one refreshNow on a later turn of the event loop. The bindings are read on
 * a pool thread and handed back to the GUI thread by a queued call. What has to outlast a rebuild,
 * namely the scroll position, the focused header and the last clash texts, is carried over by the
 * view.
 */
#include "Settings/Widgets/ShortcutSettingsView.h"

#include "Platform/Widgets/AccessibleValue.h"
#include "Platform/Widgets/Hairline.h"
#include "Platform/Widgets/RoundedPlate.h"
#include "Platform/Widgets/TextTint.h"
#include "Settings/Widgets/ShortcutGlyphs.h"
#include "Settings/Widgets/ShortcutRecorderRow.h"
#include "Settings/Widgets/ShortcutSearchField.h"
#include "Settings/Widgets/ShortcutSectionTitle.h"
#include "Settings/Widgets/ShortcutViewText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>
#include <utility>

namespace {
// A section's header: the whole row folds or opens the section, as do Space and Return while it
// has the focus; its context menu restores the section's keys. During a search it does neither.
class ShortcutSectionHeader : public QAbstractButton {
public:
    // The value of responds is fixed for the header's life; makeSectionHeader passes a fresh one
    // with each rebuild.
    ShortcutSectionHeader(std::function<void()> toggle, std::function<void()> restore, bool responds,
                          QWidget* parent)
        : QAbstractButton(parent), m_restore(std::move(restore)), m_responds(responds) {
        setCursor(responds ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setFocusPolicy(responds ? Qt::StrongFocus : Qt::NoFocus);
        connect(this, &QAbstractButton::clicked, this, [this, toggle = std::move(toggle)] {
            // A click() made from keyPressEvent or other code does not pass through hitButton, so
            // the flag is tested here too.
            if (m_responds) {
                toggle();
            }
        });
    }

protected:
    bool hitButton(const QPoint& point) const override { return m_responds && rect().contains(point); }
    void keyPressEvent(QKeyEvent* event) override {
        // Space is left to the base class, which presses the button itself; Return and Enter are
        // turned into a click here.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor ring = palette().color(QPalette::Highlight);
        ring.setAlphaF(0.6f);
        painter.setPen(QPen(ring, 1.5));
        // The inset of 0.75 is half the pen's width of 1.5, so the whole stroke falls inside the
        // widget and is not clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 5, 5);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu menu;
        menu.addAction(QStringLiteral("Restore this section's defaults"), m_restore);
        // exec() runs its own event loop until the menu closes, so a refresh can replace the list
        // meanwhile. The menu is a local without a parent and does not go with the header.
        menu.exec(event->globalPos());
    }

private:
    std::function<void()> m_restore;
    bool m_responds;
};

// Opens the desktop's keyboard-shortcut settings; whether they opened is not checked.
void openDesktopShortcutSettings() {
    // The variable may list several names, so it is searched, not compared. "ubuntu:GNOME" holds
    // no "KDE" and takes the second branch, as do an unset variable and all other desktops.
    const bool kde =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("KDE"), Qt::CaseInsensitive);
    if (kde) {
        QProcess::startDetached(QStringLiteral("systemsettings"), {QStringLiteral("kcm_keys")});
    } else {
        QProcess::startDetached(QStringLiteral("gnome-control-center"), {QStringLiteral("keyboard")});
    }
}

QPushButton* smallShortcutButton(const QString& text, const QString& toolTip, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setToolTip(toolTip);
    button->setFont(shortcutViewFont(*parent, 11));
    // Fixed in both directions keeps the button at its size hint, leaving spare width to its
    // neighbours.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

ShortcutSettingsView::ShortcutSettingsView(ShortcutStore& store, SystemShortcutReader readSystemShortcuts,
                                           QWidget* parent)
    : QWidget(parent), m_model(store), m_readSystemShortcuts(std::move(readSystemShortcuts)),
      m_search(new ShortcutSearchField(this)), m_scroll(new QScrollArea(this)) {
    setObjectName(QStringLiteral("vistrola.settings.shortcuts"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_foldAll = smallShortcutButton(
        m_model.foldAllTitle(),
        QStringLiteral("Fold every section away, so the headings alone fit on one screen."), this);
    m_restoreDefaults =
        smallShortcutButton(QStringLiteral("Restore defaults"),
                            QStringLiteral("Puts every key back to the one Vistrola ships with."), this);
    m_search->addTrailingWidget(m_foldAll);
    m_search->addTrailingWidget(m_restoreDefaults);
    column->addWidget(m_search);
    column->addWidget(hairline(0.1, this));
    // The list follows the width of the scroll area, so with the horizontal bar off long notes
    // wrap to fit.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll, 1);

    connect(m_search, &ShortcutSearchField::textChanged, &m_model, &ShortcutSettingsModel::setQuery);
    connect(m_foldAll, &QPushButton::clicked, &m_model, &ShortcutSettingsModel::foldAll);
    connect(m_restoreDefaults, &QPushButton::clicked, &m_model, &ShortcutSettingsModel::restoreDefaults);
    connect(&m_model, &ShortcutSettingsModel::changed, this, &ShortcutSettingsView::scheduleRefresh);
    // Called directly, so the list exists when the constructor returns. The desktop's bindings
    // have not been read by then; the first showEvent asks for them.
    refreshNow();
}

void ShortcutSettingsView::showEvent(QShowEvent* event) {
    readSystemShortcuts();
    QWidget::showEvent(event);
}

bool ShortcutSettingsView::event(QEvent* event) {
    // Coming back from another window, such as the desktop's own settings, reads the bindings
    // again, so a key changed there is noticed. A hidden view skips this, since showEvent reads
    // when it appears.
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        readSystemShortcuts();
    }
    return QWidget::event(event);
}

// At most one read is in flight. Requests during it only set m_readAgain, so three window
// activations while a read runs lead to one more read, not three. With no reader set, the view
// never learns the desktop's bindings.
void ShortcutSettingsView::readSystemShortcuts() {
    if (!m_readSystemShortcuts) {
        return;
    }
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    m_reading = true;
    QPointer<ShortcutSettingsView> self(this);
    // The job works on a copy of the reader and does not touch the view on the pool thread. The
    // reader itself must be able to run off the GUI thread.
    QThreadPool::globalInstance()->start([self, read = m_readSystemShortcuts] {
        SystemShortcutSettings settings = read();
        // The application object receives the call because the view may be gone by then. The
        // pointer is tested on the GUI thread, where widgets are deleted, so the view cannot
        // vanish between the test and its use.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, settings = std::move(settings)] {
                if (!self) {
                    return;
                }
                // Cleared before the repeat read at the end, which would otherwise find a read in
                // progress and only set m_readAgain again.
                self->m_reading = false;
                // Keys are made here: the keyboard layout is read on the GUI thread alone.
                SystemShortcutList owners = SystemShortcuts::owners(settings);
                // The list is built anew only for news: a rebuild ends a recording in progress.
                if (!self->m_systemShortcutsRead || owners != self->m_systemShortcuts) {
                    self->m_systemShortcuts = std::move(owners);
                    // The first answer causes a refresh even if it equals the list held so far,
                    // because refreshNow has to see this flag before later rows may fade their
                    // warnings.
                    self->m_systemShortcutsRead = true;
                    self->scheduleRefresh();
                }
                // Sent after each finished read, with or without news. The rows may still be the
                // old ones at this point, since a scheduled refresh has not run yet.
                Q_EMIT self->systemShortcutsRead();
                // The flag is reset before the new read starts, so that requests arriving during
                // that read can set it again.
                if (std::exchange(self->m_readAgain, false)) {
                    self->readSystemShortcuts();
                }
            },
            Qt::QueuedConnection);
    });
}

// The zero timer lets the caller finish first, which matters when the change came from a header or
// row the rebuild will replace. If refreshNow runs directly in the meantime, it clears the flag
// and the timer then does nothing.
void ShortcutSettingsView::scheduleRefresh() {
    if (m_refreshPending) {
        return;
    }
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refreshPending) {
            refreshNow();
        }
    });
}

// Searches the current list only, so rows of a replaced list waiting for deletion are not found.
// Folded sections have no rows at all.
QList<ShortcutRecorderRow*> ShortcutSettingsView::rows() const {
    return m_content ? m_content->findChildren<ShortcutRecorderRow*>() : QList<ShortcutRecorderRow*>{};
}

// Returns null when the command's section is folded or the command is not among the sections
// shown, so callers must check.
ShortcutRecorderRow* ShortcutSettingsView::row(ShortcutAction action) const {
    for (ShortcutRecorderRow* row : rows()) {
        if (row->action() == action) {
            return row;
        }
    }
    return nullptr;
}

void ShortcutSettingsView::refreshNow() {
    // Cleared before building, so a change that arrives during the build schedules another refresh
    // instead of being lost.
    m_refreshPending = false;
    m_foldAll->setText(m_model.foldAllTitle());
    m_foldAll->setEnabled(m_model.isFoldAllEnabled());
    m_restoreDefaults->setEnabled(m_model.isRestoreDefaultsEnabled());

    // Read before the old list is taken out; the last line of this method puts it back.
    const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    // Has no parent until the scroll area takes it. The blocks below are created with the view as
    // parent and move under this widget when its layout adds them.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    const QList<ShortcutConflict> conflicts = m_model.conflicts();
    // makeBanner only appends and is not called without conflicts, so old texts have to be dropped
    // here.
    m_bannerTexts.clear();
    if (!conflicts.isEmpty()) {
        column->addWidget(makeBanner(conflicts));
    }
    const QList<ShortcutSettingsSection> sections = m_model.visibleSections();
    if (sections.isEmpty()) {
        QLabel* none = shortcutViewLabel(m_model.noMatchText(), 12, QFont::Normal, secondaryTextColor(*this),
                                         content, true);
        none->setObjectName(QStringLiteral("noMatch"));
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(0, 40, 0, 40);
        column->addWidget(none);
    }
    // Flattens the conflicts into one set for quick lookup per row: a conflict of A and B and
    // another of B and C give A, B and C.
    QSet<ShortcutAction> conflicted;
    for (const ShortcutConflict& conflict : conflicts) {
        for (const ShortcutAction action : conflict.actions) {
            conflicted.insert(action);
        }
    }
    for (const ShortcutSettingsSection& section : sections) {
        column->addWidget(makeSection(section, conflicted));
    }
    if (!m_model.isSearching()) {
        column->addWidget(makeNotOnListNote());
    }
    column->addStretch(1);
    // Warnings fade in and out from the first list built with the desktop's bindings on.
    m_clashesShown = m_systemShortcutsRead;

    // The keyboard stays on the header it folded or opened, now in the new list.
    QWidget* focused = QApplication::focusWidget();
    // Read before the old list is taken out and hidden, which would move the focus. Focus outside
    // the list, as in the search field, gives an empty name and is left alone; so does a focused
    // widget without an object name.
    const QString focusedName =
        m_content && focused && m_content->isAncestorOf(focused) ? focused->objectName() : QString();
    // The old list goes after this event: one of its recorders may be handling the key that
    // brought this change.
    QWidget* old = m_scroll->takeWidget();
    // A scroll area deletes the widget it holds when given another, so the old list had to be
    // taken out first to live until its deleteLater.
    m_scroll->setWidget(content);
    m_content = content;
    // A header built during a search has no focus policy, so it is passed over and the focus is
    // not forced onto it.
    if (!focusedName.isEmpty()) {
        if (auto* again = content->findChild<QWidget*>(focusedName);
            again && again->focusPolicy() != Qt::NoFocus) {
            again->setFocus(Qt::OtherFocusReason);
        }
    }
    if (old) {
        old->hide();
        old->deleteLater();
    }
    // The bar limits the value to its own range, so a position beyond the end of a shorter list
    // becomes the last possible one.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// Appends the title first and then one line per conflict to m_bannerTexts, so two conflicts leave
// three texts there, in the order shown.
QWidget* ShortcutSettingsView::makeBanner(const QList<ShortcutConflict>& conflicts) {
    QColor fill = warningOrange();
    fill.setAlphaF(0.12f);
    auto* banner = new RoundedPlate(9, fill, this);
    banner->setObjectName(QStringLiteral("conflictBanner"));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    row->addWidget(shortcutGlyphLabel(ShortcutGlyph::warning, 13, warningOrange(), banner), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(3);
    m_bannerTexts.append(ShortcutSettingsModel::bannerTitle(conflicts));
    lines->addWidget(shortcutViewLabel(m_bannerTexts.last(), 11, QFont::DemiBold,
                                       palette().color(QPalette::WindowText), banner));
    for (const ShortcutConflict& conflict : conflicts) {
        m_bannerTexts.append(ShortcutSettingsModel::bannerLine(conflict));
        lines->addWidget(shortcutViewLabel(m_bannerTexts.last(), 10.5, QFont::Normal,
                                           secondaryTextColor(*this), banner, true));
    }
    row->addLayout(lines, 1);
    return banner;
}

QWidget* ShortcutSettingsView::makeSectionHeader(const ShortcutSettingsSection& section) {
    const ShortcutGroup group = section.group;
    // The callbacks copy the group, not the section: the section belongs to a list local to
    // refreshNow, and the header outlives it.
    auto* header = new ShortcutSectionHeader([this, group] { m_model.toggle(group); },
                                             [this, group] { m_model.restoreSection(group); },
                                             !m_model.isSearching(), this);
    // refreshNow finds the header again by this name to give the focus back, so it must stay the
    // same across rebuilds and differ between groups.
    header->setObjectName(QStringLiteral("header.") + rawValue(group));
    header->setToolTip(m_model.headerToolTip(group));
    header->setAccessibleName(title(group));
    setAccessibleExpanded(*header, m_model.isOpen(group));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const bool open = m_model.isOpen(group);
    row->addWidget(shortcutGlyphLabel(open ? ShortcutGlyph::chevronDown : ShortcutGlyph::chevron, 9,
                                      tertiaryTextColor(*this), header));
    row->addWidget(shortcutSectionTitle(title(group), symbol(group), header));
    row->addWidget(shortcutViewLabel(QString::number(section.actions.size()), 10, QFont::Medium,
                                     tertiaryTextColor(*this), header));
    if (isGlobal(group)) {
        QColor accent = palette().color(QPalette::Highlight);
        QColor fill = accent;
        fill.setAlphaF(0.14f);
        auto* badge = new RoundedPlate(9, fill, header);
        badge->setObjectName(QStringLiteral("anyAppBadge"));
        auto* badgeRow = new QHBoxLayout(badge);
        badgeRow->setContentsMargins(5, 2, 6, 2);
        badgeRow->setSpacing(3);
        badgeRow->addWidget(shortcutGlyphLabel(ShortcutGlyph::globe, 9, accent, badge));
        badgeRow->addWidget(shortcutViewLabel(QStringLiteral("Any app"), 9, QFont::DemiBold, accent, badge));
        row->addWidget(badge);
    }
    row->addStretch(1);
    return header;
}

QWidget* ShortcutSettingsView::makeSection(const ShortcutSettingsSection& section,
                                           const QSet<ShortcutAction>& conflicted) {
    auto* block = new QWidget(this);
    block->setObjectName(QStringLiteral("section.") + rawValue(section.group));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(makeSectionHeader(section));
    // A folded section ends here without making rows. Its entries in m_shownClashes are left as
    // they were, so on reopening each row is compared with what it last showed.
    if (!m_model.isOpen(section.group)) {
        return block;
    }
    const char16_t* caption =
        section.group == ShortcutGroup::capture
            ? u"Registered with the desktop, so they grab a screenshot from whatever program you "
              u"are looking at."
        : section.group == ShortcutGroup::tools
            ? u"Bare letters \u2014 no Ctrl \u2014 and only while the canvas has focus."
            : nullptr;
    // Groups other than capture and tools have no caption, and the pointer is null for them.
    if (caption) {
        column->addWidget(shortcutViewLabel(QString::fromUtf16(caption), 10.5, QFont::Normal,
                                            secondaryTextColor(*this), block, true));
    }
    auto* box = new RoundedPlate(9, 0.04, block);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 2, 0, 2);
    rows->setSpacing(0);
    for (qsizetype i = 0; i < section.actions.size(); ++i) {
        // Lines go between rows only: four rows get three lines.
        if (i > 0) {
            rows->addWidget(hairline(0.07, box));
        }
        const ShortcutAction action = section.actions.at(i);
        auto* row = new ShortcutRecorderRow(m_model.store(), action, conflicted.contains(action),
                                            m_systemShortcuts, box);
        // m_clashesShown is set at the end of a refresh, so the list built right after the first
        // read shows its warnings at once, and the next rebuild is the first that can fade.
        if (m_clashesShown) {
            row->fadeClashFrom(m_shownClashes.value(action));
        }
        // Stored after fadeClashFrom has used the earlier text; the other way round, the row would
        // compare its message with itself and never fade.
        m_shownClashes.insert(action, row->clashMessage());
        rows->addWidget(row);
    }
    column->addWidget(box);
    if (section.group == ShortcutGroup::capture) {
        column->addWidget(makeCaptureNote());
    }
    return block;
}

QWidget* ShortcutSettingsView::makeCaptureNote() {
    auto* note = new QWidget(this);
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(0, 2, 0, 0);
    row->setSpacing(8);
    row->addWidget(shortcutGlyphLabel(ShortcutGlyph::info, 11, tertiaryTextColor(*this), note), 0,
                   Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(shortcutViewLabel(
        QStringLiteral(
            "Your desktop keeps its own screenshot keys \u2014 Print, Shift+Print and Alt+Print on most "
            "\u2014 and the desktop wins any chord it already owns. If a capture key does nothing, record "
            "a different one above or turn the desktop's one off."),
        10.5, QFont::Normal, secondaryTextColor(*this), note, true));
    QPushButton* open =
        smallShortcutButton(QStringLiteral("Open the desktop's shortcut settings"), QString(), note);
    connect(open, &QPushButton::clicked, this, openDesktopShortcutSettings);
    // Aligned, so its fixed width does not narrow the note's text to its own.
    column->addWidget(open, 0, Qt::AlignLeft);
    row->addLayout(column, 1);
    return note;
}

// Fixed text except for one key. refreshNow adds this note only outside a search, below the last
// section.
QWidget* ShortcutSettingsView::makeNotOnListNote() {
    auto* note = new QWidget(this);
    note->setObjectName(QStringLiteral("notOnThisList"));
    auto* column = new QVBoxLayout(note);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(shortcutViewLabel(QStringLiteral("NOT ON THIS LIST"), 11, QFont::DemiBold,
                                        secondaryTextColor(*this), note));
    column->addWidget(shortcutViewLabel(
        QStringLiteral(
            "Escape, Return, Tab, Delete and the arrow keys stay where they are \u2014 they are the canvas "
            "keys, and a rebind that took one away would leave the editor without a way to back out or "
            "nudge. Ctrl+Z, Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+A stay where every program has them, so "
            "copying inside a text field keeps working."),
        10.5, QFont::Normal, secondaryTextColor(*this), note, true));
    // The key text is read when the note is built, so the sentence names the current key for the
    // sheet and changes only with a rebuild.
    column->addWidget(shortcutViewLabel(
        QStringLiteral(
            "Everything outside Capture fires only while Vistrola is the front app, which is where those "
            "commands mean anything. The full list, gestures and all, is on the ") +
            m_model.store().keyText(ShortcutAction::showShortcuts) + QStringLiteral(" sheet."),
        10.5, QFont::Normal, secondaryTextColor(*this), note, true));
    return note;
}
