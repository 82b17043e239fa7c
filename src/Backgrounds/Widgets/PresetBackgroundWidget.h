#pragma once

#include "Backgrounds/PresetBackgroundModel.h"

#include <QPointer>
#include <QWidget>

class BackgroundAdjustmentPreview;
class LiveBackgroundSurface;

// One library background filling the widget: on the live GPU surface where that is allowed and
// works, else from pictures (see PresetBackgroundModel). When the live surface fails the view
// turns to pictures for good, without a word.
class PresetBackgroundWidget : public QWidget {
    Q_OBJECT

public:
    explicit PresetBackgroundWidget(const ViewTimerFactory& timers = qtViewTimers(),
                                    QWidget* parent = nullptr);
    ~PresetBackgroundWidget() override;

    void setPreset(const BackgroundPreset& preset);
    // The size whose proportions the picture has (the canvas's); absent: the widget's own.
    void setRenderSize(std::optional<QSizeF> renderSize);
    // Live surfaces may be used; they follow this preview during slider drags.
    void setUsesLiveBackground(bool uses, BackgroundAdjustmentPreview* preview = nullptr);

    PresetBackgroundModel& model() { return m_model; }
    LiveBackgroundSurface* liveSurface() const { return m_live; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();
    void liveFailed();

    PresetBackgroundModel m_model;
    std::optional<QSizeF> m_renderSize;
    BackgroundAdjustmentPreview* m_preview = nullptr;
    QPointer<LiveBackgroundSurface> m_live;
};
