#pragma once

#include "Inspector/Widgets/PillButton.h"
#include "Inspector/Widgets/StyleRefresh.h"

class QMenu;

// A pill of the style bar that opens a menu below it; the menu is filled afresh each time it
// opens, so its titles and enabled states follow the document.
class StyleMenuButton : public PillButton, public StyleRefreshable {
    Q_OBJECT

public:
    using Filler = std::function<void(QMenu&)>;

    StyleMenuButton(QSize size, Filler fill, QWidget* parent = nullptr);

    // Runs after every refresh: the face, help and look that follow the document.
    void setRefresher(std::function<void(StyleMenuButton&)> refresher);
    QMenu& menu() const { return *m_menu; }
    void openMenu();
    void refresh() override;

private:
    Filler m_fill;
    std::function<void(StyleMenuButton&)> m_refresher;
    QMenu* m_menu = nullptr;
};
