#pragma once

#include "Analysis/Text/TextRecognizer.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QString>
#include <QThread>
#include <chrono>
#include <future>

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

// Whether the window shows `words` at some moment within `watchMs`: for a notice that comes and
// goes by itself. `before` is how the window looked before the notice could come (by default the
// first picture taken). The window is taken as often as the screen allows while a second thread reads
// the pictures one by one, so a slow reader on a busy machine misses no picture in between.
inline bool windowShowsWordsAtSomePoint(const QString& window, const QString& words,
                                        const QImage& before = {}, int watchMs = 60000) {
    // A notice on a small panel over a busy picture is found more surely on its own: each picture is
    // read whole, and then only where it differs from the first one taken.
    QImage first = before;
    const auto reads = [&words, &first](const QImage& picture) {
        QRect changed;
        if (first.size() == picture.size()) {
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    if (picture.pixel(x, y) != first.pixel(x, y)) {
                        changed |= QRect(x, y, 1, 1);
                    }
                }
            }
        }
        QList<QImage> parts{picture};
        if (!changed.isEmpty()) {
            parts.append(picture.copy(changed.adjusted(-8, -8, 8, 8).intersected(picture.rect())));
        }
        for (const QImage& part : parts) {
            try {
                if (recognizedPlainText(recognizeText(part)).toLower().simplified().contains(words)) {
                    return true;
                }
            } catch (const TextRecognitionError&) {
            }
        }
        return false;
    };
    QList<QImage> unread;
    QImage last;
    std::future<bool> reading;
    const QDeadlineTimer stopWatching(watchMs);
    while (true) {
        if (!stopWatching.hasExpired()) {
            const QImage now = shotOfWindow(window);
            if (first.isNull()) {
                first = now;
            }
            if (now != last) {
                unread.append(now);
                last = now;
            }
        }
        if (reading.valid() && reading.wait_for(std::chrono::milliseconds(20)) == std::future_status::ready) {
            if (reading.get()) {
                return true;
            }
        }
        if (!reading.valid()) {
            if (unread.isEmpty()) {
                if (stopWatching.hasExpired()) {
                    return false;
                }
                QThread::msleep(20);
                continue;
            }
            reading = std::async(std::launch::async, reads, unread.takeFirst());
        }
    }
}
