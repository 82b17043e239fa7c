#pragma once

#include "Document/File/CanvasFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <vector>

// A canvas file read in two steps, so that a large one can be named before its pictures are
// decoded: first everything but the pictures' pixels (every value read and checked as
// CanvasFile::fromJsonData reads it, each picture's size taken from its header and held to the
// limits), which for a file of hundreds of megabytes is a scan of its bytes; then the pictures, each
// on its own, side by side on as many threads as the caller likes. The two steps give what
// fromJsonData gives, or refuse what it refuses (a picture whose data is damaged only once it is
// decoded). Copies share the file's bytes.
class CanvasFileOutline {
public:
    // Throws CanvasFileError as fromJsonData does.
    static CanvasFileOutline read(const QByteArray& bytes);

    // The file with a one-pixel stand-in for each element's picture.
    const CanvasFile& file() const { return m_file; }
    // The distinct pictures its elements hold.
    qsizetype pictureCount() const { return qsizetype(m_pictures.size()); }

    struct Picture {
        QImage image;
        // What the file holds of it (PNG bytes are kept to be written again).
        QByteArray bytes;
    };
    // The picture `index` decoded; a null image when it does not decode. Any thread, several at once.
    Picture decodePicture(qsizetype index) const;
    // The file with its pictures, decoded by decodePicture in index order; throws CanvasFileError
    // when one of them is null.
    CanvasFile withPictures(const std::vector<Picture>& pictures) const;
    // Every picture decoded on the calling thread, then the whole file.
    CanvasFile decoded() const;

private:
    QByteArray m_bytes;
    // Views into m_bytes.
    std::vector<QByteArrayView> m_pictures;
    CanvasFile m_file;
    // For each element, the index of its picture; -1 for one that holds none.
    std::vector<qsizetype> m_pictureOfElement;
};
