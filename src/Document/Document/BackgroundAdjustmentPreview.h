#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

// The live background-adjustment preview of one document: while a slider is dragged, live surfaces
// show the adjusted preset without the document changing. The background library keeps its preset
// values in `base` and `original`; the document only asks whether a preview runs and ends it.
class BackgroundAdjustmentPreview : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool isActive() const { return adjustments.has_value(); }
    // Sends the original preset back to the live surfaces, then forgets the preview.
    void end();
    // Publishes a preset to the live surfaces and keeps it as the current value.
    void publish(const QVariant& preset);
    const QVariant& current() const { return m_current; }

    std::optional<QMap<QString, double>> adjustments;
    QVariant base;
    QVariant original;
    int surfaceCount = 0;

Q_SIGNALS:
    void changes(const QVariant& preset);

private:
    QVariant m_current;
};
