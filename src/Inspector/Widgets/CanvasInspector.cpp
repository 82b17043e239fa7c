/*
 * Builds the canvas section as one column and keeps its rows in step with the document. Document
 * signals lead to follow, which compares a small set of inputs and refreshes the rows only when
 * these differ. The inset goes its own way: the slider writes through m_inset, and showInset
 * brings label and handle back in line after a move or a change of its preference key. The
 * background row keeps no settings of its own and reads them from the document when it paints.
 */
#include "Inspector/Widgets/CanvasInspector.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/Background/BackgroundTitle.h"
#include "Editor/View/CanvasChromeState.h"
#include "Inspector/Widgets/InspectorStyle.h"
#include "Inspector/Widgets/SliderRow.h"
#include "Inspector/Widgets/SymbolGlyphs.h"
#include "Platform/Preferences.h"
#include "Platform/Widgets/AccessibleValue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString backgroundHelp = QStringLiteral("Opens the background picker over the canvas.");
const QString fitHelp = QStringLiteral(
    "Scales everything on the canvas as one block so it sits inside the padding, keeping the layout you "
    "made. The Padding slider does this for you; this re-runs it after you have moved things by hand.");
constexpr int insetPositions = 30;

// The back-most picture: the source of a blurred backdrop's swatch.
QImage firstPicture(const CanvasDocument& document) {
    for (const CanvasElement& element : document.elements()) {
        if (element.isKind(CanvasElementKind::Type::image)) {
            return element.kind.image;
        }
    }
    // Without a picture on the canvas the swatch painter gets a null image.
    return {};
}

} // namespace

BackgroundRow::BackgroundRow(CanvasDocument& document, CanvasChromeState& chrome,
                             BackgroundSwatchPainter paintSwatch, QWidget* parent)
    : QAbstractButton(parent), m_document(document), m_paintSwatch(std::move(paintSwatch)) {
    setObjectName(QStringLiteral("inspector.background"));
    setFixedHeight(38);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setToolTip(backgroundHelp);
    setAccessibleName(QStringLiteral("Background"));
    connect(this, &QAbstractButton::clicked, &chrome, &CanvasChromeState::toggleBackground);
    follow();
}

QString BackgroundRow::backgroundName() const {
    return backgroundTitle(m_document.settings());
}

// The height repeats the fixed height set in the constructor, so change both together; the width
// is only a preference, as the row expands.
QSize BackgroundRow::sizeHint() const {
    return {200, 38};
}

// Name and swatch are read afresh at each paint, so only the accessible description needs setting
// here, plus a repaint.
void BackgroundRow::follow() {
    setAccessibleDescriptionQuietly(*this, backgroundName());
    update();
}

void BackgroundRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette colours = palette();
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), 7, 7);
    painter.fillPath(plate, inspectorTint(colours, isDown() ? 0.1 : 0.05));
    const QRectF swatch(9, (height() - 20) / 2.0, 20, 20);
    if (m_paintSwatch) {
        // The swatch's picture may land after the row is destroyed; the QPointer turns that late
        // call into nothing.
        m_paintSwatch(painter, swatch, m_document.settings(), firstPicture(m_document), colours,
                      [row = QPointer<BackgroundRow>(this)] {
                          if (row) {
                              row->update();
                          }
                      });
    }
    // At a width of 200 the swatch ends at 29, the text starts at 37 and the chevron at 182, which
    // leaves 141 for the text. The lower bound of 0 covers a row too narrow for any text.
    const int textLeft = int(swatch.right()) + 8;
    const QRectF chevron(width() - 9 - 9, (height() - 9) / 2.0, 9, 9);
    const int textWidth = std::max(0, int(chevron.left()) - 4 - textLeft);
    painter.setPen(colours.color(QPalette::WindowText));
    painter.setFont(inspectorFont(11, QFont::DemiBold));
    // The two lines meet at the middle: at height 38 the title sits on the bottom of the upper 19
    // pixels, and the name hangs from 20 down.
    const int middle = height() / 2;
    painter.drawText(QRect(textLeft, 0, textWidth, middle), Qt::AlignBottom | Qt::AlignLeft,
                     QStringLiteral("Background"));
    painter.setFont(inspectorFont(10));
    painter.setPen(inspectorSecondaryText(colours));
    const QString name = QFontMetrics(painter.font()).elidedText(backgroundName(), Qt::ElideRight, textWidth);
    painter.drawText(QRect(textLeft, middle + 1, textWidth, middle - 1), Qt::AlignTop | Qt::AlignLeft, name);
    paintSymbolGlyph(painter, QStringLiteral("chevron.right"), chevron, inspectorTertiaryText(colours));
}

