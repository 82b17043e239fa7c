#pragma once

#include "Capture/ExportFormat.h"

#include <QFileDialog>

class ExportAccessory;

// The save panel of Export…: Qt's own file dialog (so that it can hold the format row) offering
// every format this computer writes, with `suggestedName` in the name field. Picking another format
// rewrites the name's extension and puts that format first among the file types; picking a file
// type picks its format.
class ExportPanel : public QFileDialog {
    Q_OBJECT

public:
    ExportPanel(ExportFormat format, double quality, const QString& suggestedName, const QString& folder,
                QWidget* parent = nullptr);

    ExportAccessory& accessory() const { return *m_accessory; }
    // The text of the name field as the user left it.
    QString typedName() const;
    void setTypedName(const QString& name);
    // The file types offered, in order ("PNG (*.png)", …).
    QStringList offeredTypes() const { return nameFilters(); }

private:
    void formatChanged(ExportFormat format);
    void offerFormats(const QList<ExportFormat>& formats);

    ExportAccessory* m_accessory = nullptr;
    QList<ExportFormat> m_offered;
};
