/*
 * Runs a small pill of workspace controls: a fit button, and a background button that opens a
 * popover and wears a swatch of the current background. Signals from the document, viewport,
 * chrome state and shortcuts all end in refresh(), which gathers what the pill would show into an
 * Inputs value and compares it with m_shown, the value last applied. Only a difference touches the
 * widgets, and the swatch is repainted on a narrower test still. A swatch picture that arrives
 * late clears m_shown to force one more pass.
 */
#include "Editor/Widgets/Workspace/FloatingControls.h"

#include "Backgrounds/Widgets/BackgroundGallery.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Background/BackgroundTitle.h"
#include "Editor/View/CanvasChromeState.h"
#include "Editor/View/EditorViewport.h"
#include "Editor/Widgets/Popovers/BackgroundPopover.h"
#include "Editor/Widgets/Popovers/BackgroundSwatch.h"
#include "Editor/Widgets/Window/EditorGlyphs.h"
#include "Editor/Widgets/Workspace/FloatingPanel.h"
#include "Platform/Widgets/AccessibleValue.h"
#include "Platform/Widgets/ChromeFade.h"
#include "Rendering/Painters/CanvasPainter.h"
#include "Settings/ShortcutStore.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

namespace {

QIcon glyphIcon(EditorGlyph glyph, const QColor& color) {
    // At a fixed ratio of 2, the 28 pixels make a glyph of 14 by 14 units, so the painter below
    // draws in those units.
    QPixmap pixmap(QSize(28, 28));
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintEditorGlyph(painter, glyph, QRectF(0, 0, 14, 14), color);
    return QIcon(pixmap);
}

} // namespace

FloatingControls::FloatingControls(CanvasDocument& document, EditorViewport& viewport,
                                   CanvasChromeState& chrome, ShortcutStore& shortcuts, QWidget* parent)
    : QWidget(parent), m_document(document), m_viewport(viewport), m_chrome(chrome), m_shortcuts(shortcuts) {
    setObjectName(QStringLiteral("vistrola.floatingControls"));
    auto* layout = new QHBoxLayout(this);
    // The buttons are kept clear of the shadow's room, with 7 more at the sides and 4 more above
    // and below inside the pill.
    layout->setContentsMargins(floatingPanelShadowMargin + 7, floatingPanelShadowMargin + 4,
                               floatingPanelShadowMargin + 7, floatingPanelShadowMargin + 4);
    layout->setSpacing(4);

    m_fit = new QToolButton(this);
    m_fit->setObjectName(QStringLiteral("vistrola.fitCanvas"));
    m_fit->setText(QStringLiteral("Fit canvas"));
    m_fit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_fit->setIcon(glyphIcon(EditorGlyph::fitCanvas, palette().color(QPalette::WindowText)));
    m_fit->setAutoRaise(true);
    m_fit->setFixedHeight(26);
    m_fit->setAccessibleDescription(QStringLiteral("Fits and centers the canvas in the workspace."));
    QFont small = m_fit->font();
    small.setPixelSize(11);
    small.setWeight(QFont::Medium);
    m_fit->setFont(small);
    connect(m_fit, &QToolButton::clicked, &document, &CanvasDocument::requestFit);
    layout->addWidget(m_fit);

    m_background = new QToolButton(this);
    m_background->setObjectName(QStringLiteral("vistrola.backgroundButton"));
    m_background->setAutoRaise(true);
    m_background->setCheckable(true);
    m_background->setFixedSize(30, 26);
    m_background->setIconSize(QSize(20, 20));
    m_background->setAccessibleName(QStringLiteral("Background"));
    m_background->setAccessibleDescription(QStringLiteral("Opens the background picker."));
    connect(m_background, &QToolButton::clicked, this, [this] {
        m_chrome.toggleBackground();
        // A checkable button flips its own check mark on a click. Setting it from the chrome state
        // afterwards keeps the mark true to that state even if the toggle did not change it.
        m_background->setChecked(m_chrome.showBackground());
    });
    layout->addWidget(m_background);

    m_popover = new BackgroundPopover(chrome, this);
    m_popover->setAnchor(m_background);
    // The function keeps a reference to the document, so the document must outlive the popover.
    m_popover->setContentMaker([&document] { return new BackgroundGallery(document); });

    // Whatever can alter a field of Inputs has to reach refresh() through one of these
    // connections; a field added without its signal would leave the pill out of date until
    // something else changed.
    connect(&chrome, &CanvasChromeState::showBackgroundChanged, this, &FloatingControls::refresh);
    connect(&document, &CanvasDocument::settingsChanged, this, &FloatingControls::refresh);
    connect(&document, &CanvasDocument::elementsChanged, this, &FloatingControls::refresh);
    connect(&document, &CanvasDocument::zoomChanged, this, &FloatingControls::refresh);
    connect(&document, &CanvasDocument::panOffsetChanged, this, &FloatingControls::refresh);
    connect(&document, &CanvasDocument::isAdjustingCanvasFitChanged, this, &FloatingControls::refresh);
    connect(&viewport, &EditorViewport::viewportSizeChanged, this, &FloatingControls::refresh);
    connect(&shortcuts, &ShortcutStore::changed, this, &FloatingControls::refresh);
    refresh();
}

