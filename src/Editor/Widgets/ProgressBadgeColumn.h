#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class ProgressBadge;
class QWidget;

// The progress badges over the workspace, one above the other at its bottom centre in the order
// they were added; a hidden badge takes no room. Follows the workspace's size and each badge's.
class ProgressBadgeColumn : public QObject {
    Q_OBJECT

public:
    // The column of `workspace`, made on first use.
    static ProgressBadgeColumn& of(QWidget& workspace);

    // Takes a badge made on the workspace, hidden until its owner shows it.
    void add(ProgressBadge* badge);
    // Shows or hides a badge and restacks the column.
    void setShown(ProgressBadge* badge, bool shown);
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ProgressBadgeColumn(QWidget& workspace);

    QWidget& m_workspace;
    QList<QPointer<ProgressBadge>> m_badges;
};
