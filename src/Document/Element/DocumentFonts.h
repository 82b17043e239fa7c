#pragma once

#include <QString>

// The font files text notes are set in, registered by path once per process so that measuring and
// drawing never depend on what else the machine has installed:
// Inter (sticker, heavy and black), Quicksand (rounded), Comic Neue (handwriting),
// JetBrains Mono (monospace) and Noto Color Emoji (emoji in any note).
void registerDocumentFonts();

QString stickerFontFamily();
QString roundedFontFamily();
QString handwritingFontFamily();
QString monospaceFontFamily();
QString emojiFontFamily();
