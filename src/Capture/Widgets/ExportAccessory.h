#pragma once

#include "Capture/ExportFormat.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QSlider;

// The row under the export panel's file list: the format ("PNG", "JPEG", "WebP", "PDF" as far as
// this computer writes them) and, only for JPEG and WebP, the quality from 10 % to 100 % with its
// percentage. Its choices count for this one export; the preferences stay as they are.
class ExportAccessory : public QWidget {
    Q_OBJECT

public:
    ExportAccessory(ExportFormat format, double quality, QWidget* parent = nullptr);

    ExportFormat format() const { return m_format; }
    double quality() const { return m_quality; }
    void setFormat(ExportFormat format);

    // The quality as a whole percentage, cut toward zero: 0.857 reads "85%", and is spoken
    // "85 percent".
    static QString percentText(double quality);
    static QString spokenPercent(double quality);

    QComboBox* formatPicker() const { return m_picker; }
    QSlider* qualitySlider() const { return m_slider; }
    QLabel* percentLabel() const { return m_percent; }

Q_SIGNALS:
    // The user picked another format.
    void formatChanged(ExportFormat format);

private:
    void showQuality();

    ExportFormat m_format;
    double m_quality;
    QComboBox* m_picker = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_percent = nullptr;
};
