/*
 * Ties elements together by writing one shared group id into them, and widens a selection to
 * elements of the same kind. Grouping and ungrouping record their undo step before the first write
 * and leave any entered group at the end.
 */
#include "Document/Document/CanvasDocument.h"

#include <algorithm>

void CanvasDocument::enterGroup(const QUuid& groupID) {
    setEnteredGroupID(groupID);
}

bool CanvasDocument::canGroup() const {
    return m_selectedIDs.size() >= 2;
}

bool CanvasDocument::canUngroup() const {
    // Asked after every change for the menus: a large selection is looked at where it lies, not copied.
    return std::any_of(m_elements.begin(), m_elements.end(),
                       [&](const CanvasElement& e) { return e.groupID && m_selectedIDs.contains(e.id); });
}

void CanvasDocument::groupSelection() {
    const ChangeBatch batch(*this);
    if (!canGroup()) {
        return;
    }
    recordUndo(QStringLiteral("Group"));
    // One new id replaces whatever group an element was in, so groups do not nest and a partly
    // selected group is split.
    const QUuid group = QUuid::createUuid();
    for (int i = 0; i < m_elements.size(); ++i) {
        if (m_selectedIDs.contains(m_elements[i].id)) {
            CanvasElement e = m_elements[i];
            e.groupID = group;
            writeElement(i, e);
        }
    }
    setEnteredGroupID(std::nullopt);
}

void CanvasDocument::ungroupSelection() {
    const ChangeBatch batch(*this);
    if (!canUngroup()) {
        return;
    }
    recordUndo(QStringLiteral("Ungroup"));
    QSet<QUuid> groups;
    for (const CanvasElement& e : selectedElements()) {
        if (e.groupID) {
            groups.insert(*e.groupID);
        }
    }
    // Runs over all elements, not just the selection: one selected member is enough to dissolve
    // its whole group.
    for (int i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i].groupID && groups.contains(*m_elements[i].groupID)) {
            CanvasElement e = m_elements[i];
            e.groupID.reset();
            writeElement(i, e);
        }
    }
    setEnteredGroupID(std::nullopt);
}

void CanvasDocument::selectSameKind() {
    const ChangeBatch batch(*this);
    QSet<QString> titles;
    for (const CanvasElement& e : selectedElements()) {
        titles.insert(e.kindTitle());
    }
    if (titles.isEmpty()) {
        return;
    }
    QSet<QUuid> same;
    for (const CanvasElement& e : m_elements) {
        // Hidden and locked elements lend their title when selected but are left out of the
        // result, so they drop out of the selection.
        if (titles.contains(e.kindTitle()) && !e.isHidden && !e.isLocked) {
            same.insert(e.id);
        }
    }
    setSelectedIDs(same);
}
