#pragma once

#include "Analysis/Text/TextRecognizer.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QString>

// What a program's window shows, read off the screen as a person reads it; for tests that link
// the text recognizer.

// The window's picture as the X server shows it.
inline QImage shotOfWindow(const QString& window) {
    return QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).toImage();
}

// The lines of text in the top `share` of the window; none when nothing reads.
inline QList<RecognizedText> linesInWindow(const QString& window, double share = 1.0) {
    const QImage shot = shotOfWindow(window);
    try {
        return recognizeText(shot.copy(0, 0, shot.width(), qRound(shot.height() * share)));
    } catch (const TextRecognitionError&) {
        return {};
    }
}

// The same words in lower case, with runs of white space made one space.
inline QString wordsInWindow(const QString& window, double share = 1.0) {
    return recognizedPlainText(linesInWindow(window, share)).toLower().simplified();
}
