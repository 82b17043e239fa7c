#pragma once

#include "Inspector/StyleBarControls.h"
#include "Inspector/Widgets/PillButton.h"
#include "Inspector/Widgets/StyleRefresh.h"

class StylePopover;
class QVBoxLayout;

// A compact button of the style bar (its face and a small chevron) that opens a popover of more
// controls below it. It shows the selected pill while open, and while `active` with it closed.
// The popover's content is built the first time it opens.
class StyleGroupButton : public PillButton, public StyleRefreshable {
    Q_OBJECT

public:
    using Spec = std::function<StyleGroupSpec()>;
    using Builder = std::function<void(QVBoxLayout&)>;

    StyleGroupButton(Spec spec, Builder build, QWidget* parent = nullptr);

    // Draws the face left of the chevron (the colour swatch) instead of the group's symbol.
    void setLabelPainter(FacePainter painter);
    bool isOpen() const;
    StylePopover* popover() const { return m_popover; }
    void open();

    void refresh() override;

private:
    Spec m_spec;
    Builder m_build;
    FacePainter m_label;
    QString m_symbol;
    bool m_active = false;
    StylePopover* m_popover = nullptr;
};
