/*
 * Builds titled grids of emoji tiles in one pass of the constructor and wires each tile to the
 * caller's callback. Nothing is kept afterwards: the tiles' click connections hold all that a pick
 * needs.
 */
#include "Inspector/Widgets/EmojiPicker.h"

#include "Document/Element/StyleVocabulary.h"
#include "Inspector/Widgets/PillButton.h"
#include "Inspector/Widgets/StyleKitLabels.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

EmojiPicker::EmojiPicker(std::function<void(const QString&)> onPick, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("stylebar.emoji.picker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (const auto& [title, emoji] : emojiGroups()) {
        auto* section = new QVBoxLayout;
        section->setSpacing(6);
        section->addWidget(makeStyleSectionLabel(title, this));
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(2);
        grid->setVerticalSpacing(2);
        for (int i = 0; i < emoji.size(); ++i) {
            auto* tile = new PillButton(QSize(30, 30), this);
            const QString face = emoji[i];
            tile->setFaceText(face, 19);
            tile->describe(QStringLiteral("emoji.tile.") + face, QString(), QStringLiteral("Emoji ") + face);
            tile->setToolTip(QString());
            // The lambda copies both, since the argument and the loop's variable are gone by the
            // time of a click.
            connect(tile, &QAbstractButton::clicked, this, [onPick, face] { onPick(face); });
            // The running index gives the cell: tile 10 goes to row 1, column 2.
            grid->addWidget(tile, i / 8, i % 8);
        }
        section->addLayout(grid);
        column->addLayout(section);
    }
}