// Every value refresh() shows must be compared here. One left out would make a change to it look
// like no change, and refresh() would return early.
bool FloatingControls::Inputs::operator==(const Inputs& other) const {
    return settings == other.settings && showBackground == other.showBackground &&
           sourceImageKey == other.sourceImageKey && showsFitButton == other.showsFitButton &&
           fitKeyHint == other.fitKeyHint && backgroundKeyHint == other.backgroundKeyHint;
}

FloatingControls::Inputs FloatingControls::currentInputs() const {
    // The values are matched to the fields by position, so their order must follow the declaration
    // of Inputs. The picture is represented by its cache key, a number that is cheap to compare,
    // instead of by its pixels.
    return Inputs{m_document.settings(),
                  m_chrome.showBackground(),
                  backgroundSourceImage(m_document.elements()).cacheKey(),
                  m_viewport.showsFitButton(),
                  m_shortcuts.keyHintSuffix(ShortcutAction::zoomToFit),
                  m_shortcuts.keyHintSuffix(ShortcutAction::showBackground)};
}

void FloatingControls::refresh() {
    // A drag changes the elements many times a second; the pill is left alone unless what it
    // shows changed.
    Inputs inputs = currentInputs();
    // m_shown is empty on the first call and after a late swatch picture, so both of those go
    // through in full.
    if (m_shown && *m_shown == inputs) {
        return;
    }
    if (inputs.showsFitButton) {
        ChromeFade::show(*m_fit);
    } else {
        // Gone at once: the pill closes up around the Background button.
        m_fit->hide();
    }
    m_fit->setToolTip(QStringLiteral("Zoom to fit") + inputs.fitKeyHint);
    const QString title = backgroundTitle(inputs.settings);
    m_background->setToolTip(QStringLiteral("Background: ") + title + inputs.backgroundKeyHint);
    setAccessibleDescriptionQuietly(*m_background, title);
    // Also clears the mark when the background picker is closed by something other than this
    // button.
    m_background->setChecked(inputs.showBackground);
    // The swatch is the costly part, so a change in only the fit button, the shortcut hints or the
    // open state keeps the icon it has.
    if (!m_shown || !(m_shown->settings == inputs.settings) ||
        m_shown->sourceImageKey != inputs.sourceImageKey) {
        m_background->setIcon(QIcon(swatch(inputs.settings)));
    }
    // Replaced last because the swatch test above needs the old value; inputs is moved from and
    // must not be read after this.
    m_shown = std::move(inputs);
    // Showing or hiding the fit button changes the width the layout wants, and the pill is painted
    // from the widget's own rectangle.
    adjustSize();
    update();
}

QPixmap FloatingControls::swatch(const CanvasSettings& settings) {
    const qreal ratio = devicePixelRatioF();
    const QRectF square(0, 0, 20, 20);
    // Scaled to the screen's real pixels: at a ratio of 1.5 the swatch is 30 pixels a side but
    // still drawn as 20 units.
    QPixmap pixmap(QSize(20, 20) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // A preset not rendered yet shows its colour until the picture, rendered off the GUI thread,
    // arrives: the window never waits for a render.
    paintBackgroundSwatch(painter, square, settings, backgroundSourceImage(m_document.elements()), palette(),
                          [controls = QPointer<FloatingControls>(this)] {
                              // The picture may arrive after the controls are destroyed; the
                              // QPointer is null by then.
                              if (controls) {
                                  // The inputs are the same as before the picture came, so without
                                  // this reset refresh() would find nothing changed and keep the
                                  // plain colour.
                                  controls->m_shown.reset();
                                  controls->refresh();
                              }
                          });
    return pixmap;
}

void FloatingControls::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Shifts the pill up by 2 inside its margins, giving the shadow 4 more below than above.
    const QRectF pill = QRectF(rect()).adjusted(floatingPanelShadowMargin, floatingPanelShadowMargin - 2,
                                                -floatingPanelShadowMargin, -floatingPanelShadowMargin - 2);
    // A radius of half the height turns both ends into half circles, whatever the width.
    paintFloatingPanel(painter, pill, pill.height() / 2, palette());
}
