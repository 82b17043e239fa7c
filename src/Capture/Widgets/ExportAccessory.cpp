/*
 * Lays out a format picker and a quality slider in one row and holds the two choices for whoever
 * reads them. A pick by the user and a change from code both pass through setFormat, which ends in
 * showQuality to refresh what is visible. Only a pick by the user emits formatChanged; slider
 * moves just update the stored quality and its label.
 */
#include "Capture/Widgets/ExportAccessory.h"

#include "Platform/SpokenQuantity.h"
#include "Platform/Widgets/AccessibleValue.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QSlider>
#include <algorithm>
#include <cmath>

// The quality is clamped to the slider's range of 10 to 100, so 0.05 becomes 0.1.
ExportAccessory::ExportAccessory(ExportFormat format, double quality, QWidget* parent)
    : QWidget(parent), m_format(format), m_quality(std::clamp(quality, 0.1, 1.0)) {
    setObjectName(QStringLiteral("export.accessory"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto* label = new QLabel(QStringLiteral("Format"), this);
    m_picker = new QComboBox(this);
    m_picker->setObjectName(QStringLiteral("export.format"));
    m_picker->setAccessibleName(QStringLiteral("Format"));
    label->setBuddy(m_picker);
    for (const ExportFormat writable : writableExportFormats()) {
        // The format travels as item data, so that lookups do not depend on the order or the
        // wording of the entries.
        m_picker->addItem(exportFormatTitle(writable), static_cast<int>(writable));
    }
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("export.quality"));
    m_slider->setAccessibleName(QStringLiteral("Quality"));
    m_slider->setRange(10, 100);
    m_slider->setFixedWidth(110);
    m_percent = new QLabel(this);
    m_percent->setObjectName(QStringLiteral("export.qualityPercent"));
    m_percent->setFixedWidth(36);
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPointSizeF(8.5);
    m_percent->setFont(digits);
    m_percent->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(label);
    row->addWidget(m_picker);
    row->addWidget(m_slider);
    row->addWidget(m_percent);
    row->addStretch();

    // Set before valueChanged is connected, so the rounded slider position does not overwrite the
    // exact quality: 0.857 puts the slider at 86 while m_quality stays 0.857 and the label reads
    // 85%.
    m_slider->setValue(static_cast<int>(std::lround(m_quality * 100)));
    setFormat(format);
    // `activated` fires for choices by the user and not for setCurrentIndex, so setFormat can be
    // called from a formatChanged handler or from outside without an echo. It also fires when the
    // current entry is picked again, hence the comparison.
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        const auto picked = static_cast<ExportFormat>(m_picker->itemData(index).toInt());
        if (picked != m_format) {
            setFormat(picked);
            Q_EMIT formatChanged(picked);
        }
    });
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        m_quality = value / 100.0;
        showQuality();
    });
}

void ExportAccessory::setFormat(ExportFormat format) {
    m_format = format;
    const int index = m_picker->findData(static_cast<int>(format));
    // A format that is not among the entries still becomes m_format; the picker then keeps its
    // former entry.
    if (index >= 0) {
        m_picker->setCurrentIndex(index);
    }
    showQuality();
}

// Depends on both m_format and m_quality, so it has to run after either changes. The texts are
// refreshed even while hidden and are right when a lossy format comes back.
void ExportAccessory::showQuality() {
    const bool lossy = exportFormatIsLossy(m_format);
    m_slider->setVisible(lossy);
    m_percent->setVisible(lossy);
    setValueLabel(*m_percent, percentText(m_quality), spokenPercent(m_quality));
    setAccessibleValue(*m_slider, spokenPercent(m_quality));
}

namespace {

qint64 wholePercent(double quality) {
    // A hair above the cut, so that a slider step of 0.29 (28.999… in binary) reads 29 %.
    return static_cast<qint64>(std::trunc(quality * 100 + 1e-9));
}

} // namespace

QString ExportAccessory::percentText(double quality) {
    return QString::number(wholePercent(quality)) + QLatin1Char('%');
}

// Uses the same cut as percentText, so the spoken and the visible number agree.
QString ExportAccessory::spokenPercent(double quality) {
    return spokenQuantity(std::optional<qint64>(wholePercent(quality)), SpokenUnit::percent);
}
