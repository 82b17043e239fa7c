#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// What one clipboard item holds for us: a picture and a plain text for other programs, and our own
// copied elements under `elementsMimeType`.
struct ClipboardContent {
    QImage image;
    std::optional<QString> text;
    QByteArray elements;

    bool isEmpty() const { return image.isNull() && !text && elements.isEmpty(); }
};

// The system clipboard behind a small interface, so model code can be tested with a fake and never
// touches QClipboard directly.
class Clipboard {
public:
    static constexpr const char* elementsMimeType = "application/x-vistrola-elements";

    virtual ~Clipboard() = default;

    // Replaces whatever the clipboard holds with `content` (an empty content just clears it).
    virtual void write(const ClipboardContent& content) = 0;
    virtual ClipboardContent read() const = 0;

    // The clipboard the program uses: the system one unless a test put another in its place.
    static Clipboard& shared();
    // Puts `clipboard` in place of the system one (nullptr restores it); the caller keeps ownership.
    static void setShared(Clipboard* clipboard);
};

// The desktop's clipboard through QClipboard. Needs a QGuiApplication.
class SystemClipboard : public Clipboard {
public:
    void write(const ClipboardContent& content) override;
    ClipboardContent read() const override;
};
