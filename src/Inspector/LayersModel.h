#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QUuid>

class CanvasDocument;
struct CanvasElement;

// One row of the Layers tab: what the row shows of its element. A row is redrawn only when one of
// these fields changed, so moving or resizing an element leaves its row alone.
struct LayerRowState {
    QUuid id;
    QString title;
    QString symbolName;
    bool acceptsColor = false;
    QColor color;
    bool isHidden = false;
    bool isLocked = false;
    bool isText = false;
    bool isSelected = false;

    bool operator==(const LayerRowState&) const = default;

    // The help and accessibility texts of the two buttons: "Show"/"Hide", "Unlock"/"Lock".
    QString visibilityTitle() const { return isHidden ? QStringLiteral("Show") : QStringLiteral("Hide"); }
    QString lockTitle() const { return isLocked ? QStringLiteral("Unlock") : QStringLiteral("Lock"); }
    QString visibilitySymbol() const {
        return isHidden ? QStringLiteral("eye.slash") : QStringLiteral("eye");
    }
    QString lockSymbol() const {
        return isLocked ? QStringLiteral("lock.fill") : QStringLiteral("lock.open");
    }
};

// The row of one element.
LayerRowState layerRowOf(const CanvasElement& element, bool selected);
// Every element as a row, the front-most first (the document keeps them back to front).
QList<LayerRowState> layerRows(const CanvasDocument& document);

// The layer list's actions on the document, by the row's element.
// A click selects the element (`extending`, Shift or Ctrl held: toggles it in the selection) and
// picks the select tool.
void clickLayer(CanvasDocument& document, const QUuid& id, bool extending);
// A double click selects the element alone, picks the select tool and starts typing into a note.
void doubleClickLayer(CanvasDocument& document, const QUuid& id);
// Records "Hide" or "Show" and flips the element's visibility; the selection stays.
void toggleLayerHidden(CanvasDocument& document, const QUuid& id);
// Records "Lock" or "Unlock" and flips the element's lock; the selection stays.
void toggleLayerLocked(CanvasDocument& document, const QUuid& id);

// The entries of a row's context menu, in order; each selects the row's element first.
enum class LayerMenuEntry { bringToFront, sendToBack, duplicate, remove };
QString layerMenuTitle(LayerMenuEntry entry);
QString layerMenuSymbol(LayerMenuEntry entry);
void runLayerMenuEntry(CanvasDocument& document, const QUuid& id, LayerMenuEntry entry);

inline const QString layersEmptyText =
    QStringLiteral("Screenshots and annotations show up here. The top row is the front-most layer.");
