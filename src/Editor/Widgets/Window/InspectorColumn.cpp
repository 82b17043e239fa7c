/*
 * Slides a fixed-width side column open and shut by animating the widget's own fixed width.
 * Changes to the preference and to the document's elements both lead to follow(), which works out
 * the wanted state and then either jumps to the target width or starts the animation, whose values
 * pass through setRevealed(). The content is never squeezed along with the column: it keeps its
 * full width and is clipped by the column's edge while the slide runs.
 */
#include "Editor/Widgets/Window/InspectorColumn.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/View/InspectorPreference.h"
#include "Platform/MotionCues.h"
#include "Platform/Preferences.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int inspectorDividerWidth = 1;
constexpr int inspectorSlideMilliseconds = 220;

} // namespace

InspectorColumn::InspectorColumn(CanvasDocument& document, Preferences& preferences, QWidget* parent)
    : QWidget(parent), m_document(document), m_preferences(preferences) {
    setObjectName(QStringLiteral("vistrola.inspector"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_slide = new QVariantAnimation(this);
    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setRevealed(value.toInt()); });
    connect(&preferences, &Preferences::changed, this, [this](const QString& key) {
        if (key == showInspectorPreferenceKey) {
            follow();
        }
    });
    connect(&document, &CanvasDocument::elementsChanged, this, &InspectorColumn::follow);
    // Needed before follow(), which returns early when the column is to stay closed and would then
    // leave the widget's default width and visibility in place.
    setRevealed(0);
    follow();
}

void InspectorColumn::setContent(QWidget* content) {
    // The column owns its content, so the old widget dies here; passing null just leaves the
    // column empty.
    delete m_content;
    m_content = content;
    if (m_content) {
        m_content->setParent(this);
        m_content->setGeometry(inspectorDividerWidth, 0, contentWidth, height());
        m_content->show();
    }
}

void InspectorColumn::follow() {
    const bool open =
        m_preferences.boolValue(showInspectorPreferenceKey, false) && !m_document.elements().isEmpty();
    if (open == m_open) {
        return;
    }
    m_open = open;
    // Open means 312 for the content plus 1 for the divider, 313 in all.
    const int target = open ? contentWidth + inspectorDividerWidth : 0;
    // A slide still running would go on writing widths over the new target.
    m_slide->stop();
    const std::optional<MotionCues::Animation> motion = MotionCues::hoverAnimation();
    if (!motion || !window()->isVisible()) {
        setRevealed(target);
        return;
    }
    // Starting from the present width lets a slide reversed at 150 turn back from 150 instead of
    // jumping to an end.
    m_slide->setStartValue(isVisible() ? width() : 0);
    m_slide->setEndValue(target);
    m_slide->setDuration(inspectorSlideMilliseconds);
    m_slide->setEasingCurve(motion->curve);
    m_slide->start();
}

void InspectorColumn::setRevealed(int width) {
    setFixedWidth(width);
    // Hidden when closed, so the keyboard never reaches what cannot be seen.
    setVisible(width > 0);
}

void InspectorColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_content) {
        // The content keeps its width and rides on the column's leading edge, so it slides in
        // from the trailing side of the window.
        m_content->setGeometry(inspectorDividerWidth, 0, contentWidth, height());
    }
}

void InspectorColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(0.15);
    painter.fillRect(QRect(0, 0, inspectorDividerWidth, height()), line);
}
