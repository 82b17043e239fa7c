#pragma once

#include <QString>

// The preference that keeps the inspector shown; the View command and the canvas size command set it.
inline const QString showInspectorPreferenceKey = QStringLiteral("vistrola.showInspector");
