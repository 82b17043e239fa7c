#pragma once

// Notices, while it lives, the warnings Qt's picture decoders give on this thread ("Corrupt JPEG
// data: premature end of data segment"): the only sign that a picture was read only in part. The
// warnings it notices are not printed; the caller says what is wrong in its own words.
class DecoderWarnings {
public:
    DecoderWarnings();
    ~DecoderWarnings();
    DecoderWarnings(const DecoderWarnings&) = delete;
    DecoderWarnings& operator=(const DecoderWarnings&) = delete;

    bool any() const { return m_any; }

private:
    friend struct DecoderWarningRoute;
    DecoderWarnings* m_outer;
    bool m_any = false;
};
