/*
 * Refreshes the given widget if it is refreshable, then its refreshable descendants at any depth,
 * popover contents included.
 */
#include "Inspector/Widgets/StyleRefresh.h"

#include <QWidget>

void refreshStyleControls(QWidget& root) {
    if (auto* self = dynamic_cast<StyleRefreshable*>(&root)) {
        self->refresh();
    }
    for (QWidget* child : root.findChildren<QWidget*>()) {
        if (auto* control = dynamic_cast<StyleRefreshable*>(child)) {
            control->refresh();
        }
    }
}
