/*
 * Builds a pop-up that offers the preset library as thumbnails sorted under group headers. The
 * constructor does nearly all the work: for each name from groupNames it walks the whole library,
 * keeps the presets whose style name matches, and wires each button to report its preset and close
 * the pop-up. It stores no setting itself; whoever receives picked decides what the choice
 * changes.
 */
#include "Settings/Widgets/BackgroundPresetPicker.h"

#include "Backgrounds/BackgroundPreset.h"
#include "Settings/Widgets/PresetThumbnailButton.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int columns = 5;
constexpr int cellWidth = 60;
constexpr int cellHeight = 44;

} // namespace

// Each name is both the header text and the value compared with styleName, so it must match the
// library exactly: a preset with another style name gets no cell.
const QStringList& BackgroundPresetPicker::groupNames() {
    static const QStringList names{QStringLiteral("Smooth"), QStringLiteral("Glass strips"),
                                   QStringLiteral("Glass grid"), QStringLiteral("Watercolor")};
    return names;
}

BackgroundPresetPicker::BackgroundPresetPicker(const QString& currentID, QWidget* parent)
    : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("vistrola.settings.presetPicker"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    for (const QString& group : groupNames()) {
        auto* header = new QLabel(group);
        QFont small = header->font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        header->setFont(small);
        header->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(header);
        auto* grid = new QGridLayout;
        grid->setSpacing(8);
        int index = 0;
        for (const BackgroundPreset& preset : BackgroundPreset::all()) {
            if (preset.styleName() != group) {
                continue;
            }
            auto* cell = new PresetThumbnailButton(preset, QSize(cellWidth, cellHeight), false);
            cell->setCurrent(preset.id == currentID);
            // The id is captured by value because the handler runs after the loop is over. The
            // signal goes out before close, since closing also gets the pop-up deleted.
            connect(cell, &QAbstractButton::clicked, this, [this, id = preset.id] {
                Q_EMIT picked(id);
                close();
            });
            m_cells.append(cell);
            // The count restarts in each group, so a group's seventh preset, index 6, lands in row
            // 1, column 1.
            grid->addWidget(cell, index / columns, index % columns);
            ++index;
        }
        column->addLayout(grid);
    }
    column->addStretch(1);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // Five thumbnails of 60, four gaps of 8 and two margins of 16 take 364 of the 380. The scroll
    // bar's width comes on top because it is always shown, while sideways scrolling is off.
    resize(380 + scroll->verticalScrollBar()->sizeHint().width(), 420);
}
