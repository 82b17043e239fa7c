#pragma once

#include <QAbstractButton>
#include <QString>

class PresetThumbnailModel;
struct BackgroundPreset;

// A button that shows a library preset's look in a rounded frame, with a selection ring in the
// accent colour while `setCurrent(true)`; an optional chevron marks one that opens a list.
class PresetThumbnailButton : public QAbstractButton {
    Q_OBJECT

public:
    PresetThumbnailButton(const BackgroundPreset& preset, QSize size, bool chevron,
                          QWidget* parent = nullptr);
    ~PresetThumbnailButton() override;

    void setPreset(const BackgroundPreset& preset);
    QString presetID() const;
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    PresetThumbnailModel* m_model;
    QSize m_thumbnailSize;
    bool m_chevron;
    bool m_current = false;
};
