/*
 * Builds one pill per choice at construction and afterwards only updates those pills. Pills and
 * choices are paired by index, so the supplier needs to return its choices in a stable order.
 */
#include "Inspector/Widgets/StyleSegmented.h"

#include "Inspector/Widgets/PillButton.h"

#include <QHBoxLayout>

StyleSegmented::StyleSegmented(Choices choices, QWidget* parent)
    : QWidget(parent), m_choices(std::move(choices)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const QList<StyleChoice> current = m_choices();
    for (int i = 0; i < current.size(); ++i) {
        auto* button = new PillButton(QSize(23, 22), this);
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            // Asks for the choices anew, so the action belongs to the present state; the bound
            // covers a list that has since become shorter.
            const QList<StyleChoice> now = m_choices();
            if (i < now.size()) {
                now[i].select();
            }
        });
        row->addWidget(button);
        m_buttons.append(button);
    }
    refresh();
}

void StyleSegmented::refresh() {
    const QList<StyleChoice> current = m_choices();
    for (int i = 0; i < m_buttons.size() && i < current.size(); ++i) {
        const StyleChoice& choice = current[i];
        m_buttons[i]->describe(choice.identifier, choice.title, choice.spokenLabel());
        m_buttons[i]->setSymbol(choice.symbol);
        m_buttons[i]->setSelected(choice.selected);
        m_buttons[i]->setSpokenChoice(choice.selected);
    }
}
