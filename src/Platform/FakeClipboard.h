#pragma once

#include "Platform/Clipboard.h"

// A clipboard in memory for tests; counts writes so tests can tell a clear from no write at all.
class FakeClipboard : public Clipboard {
public:
    void write(const ClipboardContent& content) override {
        m_content = content;
        ++m_writes;
    }
    ClipboardContent read() const override { return m_content; }

    int writes() const { return m_writes; }

private:
    ClipboardContent m_content;
    int m_writes = 0;
};
