#pragma once

#include "Backgrounds/BackgroundGalleryModel.h"
#include "Platform/ViewTimer.h"

#include <QWidget>
#include <map>

class BackgroundAdjustmentControls;
class BackgroundTile;
class CanvasDocument;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The picker of the canvas background, for the Background popover (300 points wide): the library
// presets in their style groups with the adjustment panel of the current one, a transparent tile,
// and a picture of the user's own with "Choose…" and "Remove". It holds nothing of its own; marks
// and sections follow the document, and it rebuilds only when what it shows changes.
class BackgroundGallery : public QWidget {
    Q_OBJECT

public:
    // The popover's width; it pads the gallery by 15 on every side.
    static constexpr int preferredWidth = 300;
    static constexpr int padding = 15;

    // Without a chooser, pictures are picked in a file dialog.
    explicit BackgroundGallery(CanvasDocument& document, BackgroundPictureChooser chooser = {},
                               const ViewTimerFactory& timers = qtViewTimers(), QWidget* parent = nullptr);

    // For tests and the host.
    BackgroundTile* presetTile(const QString& id) const;
    QList<BackgroundTile*> presetTiles() const;
    BackgroundTile* transparentTile() const { return m_transparent; }
    BackgroundTile* pictureTile() const { return m_picture; }
    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* removeButton() const { return m_remove; }
    BackgroundAdjustmentControls* adjustmentControls() const { return m_adjustments; }
    // Group names in order with the ids of their tiles.
    std::vector<std::pair<QString, QStringList>> groups() const;
    int rebuildCount() const { return m_rebuilds; }

private:
    void documentChanged();
    void rebuildPresets(const std::vector<BackgroundPreset>& shown);
    void refreshMarks();

    CanvasDocument& m_document;
    BackgroundPictureChooser m_chooser;
    ViewTimerFactory m_timers;
    BackgroundGalleryInputs m_inputs;
    QStringList m_shownIDs;
    QVBoxLayout* m_groupsLayout;
    QWidget* m_groups = nullptr;
    std::map<QString, BackgroundTile*> m_presetTiles;
    std::vector<std::pair<QString, QStringList>> m_groupIDs;
    BackgroundAdjustmentControls* m_adjustments;
    BackgroundTile* m_transparent;
    BackgroundTile* m_picture;
    QPushButton* m_choose;
    QPushButton* m_remove;
    int m_rebuilds = 0;
};
