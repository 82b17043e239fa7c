#include "Inspector/Widgets/FramePresetPicker.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/Element/FrameGeometry.h"
#include "Inspector/FramePresetChoice.h"
#include "Inspector/Widgets/SymbolGlyphs.h"
#include "Platform/Widgets/AccessibleValue.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <algorithm>

namespace {

// The line edit's frame and text margins on both sides, with a little room for the cursor.
constexpr int addressFieldMargins = 16;

} // namespace

FramePresetPicker::FramePresetPicker(CanvasDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_button = new QToolButton;
    m_button->setObjectName(QStringLiteral("stylebar.image.frame"));
    m_button->setAccessibleName(QStringLiteral("Frame"));
    m_button->setAutoRaise(true);
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setFixedSize(23, 22);
    m_button->setIconSize(QSize(14, 14));
    // No menu arrow: the symbol alone.
    m_button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    m_menu = new QMenu(m_button);
    for (const FramePreset preset : framePresetsInOrder()) {
        QAction* action =
            m_menu->addAction(symbolGlyphIcon(framePresetSymbolName(preset)), framePresetTitle(preset));
        action->setData(rawValue(preset));
        connect(action, &QAction::triggered, this, [this, preset] { applyFramePreset(m_document, preset); });
    }
    m_button->setMenu(m_menu);
    row->addWidget(m_button);

    m_address = new QLineEdit;
    m_address->setObjectName(QStringLiteral("stylebar.image.frameURL"));
    m_address->setPlaceholderText(QStringLiteral("URL"));
    m_address->setToolTip(QStringLiteral("The address the browser frame shows"));
    QFont small = m_address->font();
    small.setPointSizeF(11);
    m_address->setFont(small);
    // Wide enough to show the default address whole with the field's own margins; a longer one
    // scrolls.
    const int defaultAddressWidth =
        QFontMetrics(small).horizontalAdvance(CanvasElement().frameURL) + addressFieldMargins;
    m_address->setFixedWidth(std::max(140, defaultAddressWidth));
    m_address->setAttribute(Qt::WA_MacSmallSize);
    connect(m_address, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Stored as typed, keystroke by keystroke; the frame shows it at once.
        if (const std::optional<QUuid> id = frameAddressElement(m_document)) {
            m_document.setElementFrameURL(*id, text);
        }
    });
    row->addWidget(m_address);

    connect(&document, &CanvasDocument::elementsChanged, this, &FramePresetPicker::follow);
    connect(&document, &CanvasDocument::selectedIDsChanged, this, &FramePresetPicker::follow);
    follow();
}

void FramePresetPicker::follow() {
    const FramePreset current = currentFramePreset(m_document);
    // The document announces every frame of a drag: the symbol is drawn again only when it changes.
    if (m_shown != current || m_button->icon().isNull()) {
        m_shown = current;
        m_button->setIcon(symbolGlyphIcon(framePresetSymbolName(current)));
    }
    m_button->setToolTip(framePresetToolTip(m_document));
    setAccessibleDescriptionQuietly(*m_button, framePresetTitle(current));
    const std::optional<QUuid> addressElement = frameAddressElement(m_document);
    m_address->setVisible(addressElement.has_value());
    if (addressElement) {
        const std::optional<CanvasElement> element = m_document.element(*addressElement);
        const QString address = element ? element->frameURL : QString();
        if (m_address->text() != address) {
            m_address->setText(address);
            // Shown from its start: the scheme and host say more than the end of a path.
            m_address->setCursorPosition(0);
        }
    }
}
