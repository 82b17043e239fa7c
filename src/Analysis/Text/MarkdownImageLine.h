#pragma once

#include <QString>

// "![alt](file)": the alternative text is `text` with its white space folded to single spaces,
// brackets turned to parentheses, "Screenshot" when nothing is left, and cut to 140 characters
// plus "…" when longer. A file name with spaces or parentheses goes between angle brackets, so
// that the line stays a valid Markdown image.
QString markdownImageLine(const QString& text, const QString& fileName);
