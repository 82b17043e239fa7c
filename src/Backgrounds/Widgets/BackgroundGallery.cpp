/*
 * Lays out the preset tiles with their adjustment panel, the transparent tile and the picture row,
 * and keeps them matched to the document. Clicks change the document and never the tiles directly;
 * its signals lead to documentChanged(), which stops early when the inputs the gallery depends on
 * are unchanged. Otherwise it rebuilds the preset tiles if the list of ids differs, then sets all
 * selection marks anew. m_presetTiles finds a tile by id, while m_groupIDs holds the order in
 * which they are shown.
 */
#include "Backgrounds/Widgets/BackgroundGallery.h"

#include "Backgrounds/PictureFill.h"
#include "Backgrounds/PresetThumbnailModel.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentControls.h"
#include "Backgrounds/Widgets/BackgroundPictureDialog.h"
#include "Backgrounds/Widgets/BackgroundTile.h"
#include "Document/Document/CanvasDocument.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int columns = 5;
constexpr int spacing = 7;
constexpr int presetTileHeight = 34;
constexpr int pictureTileHeight = 40;
constexpr int wideTileWidth = 120;

// Starts from the widget's own text colour, so the dimmed labels suit a light or a dark palette.
QColor faded(const QWidget* widget, float alpha) {
    QColor color = widget->palette().color(QPalette::WindowText);
    color.setAlphaF(alpha);
    return color;
}

QLabel* sectionHeader(const QString& title, QWidget* parent) {
    auto* label = new QLabel(title.toUpper(), parent);
    QFont font = label->font();
    font.setPointSizeF(9);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, faded(label, 0.35f));
    label->setPalette(palette);
    return label;
}

QLabel* caption(const QString& text, double pointSize, float alpha, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(pointSize);
    label->setFont(font);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, faded(label, alpha));
    label->setPalette(palette);
    return label;
}

// The returned layout already holds the header, so whatever the caller adds appears below it.
// `owner` becomes the header's parent widget.
QVBoxLayout* section(QVBoxLayout* parent, const QString& title, QWidget* owner) {
    auto* layout = new QVBoxLayout;
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sectionHeader(title, owner));
    parent->addLayout(layout);
    return layout;
}

QPushButton* smallButton(const QString& title, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    QFont font = button->font();
    font.setPointSizeF(font.pointSizeF() - 1);
    button->setFont(font);
    button->setAutoDefault(false);
    // The visible title is a single word such as "Remove", so a screen reader gets the longer name
    // that says what is removed.
    button->setAccessibleName(name);
    return button;
}

} // namespace

