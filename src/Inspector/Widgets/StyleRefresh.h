#pragma once

class QWidget;

// A control of the style bar that shows document values: the bar asks every such control under
// it (popovers included) to read them again whenever the document changes.
class StyleRefreshable {
public:
    virtual ~StyleRefreshable() = default;
    virtual void refresh() = 0;
};

// Refreshes every refreshable widget in `root`'s tree, `root` included.
void refreshStyleControls(QWidget& root);
