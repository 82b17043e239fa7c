#pragma once

#include <QList>
#include <QString>

// The inspector's two tabs, in order: the selection and the canvas settings, and the layer list.
enum class InspectorTab { canvas, layers };

inline const QList<InspectorTab>& inspectorTabs() {
    static const QList<InspectorTab> tabs{InspectorTab::canvas, InspectorTab::layers};
    return tabs;
}
inline QString inspectorTabTitle(InspectorTab tab) {
    return tab == InspectorTab::canvas ? QStringLiteral("Canvas") : QStringLiteral("Layers");
}
inline QString inspectorTabSymbol(InspectorTab tab) {
    return tab == InspectorTab::canvas ? QStringLiteral("paintpalette")
                                       : QStringLiteral("square.3.layers.3d");
}
