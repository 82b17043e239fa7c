/*
 * Couples a pill button with a popover built on demand. Each refresh asks the spec function for
 * the group's state; painting and the selected pill then use the copies kept from that call.
 * Opening brings the popover's controls up to date before they show, and closing returns the pill
 * to the kept active state.
 */
#include "Inspector/Widgets/StyleGroupButton.h"

#include "Inspector/Widgets/StylePopover.h"
#include "Inspector/Widgets/StyleSymbol.h"
#include "Platform/Widgets/AccessibleValue.h"

#include <QPainter>
#include <QVBoxLayout>

StyleGroupButton::StyleGroupButton(Spec spec, Builder build, QWidget* parent)
    : PillButton(QSize(32, 22), parent), m_spec(std::move(spec)), m_build(std::move(build)) {
    setFacePainter([this](QPainter& painter, const QRectF& box, const QColor& foreground) {
        // The face, then the chevron 1 point to its right, the pair centred.
        const QRectF face(box.center().x() - 11.5, box.center().y() - 6, 12, 12);
        if (m_label) {
            m_label(painter, face, foreground);
        } else {
            paintStyleSymbol(painter, m_symbol, face, foreground);
        }
        QColor chevron = foreground;
        // Scales the foreground's own alpha: 0.5 becomes 0.275.
        chevron.setAlphaF(chevron.alphaF() * 0.55f);
        paintStyleSymbol(painter, QStringLiteral("chevron.down"),
                         QRectF(face.right() + 2, box.center().y() - 3, 6, 6), chevron);
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!isOpen()) {
            open();
        }
    });
    // Runs the spec function during construction, so whatever it reads must exist by then.
    refresh();
}

void StyleGroupButton::setLabelPainter(FacePainter painter) {
    m_label = std::move(painter);
    update();
}

bool StyleGroupButton::isOpen() const {
    return m_popover && m_popover->isVisible();
}

void StyleGroupButton::open() {
    if (!m_popover) {
        m_popover = new StylePopover(this);
        m_popover->setObjectName(objectName() + QStringLiteral(".popover"));
        m_build(*m_popover->contentLayout());
        connect(m_popover, &StylePopover::closed, this, [this] { setSelected(m_active); });
    }
    // The builder runs only once, so later openings need this to show current values.
    refreshStyleControls(*m_popover);
    setSelected(true);
    m_popover->open();
}

void StyleGroupButton::refresh() {
    const StyleGroupSpec spec = m_spec();
    setObjectName(spec.identifier);
    setToolTip(spec.help);
    setAccessibleNameQuietly(*this, spec.title);
    setAccessibleValue(*this, spec.value);
    setWhatsThis(spec.hint());
    m_symbol = spec.symbol;
    m_active = spec.active;
    // Keeps the pill on when an inactive group is refreshed with its popover open.
    setSelected(m_active || isOpen());
    update();
}
