#pragma once

#include <QFrame>
#include <QList>
#include <QString>

class PresetThumbnailButton;

// The pop-up grid of library presets for the new-canvas default: four groups by look ("Smooth",
// "Glass strips", "Glass grid", "Watercolor"), each a header over five columns of thumbnails, the
// current preset ringed. Picking one reports it and closes the pop-up.
class BackgroundPresetPicker : public QFrame {
    Q_OBJECT

public:
    static const QStringList& groupNames();

    BackgroundPresetPicker(const QString& currentID, QWidget* parent = nullptr);

    const QList<PresetThumbnailButton*>& cells() const { return m_cells; }

Q_SIGNALS:
    void picked(const QString& presetID);

private:
    QList<PresetThumbnailButton*> m_cells;
};
