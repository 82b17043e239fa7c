#include "Editor/Widgets/Onboarding/StartScreen.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/Widgets/Canvas/PictureDropTarget.h"
#include "Editor/Widgets/Window/EditorGlyphs.h"
#include "Platform/MotionCues.h"
#include "Platform/Widgets/AccessibleValue.h"
#include "Platform/Widgets/TextTint.h"
#include "Settings/ShortcutStore.h"

#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// One tile: a symbol, a caption and the key chip, on a faint rounded plate.
class StartTile : public QAbstractButton {
public:
    StartTile(EditorGlyph glyph, const QString& title, const QString& hint, bool compact, QWidget* parent)
        : QAbstractButton(parent), m_glyph(glyph), m_hint(hint), m_compact(compact) {
        setText(title);
        setObjectName(QStringLiteral("vistrola.start.") + QString(title).remove(QLatin1Char(' ')).toLower());
        setFixedSize(compact ? QSize(112, 72) : QSize(132, 104));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setAccessibleName(title);
        setAccessibleDescription(hint);
        connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_hover = value.toDouble();
            update();
        });
    }

    void setKeys(const QString& keys) {
        m_keys = keys;
        setToolTip(m_hint + QStringLiteral(" (") + keys + QStringLiteral(")"));
        setAccessibleValue(*this, keys == QStringLiteral("\u2014") ? QStringLiteral("No shortcut")
                                                                   : QStringLiteral("Shortcut ") + keys);
        update();
    }
    const QString& keys() const { return m_keys; }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
            fadeHover(event->type() == QEvent::HoverEnter ? 1 : 0);
        }
        return QAbstractButton::event(event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const float hovered = isEnabled() ? float(m_hover) : 0;
        QColor primary = palette().color(QPalette::WindowText);
        if (!isEnabled()) {
            primary.setAlphaF(0.4f);
        }
        QColor fill = primary;
        fill.setAlphaF(0.12f + (0.20f - 0.12f) * hovered);
        QColor border = primary;
        border.setAlphaF(0.22f + (0.45f - 0.22f) * hovered);
        const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(fill);
        painter.setPen(QPen(border, 1));
        painter.drawRoundedRect(plate, 14, 14);

        QFont captionFont = font();
        captionFont.setPixelSize(m_compact ? 11 : 12);
        captionFont.setWeight(QFont::DemiBold);
        QFont chipFont = font();
        chipFont.setPixelSize(10);
        chipFont.setWeight(QFont::Bold);
        const double glyphSide = m_compact ? 18 : 26;
        const double spacing = m_compact ? 4 : 8;
        const QFontMetricsF captionMetrics(captionFont);
        const QFontMetricsF chipMetrics(chipFont);
        const QSizeF chip(chipMetrics.horizontalAdvance(m_keys) + 12, chipMetrics.height() + 4);
        const double total = glyphSide + spacing + captionMetrics.height() + spacing + chip.height();
        double y = (height() - total) / 2;
        paintEditorGlyph(painter, m_glyph, QRectF((width() - glyphSide) / 2, y, glyphSide, glyphSide),
                         primary);
        y += glyphSide + spacing;
        painter.setPen(primary);
        painter.setFont(captionFont);
        painter.drawText(QRectF(0, y, width(), captionMetrics.height()), Qt::AlignCenter, text());
        y += captionMetrics.height() + spacing;
        QColor chipFill = primary;
        chipFill.setAlphaF(0.18f);
        const QRectF chipRect((width() - chip.width()) / 2, y, chip.width(), chip.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(chipFill);
        painter.drawRoundedRect(chipRect, 5, 5);
        painter.setPen(primary);
        painter.setFont(chipFont);
        painter.drawText(chipRect, Qt::AlignCenter, m_keys);
    }

private:
    // The plate and rim move towards their hovered look, at once when motion is reduced.
    void fadeHover(double target) {
        m_fade.stop();
        const std::optional<MotionCues::Animation> motion = MotionCues::hoverAnimation();
        if (!motion) {
            m_hover = target;
            update();
            return;
        }
        m_fade.setStartValue(m_hover);
        m_fade.setEndValue(target);
        m_fade.setDuration(motion->milliseconds);
        m_fade.setEasingCurve(motion->curve);
        m_fade.start();
    }

    EditorGlyph m_glyph;
    QString m_hint;
    bool m_compact;
    QString m_keys;
    // 0 at rest, 1 hovered.
    double m_hover = 0;
    QVariantAnimation m_fade;
};

struct TileSpec {
    EditorGlyph glyph;
    const char* title;
    const char* hint;
    // The command whose key the tile shows.
    std::optional<ShortcutAction> action;
    // The editor command a click runs instead of `action`'s: the captures go into this canvas
    // whatever the capture destinations say.
    const char* commandID = nullptr;
};

