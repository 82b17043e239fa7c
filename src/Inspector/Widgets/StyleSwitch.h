#pragma once

#include "Inspector/StyleBarControls.h"
#include "Inspector/Widgets/StyleRefresh.h"

#include <QAbstractButton>

// A titled switch of a style popover: the title on the left, a small painted switch on the right.
// A click hands the opposite of what it shows to the control's setter, which records its own step.
class StyleSwitch : public QAbstractButton, public StyleRefreshable {
    Q_OBJECT

public:
    using Spec = std::function<StyleSwitchSpec()>;

    explicit StyleSwitch(Spec spec, QWidget* parent = nullptr);

    bool isOn() const { return m_spec.on; }
    void refresh() override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Spec m_source;
    StyleSwitchSpec m_spec;
};