CanvasInspector::CanvasInspector(CanvasDocument& document, CanvasChromeState& chrome,
                                 Preferences& preferences, QWidget* sizePanel,
                                 BackgroundSwatchPainter paintSwatch, QWidget* parent)
    : QWidget(parent), m_document(document), m_inset(document, preferences) {
    setObjectName(QStringLiteral("inspector.canvas"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new InspectorLabel(QStringLiteral("Canvas")));
    m_background = new BackgroundRow(document, chrome, std::move(paintSwatch));
    column->addWidget(m_background);
    // The size panel is optional. Adding it to the column makes this section its parent, so it is
    // destroyed along with the section.
    if (sizePanel) {
        // Flush with the other rows.
        if (sizePanel->layout()) {
            sizePanel->layout()->setContentsMargins(0, 0, 0, 0);
        }
        column->addWidget(sizePanel);
    }
    column->addWidget(new InspectorLabel(QStringLiteral("Layout")));

    // The row reads and writes the document directly. Its editing callback brackets a drag, so
    // that the canvas fit begins before the padding moves and ends after it.
    m_padding = new SliderRow(
        document, paddingRowSpec, [&document] { return document.settings().padding; },
        [&document](double value) { document.setPadding(value); },
        [&document](bool editing) {
            if (editing) {
                beginCanvasFitDrag(document);
            } else {
                endCanvasFitDrag(document);
            }
        });
    column->addWidget(m_padding);

    auto* inset = new QVBoxLayout;
    inset->setSpacing(5);
    m_insetValue = new QLabel;
    inset->addLayout(inspectorValueHeader(QStringLiteral("Inset"), m_insetValue));
    m_insetSlider = new QSlider(Qt::Horizontal);
    m_insetSlider->setObjectName(QStringLiteral("canvas.rebalanceInset"));
    m_insetSlider->setAccessibleName(QStringLiteral("Inset"));
    // Steps of 0.01 from 0 to 0.3.
    m_insetSlider->setRange(0, insetPositions);
    inset->addWidget(m_insetSlider);
    column->addLayout(inset);
    // Press and release bracket a mouse drag only. Arrow keys and the wheel change the value
    // without either signal, so setValue below also runs outside a drag.
    connect(m_insetSlider, &QSlider::sliderPressed, this, [this] { m_inset.beginDrag(); });
    connect(m_insetSlider, &QSlider::sliderReleased, this, [this] { m_inset.endDrag(); });
    connect(m_insetSlider, &QSlider::valueChanged, this, [this](int position) {
        // Position 12 becomes 0.12. The way back multiplies by 100, so the step, that factor and
        // insetPositions have to change together.
        const double margin = position * RebalanceInset::step;
        // Writes only when the position really differs: a value of 0.124 already shows as 12, so
        // arriving at 12 does not flatten it to 0.12.
        if (std::lround(m_inset.value() * 100) != position) {
            m_inset.setValue(margin);
        }
        showInset();
    });
    connect(&preferences, &Preferences::changed, this, [this](const QString& key) {
        // Catches a change of the inset that did not come from this slider; the key has to be the
        // one the inset is stored under.
        if (key == QStringLiteral("vistrola.capture.subjectMargin")) {
            showInset();
        }
    });

    m_gap = new SliderRow(
        document, gapRowSpec, [&document] { return document.settings().gap; },
        [&document](double value) { document.setGap(value); });
    column->addWidget(m_gap);

    m_fit = new InspectorButton(QStringLiteral("Fit content to padding"));
    m_fit->setObjectName(QStringLiteral("inspector.layout.fitToPadding"));
    m_fit->setIcon(symbolGlyphIcon(QStringLiteral("arrow.down.right.and.arrow.up.left")));
    m_fit->setToolTip(fitHelp);
    connect(m_fit, &QPushButton::clicked, this, [this] { m_document.fitToPadding(); });
    column->addWidget(m_fit);

    // One edit may raise several of these signals; the comparison in follow drops those that bring
    // nothing new.
    for (auto signal : {&CanvasDocument::elementsChanged, &CanvasDocument::settingsChanged,
                        &CanvasDocument::arrangementChanged}) {
        connect(&document, signal, this, &CanvasInspector::follow);
    }
    // The first fill does not go through follow, which would return early if the document's inputs
    // equalled the default ones and leave the row visibility unset. It counts as the first
    // rebuild.
    m_inputs = CanvasInspectorInputs::of(document);
    showInputs();
    showInset();
}

CanvasInspector::~CanvasInspector() = default;

void CanvasInspector::follow() {
    const CanvasInspectorInputs next = CanvasInspectorInputs::of(m_document);
    if (next == m_inputs) {
        return;
    }
    m_inputs = next;
    showInputs();
}

// Visibility comes from m_inputs while the rows read the document, so m_inputs must be up to date
// before this runs.
void CanvasInspector::showInputs() {
    ++m_rebuilds;
    m_background->follow();
    m_padding->refresh();
    m_gap->refresh();
    m_gap->setVisible(m_inputs.showsGapRow());
    m_fit->setVisible(m_inputs.hasContent);
}

void CanvasInspector::showInset() {
    setValueLabel(*m_insetValue, m_inset.valueText(), m_inset.accessibleValue());
    setAccessibleDescriptionQuietly(*m_insetSlider, m_inset.accessibleValue());
    const int position = int(std::lround(m_inset.value() * 100));
    // The handle is left alone while the user holds it. Signals are blocked because valueChanged
    // would come back here, and a value past the range, say 0.35, would be clamped to 30 and
    // written back as 0.3.
    if (m_insetSlider->value() != position && !m_insetSlider->isSliderDown()) {
        const QSignalBlocker quiet(m_insetSlider);
        m_insetSlider->setValue(position);
    }
}