const TileSpec captureTiles[] = {
    {EditorGlyph::captureArea, "Capture Area", "Drag out the region to grab.", ShortcutAction::captureArea,
     "capture.addArea"},
    {EditorGlyph::captureWindow, "Capture Window", "Click the window to grab.", ShortcutAction::captureWindow,
     "capture.addWindow"},
    {EditorGlyph::captureScreen, "Capture Screen", "Grabs the whole display.", ShortcutAction::captureScreen,
     "capture.addScreen"},
};
const TileSpec importTiles[] = {
    {EditorGlyph::importPicture, "Import", "Pick one or more image files.", ShortcutAction::importImages,
     nullptr},
    {EditorGlyph::paste, "Paste", "An image or text from the clipboard lands on the canvas.", std::nullopt,
     nullptr},
};

} // namespace

StartScreen::StartScreen(CanvasDocument& document, EditorCommands& commands, PictureIntake& intake,
                         ShortcutStore& shortcuts, QWidget* parent)
    : QWidget(parent), m_document(document), m_shortcuts(shortcuts) {
    setObjectName(QStringLiteral("vistrola.start"));
    setAccessibleName(QStringLiteral("Start screen"));
    m_drop = new PictureDropTarget(intake, *this);
    setAutoFillBackground(true);

    auto* title = new QLabel(QStringLiteral("Build your shot stack"), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(24);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    auto* subtitle = new QLabel(
        QStringLiteral(
            "Capture, drop or paste screenshots here, then annotate with arrows, text, steps and emoji."),
        this);
    subtitle->setWordWrap(true);
    subtitle->setFixedWidth(380);
    subtitle->setAlignment(Qt::AlignCenter);
    QFont subtitleFont = subtitle->font();
    subtitleFont.setPixelSize(13);
    subtitle->setFont(subtitleFont);
    fadeText(*subtitle, 0.7);
    // Wrapped lines grow downwards; a layout alone would keep the label one line high.
    subtitle->setMinimumHeight(subtitle->heightForWidth(380));

    const auto makeRow = [&](const auto& specs, bool compact) {
        auto* row = new QWidget(this);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        for (const TileSpec& spec : specs) {
            auto* tile = new StartTile(spec.glyph, QString::fromUtf8(spec.title),
                                       QString::fromUtf8(spec.hint), compact, row);
            layout->addWidget(tile);
            if (spec.commandID) {
                tile->setProperty("vistrolaAction", int(*spec.action));
                connect(tile, &QAbstractButton::clicked, this,
                        [this, id = QString::fromLatin1(spec.commandID)] { Q_EMIT commandRequested(id); });
            } else if (spec.action) {
                const ShortcutAction action = *spec.action;
                tile->setProperty("vistrolaAction", int(action));
                connect(tile, &QAbstractButton::clicked, this, [&commands, action] { commands.run(action); });
            } else {
                tile->setKeys(QStringLiteral("Ctrl+V"));
                connect(tile, &QAbstractButton::clicked, this, &StartScreen::pasteRequested);
            }
        }
        return row;
    };
    m_captureRow = makeRow(captureTiles, false);
    QWidget* importRow = makeRow(importTiles, true);

    m_hint = new QLabel(this);
    QFont hintFont = m_hint->font();
    hintFont.setPixelSize(11);
    m_hint->setFont(hintFont);
    fadeText(*m_hint, 0.5);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(title, 0, Qt::AlignHCenter);
    heading->addWidget(subtitle, 0, Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(18);
    layout->addStretch(1);
    layout->addLayout(heading);
    layout->addWidget(m_captureRow, 0, Qt::AlignHCenter);
    layout->addWidget(importRow, 0, Qt::AlignHCenter);
    layout->addWidget(m_hint, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    refreshKeys();
    connect(&shortcuts, &ShortcutStore::changed, this, &StartScreen::refreshKeys);
    connect(&document, &CanvasDocument::jobStatusChanged, this,
            [this] { m_captureRow->setEnabled(!m_document.isCapturing()); });
    m_captureRow->setEnabled(!document.isCapturing());
}

void StartScreen::refreshKeys() {
    for (StartTile* tile : findChildren<StartTile*>()) {
        const QVariant action = tile->property("vistrolaAction");
        if (action.isValid()) {
            tile->setKeys(m_shortcuts.keyText(ShortcutAction(action.toInt())));
        }
    }
    m_hint->setText(QStringLiteral("Drop files anywhere here \u00B7 %1 lists every shortcut")
                        .arg(m_shortcuts.keyText(ShortcutAction::showShortcuts)));
}

void StartScreen::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (m_drop->isTargeted()) {
        QPainter painter(this);
        m_drop->paintHighlight(painter);
    }
}
