#pragma once

#include <QByteArray>

// The PDF `pdf` with its document information (title, creator, producer, dates) emptied. The
// dictionary's entries are overwritten with spaces where they stand, so the file keeps its length
// and every offset its cross-reference table gives; the trailer still names the now empty
// dictionary. A file whose information cannot be found is returned as it is.
QByteArray withoutDocumentInformation(QByteArray pdf);
