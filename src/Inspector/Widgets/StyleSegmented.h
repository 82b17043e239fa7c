#pragma once

#include "Inspector/StyleBarControls.h"
#include "Inspector/Widgets/StyleRefresh.h"

#include <QWidget>

class PillButton;

// A row of symbol pills that picks one value: each choice's pill is selected while its value is in
// effect (none or several may be). A click calls the choice's action, which records its own step.
class StyleSegmented : public QWidget, public StyleRefreshable {
    Q_OBJECT

public:
    using Choices = std::function<QList<StyleChoice>()>;

    explicit StyleSegmented(Choices choices, QWidget* parent = nullptr);

    QList<PillButton*> segments() const { return m_buttons; }
    void refresh() override;

private:
    Choices m_choices;
    QList<PillButton*> m_buttons;
};
