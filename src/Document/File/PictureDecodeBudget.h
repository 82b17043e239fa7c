#pragma once

#include "Platform/InputLimits.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

// The pixels that may still be decoded for one piece of outside input (a canvas file, a paste, the
// pictures of one command): each picture is held to its own limit, and all of them together to this
// one, so that many large pictures cannot exhaust memory between them. The same bytes again are
// the same picture: decoded once, counted once (a canvas holding one screenshot many times keeps
// its pixels once).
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
    // Whether a picture has been refused for want of pixels, and how many have been.
    bool exceeded() const { return m_refusals > 0; }
    int refusals() const { return m_refusals; }
    // The limit in words, for messages: "160 million pixels".
    QString limitText() const;

    // The picture decoded before from these very bytes, if any; it takes no more pixels.
    QImage decodedBefore(const QByteArray& bytes) const { return m_decoded.value(bytes); }
    void rememberDecoded(const QByteArray& bytes, const QImage& picture) { m_decoded.insert(bytes, picture); }

private:
    std::int64_t m_left;
    std::int64_t m_total;
    int m_refusals = 0;
    bool m_measuringOnly = false;
    QHash<QByteArray, QImage> m_decoded;
};
