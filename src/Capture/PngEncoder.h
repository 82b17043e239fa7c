#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

// An 8-bit PNG written in horizontal stripes on all cores: each stripe of rows is filtered and
// deflated on its own and the stripes are joined as one zlib stream, every stripe but the first
// primed with the last 32 KiB of the rows before it so the file stays as small as a serial one.
// A picture without any transparent pixel is written as RGB, else as RGBA (not premultiplied).
// `dotsPerMeter` above 0 is recorded as the resolution. Nothing for a null picture, or one deeper
// than 8 bits a channel (those keep Qt's own writer).
std::optional<QByteArray> encodeStripedPng(const QImage& picture, int dotsPerMeter);
