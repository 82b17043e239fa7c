/*
 * Cuts a picture area into overlapping full-width strips, and afterwards decides which of the
 * lines read from them to keep. The strips come first; each line then refers to its strip by
 * index, so the second step needs the same area and the same list in the same order. A line read
 * twice in shared rows is reduced to one reading there.
 */
#include "Analysis/Text/PictureStrips.h"

#include <algorithm>
#include <numeric>

std::vector<QRect> pictureStrips(const QRect& area, int overlap, std::int64_t stripPixels, int enlargement) {
    const std::int64_t pixels = std::int64_t(area.width()) * area.height() * enlargement * enlargement;
    // Each strip's own rows are at least twice the shared ones, so that sharing costs at most half.
    const int mostStrips = std::max(1, area.height() / std::max(1, 2 * overlap));
    // Rounded up, then limited: 1000 by 1000 pixels enlarged twice are 4,000,000, which at
    // 1,500,000 a strip gives 3.
    const int count = int(std::clamp<std::int64_t>(
        (pixels + stripPixels - 1) / std::max<std::int64_t>(1, stripPixels), 1, mostStrips));
    std::vector<QRect> strips;
    for (int i = 0; i < count; ++i) {
        const int top = area.top() + int(std::int64_t(area.height()) * i / count);
        const int bottom = area.top() + int(std::int64_t(area.height()) * (i + 1) / count) - 1;
        // Only inner edges grow, by half the overlap each, the odd row going below. With height
        // 1000, 3 strips and overlap 40, the rows are 0-352, 313-685 and 646-999, so neighbours
        // share exactly 40.
        strips.push_back(QRect(QPoint(area.left(), i == 0 ? top : top - overlap / 2),
                               QPoint(area.right(), i + 1 == count ? bottom : bottom + (overlap + 1) / 2)));
    }
    return strips;
}

std::vector<bool> keptStripLines(const QRect& area, const std::vector<QRect>& strips,
                                 const std::vector<StripLine>& lines) {
    // Within this many pixels of a cut edge a line may have lost its ink beyond it.
    constexpr int edgeRoom = 2;
    // The area's own top and bottom are no cuts, so lines touching them count as whole.
    const auto isCut = [&](const StripLine& line) {
        const QRect& strip = strips[line.strip];
        return (strip.top() > area.top() && line.box.top() <= strip.top() + edgeRoom) ||
               (strip.bottom() < area.bottom() && line.box.bottom() >= strip.bottom() - edgeRoom);
    };
    std::vector<size_t> order(lines.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::vector<bool> cut(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        cut[i] = isCut(lines[i]);
    }
    // Whole lines first, then those with more letters.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return cut[a] != cut[b] ? !cut[a] : lines[a].letters > lines[b].letters;
    });
    const auto sameLine = [](const QRect& a, const QRect& b) {
        const int shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
        return a.intersects(b) && shared * 2 >= std::min(a.height(), b.height());
    };
    std::vector<bool> kept(lines.size(), false);
    std::vector<size_t> taken;
    for (const size_t i : order) {
        const bool readAlready = std::any_of(taken.begin(), taken.end(), [&](size_t j) {
            return lines[j].strip != lines[i].strip && sameLine(lines[j].box, lines[i].box);
        });
        if (!readAlready) {
            // A cut line is kept too when no other strip has a reading of it.
            kept[i] = true;
            taken.push_back(i);
        }
    }
    return kept;
}
