#pragma once

#include "Rendering/Geometry/SafeArea.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

class Preferences;
class QPainter;

// The safe-area guides the editor shows over a canvas of one of the social-media sizes while the
// preference "vistrola.view.safeArea" is on (off by default). The view hands it the canvas size and
// its zoom, paints it over the canvas in canvas points, and redraws on changed(); the guides take
// no pointer events and are never part of an exported picture.
class SafeAreaOverlay : public QObject {
    Q_OBJECT

public:
    explicit SafeAreaOverlay(Preferences& preferences, QObject* parent = nullptr);
    // Bound to the program's own preferences.
    explicit SafeAreaOverlay(QObject* parent = nullptr);

    bool isOn() const;
    void setCanvasSize(QSizeF size);
    void setZoom(double zoom);
    QSizeF canvasSize() const { return m_canvasSize; }
    double zoom() const { return m_zoom; }

    // The zone shown: nothing while the guides are off or the canvas has none.
    std::optional<SafeArea::Zone> shownZone() const;
    // Draws the guides in canvas points (the painter maps canvas points to the view).
    void paint(QPainter& painter) const;
    // Over the label, why the zone is what it is; elsewhere nothing.
    QString toolTip(QPointF canvasPoint) const;

Q_SIGNALS:
    // What the guides show may have changed: redraw them.
    void changed();

private:
    Preferences& m_preferences;
    QSizeF m_canvasSize;
    double m_zoom = 1;
};
