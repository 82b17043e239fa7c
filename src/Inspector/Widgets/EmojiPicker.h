#pragma once

#include <QWidget>
#include <functional>

// The grid of built-in emoji: three titled sections of sixteen, eight to a row. A click on a tile
// hands its emoji to `onPick`; the picker itself changes nothing.
class EmojiPicker : public QWidget {
    Q_OBJECT

public:
    explicit EmojiPicker(std::function<void(const QString&)> onPick, QWidget* parent = nullptr);
};
