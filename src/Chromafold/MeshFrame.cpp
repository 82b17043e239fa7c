#include "Chromafold/MeshFrame.h"

#include <QColorSpace>
#include <cmath>

MeshFrame::MeshFrame(std::int64_t width, std::int64_t height)
    : m_width(width), m_height(height), m_data(std::size_t(width * height * 3), 0.0f) {}

bool MeshFrame::isAllowedSize(std::int64_t width, std::int64_t height) {
    if (width < 0 || height < 0) {
        return false;
    }
    return width == 0 || height <= maxPixelCount / width;
}

namespace {

uchar byteOf(float value) {
    const double b = std::round(double(value) * 255);
    if (!(b >= 0)) {
        return 0;
    }
    return b > 255 ? 255 : uchar(b);
}

} // namespace

QImage MeshFrame::toImage() const {
    if (isEmpty()) {
        return {};
    }
    QImage image(int(m_width), int(m_height), QImage::Format_RGBX8888);
    if (image.isNull()) {
        return {};
    }
    image.setColorSpace(QColorSpace::SRgb);
    parallelRows(m_height, [&](std::int64_t first, std::int64_t end) {
        for (std::int64_t y = first; y < end; ++y) {
            uchar* line = image.scanLine(int(y));
            const float* source = &m_data[std::size_t(y * m_width * 3)];
            for (std::int64_t x = 0; x < m_width; ++x) {
                line[x * 4] = byteOf(source[x * 3]);
                line[x * 4 + 1] = byteOf(source[x * 3 + 1]);
                line[x * 4 + 2] = byteOf(source[x * 3 + 2]);
                line[x * 4 + 3] = 255;
            }
        }
    });
    return image;
}