BackgroundGallery::BackgroundGallery(CanvasDocument& document, BackgroundPictureChooser chooser,
                                     const ViewTimerFactory& timers, QWidget* parent)
    : QWidget(parent), m_document(document),
      m_chooser(chooser ? std::move(chooser) : backgroundPictureDialog(this)), m_timers(timers),
      m_groupsLayout(new QVBoxLayout) {
    setObjectName(QStringLiteral("backgroundGallery"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0); // the popover gives the padding
    layout->setSpacing(12);

    // m_groupsLayout holds a fixed place between the header and the adjustments. rebuildPresets()
    // swaps the widget inside it, so new tiles do not end up below the rest of the section.
    QVBoxLayout* colorFlow = section(layout, QStringLiteral("ColorFlow"), this);
    m_groupsLayout->setContentsMargins(0, 0, 0, 0);
    m_groupsLayout->setSpacing(0);
    colorFlow->addLayout(m_groupsLayout);
    m_adjustments = new BackgroundAdjustmentControls(document, timers, this);
    colorFlow->addWidget(m_adjustments);
    colorFlow->addWidget(
        caption(QStringLiteral("Select a look, then adjust its effects. ColorFlow by the Vistrola "
                               "developers."),
                10, 0.35f, this));

    QVBoxLayout* transparent = section(layout, QStringLiteral("Transparent"), this);
    m_transparent = new BackgroundTile(presetTileHeight, QStringLiteral("No background"), this);
    m_transparent->setMaximumWidth(wideTileWidth);
    m_transparent->setContent([this](QPainter& painter, const QRectF& rect) {
        BackgroundTile::paintBlankFill(painter, rect, palette());
        BackgroundTile::paintNoBackgroundSymbol(painter, rect);
    });
    connect(m_transparent, &BackgroundTile::clicked, this, [this] { selectGalleryTransparent(m_document); });
    transparent->addWidget(m_transparent);

    QVBoxLayout* picture = section(layout, QStringLiteral("Picture"), this);
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);
    m_picture = new BackgroundTile(pictureTileHeight, QString(), this);
    m_picture->setMaximumWidth(wideTileWidth);
    m_picture->setContent([this](QPainter& painter, const QRectF& rect) {
        // Read from the document at each paint, so the tile holds no copy of the picture;
        // refreshMarks() only has to ask for a repaint.
        const auto& custom = m_document.settings().customImage;
        if (custom && !custom->image().isNull()) {
            drawPictureFilling(painter, custom->image(), rect);
        } else {
            BackgroundTile::paintBlankFill(painter, rect, palette());
            BackgroundTile::paintAddPictureSymbol(painter, rect);
        }
    });
    connect(m_picture, &BackgroundTile::clicked, this,
            [this] { selectGalleryPicture(m_document, m_chooser); });
    row->addWidget(m_picture, 1);
    m_choose = smallButton(QStringLiteral("Choose…"), QStringLiteral("Choose a background picture"), this);
    m_choose->setAccessibleDescription(
        QStringLiteral("Opens a file picker; the picture fills the canvas behind everything."));
    connect(m_choose, &QPushButton::clicked, this, [this] { chooseGalleryPicture(m_document, m_chooser); });
    row->addWidget(m_choose);
    m_remove = smallButton(QStringLiteral("Remove"), QStringLiteral("Remove the background picture"), this);
    connect(m_remove, &QPushButton::clicked, this, [this] { removeGalleryPicture(m_document); });
    row->addWidget(m_remove);
    row->addStretch(1);
    picture->addLayout(row);
    layout->addStretch(1);

    // Both signals share one slot, which compares inputs first, so many edits that do not touch
    // the gallery cost only that comparison.
    connect(&document, &CanvasDocument::settingsChanged, this, &BackgroundGallery::documentChanged);
    connect(&document, &CanvasDocument::elementsChanged, this, &BackgroundGallery::documentChanged);
    // The inputs are noted before the first build, so later signals are compared with the state on
    // show. The marks come last because they are set on tiles that must already exist.
    m_inputs = BackgroundGalleryInputs::of(document);
    rebuildPresets(shownGalleryPresets(document.settings()));
    refreshMarks();
}

BackgroundTile* BackgroundGallery::presetTile(const QString& id) const {
    const auto found = m_presetTiles.find(id);
    // An id that is not on show gives null.
    return found == m_presetTiles.end() ? nullptr : found->second;
}

QList<BackgroundTile*> BackgroundGallery::presetTiles() const {
    QList<BackgroundTile*> tiles;
    // Goes through the groups rather than the tile map, so the list comes out in the order seen on
    // screen.
    for (const auto& [group, ids] : m_groupIDs) {
        for (const QString& id : ids) {
            tiles << presetTile(id);
        }
    }
    return tiles;
}

std::vector<std::pair<QString, QStringList>> BackgroundGallery::groups() const {
    return m_groupIDs;
}

void BackgroundGallery::documentChanged() {
    BackgroundGalleryInputs inputs = BackgroundGalleryInputs::of(m_document);
    // Everything below relies on this comparison: a setting that changes what the gallery shows
    // must be part of the inputs, or its change would be ignored here.
    if (inputs == m_inputs) {
        return;
    }
    m_inputs = std::move(inputs);
    const std::vector<BackgroundPreset> shown = shownGalleryPresets(m_document.settings());
    QStringList ids;
    for (const BackgroundPreset& preset : shown) {
        ids << preset.id;
    }
    // The order counts as well as the ids. When both are the same the tiles stay, and with them
    // their thumbnails' hover state and any render on its way.
    if (ids != m_shownIDs) {
        rebuildPresets(shown);
    }
    // The hover pre-renders follow the canvas's size.
    for (PresetThumbnailModel* thumbnail : m_groups->findChildren<PresetThumbnailModel*>()) {
        // Tiles just rebuilt already have this size, so the call returns at once for them; for
        // tiles that were kept it restarts the hover wait.
        thumbnail->setCanvasSize(m_document.settings().size);
    }
    // Last, so that the marks also reach tiles made by a rebuild above.
    refreshMarks();
}

