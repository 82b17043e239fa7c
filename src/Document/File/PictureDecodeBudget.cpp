/*
 * Charges each picture against the pixels left; one that does not fit is refused whole.
 */
#include "Document/File/PictureDecodeBudget.h"

bool PictureDecodeBudget::take(QSize size) {
    // Widened before multiplying, as two ints could overflow; an invalid size counts as 0.
    const std::int64_t pixels = std::int64_t(std::max(0, size.width())) * std::max(0, size.height());
    if (pixels > m_left) {
        ++m_refusals;
        return false;
    }
    m_left -= pixels;
    return true;
}

QString PictureDecodeBudget::limitText() const {
    return QStringLiteral("%1 million pixels").arg(m_total / 1000000);
}
