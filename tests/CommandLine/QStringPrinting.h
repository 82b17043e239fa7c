#pragma once

#include <QString>
#include <ostream>

// Lets GoogleTest show texts in failure messages instead of raw bytes.
inline void PrintTo(const QString& text, std::ostream* stream) {
    *stream << '"' << text.toStdString() << '"';
}