void BackgroundGallery::rebuildPresets(const std::vector<BackgroundPreset>& shown) {
    ++m_rebuilds;
    if (m_groups) {
        // Hidden now but deleted later: the rebuild may be running inside the click of one of
        // these tiles, which must outlive its own signal.
        m_groups->hide();
        m_groups->deleteLater();
    }
    // The map points at tiles of the old container, so it is emptied before anything can look one
    // up.
    m_presetTiles.clear();
    m_groupIDs.clear();
    m_shownIDs.clear();
    for (const BackgroundPreset& preset : shown) {
        m_shownIDs << preset.id;
    }
    m_groups = new QWidget(this);
    auto* layout = new QVBoxLayout(m_groups);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    const std::optional<QSizeF> canvasSize = m_document.settings().size;
    for (const QString& group : galleryStyleGroups()) {
        layout->addWidget(caption(group, font().pointSizeF() - 1, 0.55f, m_groups));
        auto* grid = new QGridLayout;
        grid->setSpacing(spacing);
        for (int column = 0; column < columns; ++column) {
            // All five columns get the same stretch, used or not, so the tiles of a group with
            // only two presets are as wide as those in a full row.
            grid->setColumnStretch(column, 1);
            grid->setColumnMinimumWidth(column, 10);
        }
        QStringList ids;
        int index = 0;
        for (const BackgroundPreset& preset : galleryGroupPresets(shown, group)) {
            auto* tile =
                new BackgroundTile(presetTileHeight, QStringLiteral("ColorFlow — ") + preset.title, m_groups);
            // The tile is the model's parent, so the plain pointer held by the paint function
            // below stays good for as long as the tile can paint.
            auto* thumbnail = new PresetThumbnailModel(preset, canvasSize, m_timers, nullptr, tile);
            tile->setContent([thumbnail](QPainter& painter, const QRectF& rect) {
                // The colour goes down first, so the tile is never blank while its render is
                // missing. Painting is also what asks again for a thumbnail the cache has since
                // given up.
                painter.fillRect(rect, thumbnail->swatchColor());
                const QImage image = thumbnail->thumbnailToPaint();
                if (!image.isNull()) {
                    drawPictureFilling(painter, image, rect);
                }
            });
            connect(thumbnail, &PresetThumbnailModel::changed, tile, qOverload<>(&QWidget::update));
            connect(tile, &BackgroundTile::appeared, thumbnail, &PresetThumbnailModel::appear);
            connect(tile, &BackgroundTile::hoverChanged, thumbnail, &PresetThumbnailModel::setHovered);
            // The preset is captured by value, because the loop's reference ends with this pass
            // while the click can come at any time later.
            connect(tile, &BackgroundTile::clicked, this,
                    [this, preset] { selectGalleryPreset(m_document, preset); });
            // Fills row by row: with five columns, index 7 goes to row 1, column 2.
            grid->addWidget(tile, index / columns, index % columns);
            m_presetTiles[preset.id] = tile;
            ids << preset.id;
            ++index;
        }
        layout->addLayout(grid);
        m_groupIDs.emplace_back(group, ids);
    }
    m_groupsLayout->addWidget(m_groups);
}

void BackgroundGallery::refreshMarks() {
    const CanvasSettings& settings = m_document.settings();
    for (const auto& [id, tile] : m_presetTiles) {
        // The map keeps only ids, so the preset is looked up again; one the library does not know
        // is shown as not selected.
        const BackgroundPreset* preset = BackgroundPreset::presetWithID(id);
        tile->setSelected(preset && isGalleryPresetSelected(settings, *preset));
    }
    m_transparent->setSelected(settings.background == CanvasBackground::transparent);
    m_picture->setSelected(settings.background == CanvasBackground::image);
    // The label and the Remove button follow whether a picture is stored, not whether it is the
    // current background, so a picture can still be removed while a preset is showing.
    m_picture->setLabel(settings.customImage ? QStringLiteral("Your picture")
                                             : QStringLiteral("Choose a picture…"));
    // One picture can replace another with neither the mark nor the label changing, so the repaint
    // is asked for outright.
    m_picture->update();
    m_remove->setVisible(settings.customImage != nullptr);
    // The sliders tune a preset, so they are hidden while the background is of another kind.
    m_adjustments->setVisible(settings.background == CanvasBackground::preset);
}
