#pragma once

#include "Platform/InputLimits.h"

#include <QSize>
#include <QString>
#include <cstdint>

// The pixels that may still be decoded for one piece of outside input (a canvas file, a paste, the
// pictures of one command): each picture is held to its own limit, and all of them together to this
// one, so that many copies of a large picture cannot exhaust memory between them.
class PictureDecodeBudget {
public:
    explicit PictureDecodeBudget(std::int64_t pixels = InputLimits::maxDecodedPixelsTogether)
        : m_left(pixels), m_total(pixels) {}

    // A budget for checking what a writer is about to store: pictures are measured against the
    // limits, never decoded (decodePicture gives a one-pixel stand-in).
    static PictureDecodeBudget measuringOnly() {
        PictureDecodeBudget budget;
        budget.m_measuringOnly = true;
        return budget;
    }
    bool isMeasuringOnly() const { return m_measuringOnly; }

    // Takes the pixels of a picture of `size`; false, taking nothing, when they do not fit.
    bool take(QSize size);
    // Whether a picture has been refused for want of pixels.
    bool exceeded() const { return m_exceeded; }
    // The limit in words, for messages: "160 million pixels".
    QString limitText() const;

private:
    std::int64_t m_left;
    std::int64_t m_total;
    bool m_exceeded = false;
    bool m_measuringOnly = false;
};
