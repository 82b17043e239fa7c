/*
 * Moves a ClipboardContent to and from QClipboard as separate formats of one QMimeData, and holds
 * which clipboard the program uses. Reading mirrors writing: a format that is absent leaves its
 * field at the empty default.
 */
#include "Platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

Clipboard* replacementClipboard = nullptr;

} // namespace

// The replacement is looked up at each call, so a swap reaches later callers, while a reference
// taken earlier still names the previous clipboard.
Clipboard& Clipboard::shared() {
    static SystemClipboard system;
    return replacementClipboard != nullptr ? *replacementClipboard : system;
}

void Clipboard::setShared(Clipboard* clipboard) {
    replacementClipboard = clipboard;
}

void SystemClipboard::write(const ClipboardContent& content) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return;
    }
    if (content.isEmpty()) {
        clipboard->clear();
        return;
    }
    auto* data = new QMimeData;
    if (!content.image.isNull()) {
        data->setImageData(content.image);
    }
    // A text that is set but empty still goes through setText; only an unset one is skipped.
    if (content.text) {
        data->setText(*content.text);
    }
    if (!content.elements.isEmpty()) {
        data->setData(QString::fromLatin1(elementsMimeType), content.elements);
    }
    // QClipboard takes ownership of the data, so nothing here deletes it.
    clipboard->setMimeData(data);
}

ClipboardContent SystemClipboard::read() const {
    ClipboardContent content;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (data == nullptr) {
        return content;
    }
    if (data->hasImage()) {
        content.image = qvariant_cast<QImage>(data->imageData());
    }
    if (data->hasText()) {
        content.text = data->text();
    }
    const QString mime = QString::fromLatin1(elementsMimeType);
    if (data->hasFormat(mime)) {
        content.elements = data->data(mime);
    }
    return content;
}
