#pragma once

#include <QString>

// The help text of a command word: compose, capture, render, backgrounds and features have their
// own; any other word gets the general usage. No final line feed: the line writers add it.
QString usageText(const QString& command);
