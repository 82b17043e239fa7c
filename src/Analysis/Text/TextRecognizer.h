#pragma once

#include "Analysis/Text/RecognizedText.h"

#include <QImage>
#include <QList>
#include <stdexcept>

// The text engine could not run at all (its language data is missing, say). Carries the message
// the user is shown; a picture without words is no error.
class TextRecognitionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the lines of text off `picture`, in the engine's order (sorting is the caller's), with
// boxes in unit coordinates of the picture. Lines are found from the picture's ink, so light text
// on dark panels is found like dark text on light and a row of each column stays a line of its own;
// each line is read as it stands, without the engine's dictionary, small interface text enlarged.
// Text on photos and wallpapers is read through the engine's own page layout analysis. The lines
// are read in parallel, one engine per thread. A null picture gives no lines. Throws
// TextRecognitionError, also for a picture of more fine marks than a reading may cost.
QList<RecognizedText> recognizeText(const QImage& picture);

// Starts the text engines off the calling thread, ahead of a reading that is likely to follow (a
// menu holding the commands that read text was opened). Cheap to call again.
void startTextRecognitionAhead();
