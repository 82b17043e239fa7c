#pragma once

#include "Analysis/Image/ImageEngineError.h"
#include "Analysis/Text/RecognizedText.h"

#include <QImage>
#include <QList>
#include <chrono>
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
// each line is read as it stands, without the engine's dictionary, small interface text enlarged and
// large text reduced. Text on photos and wallpapers is read through the engine's own page layout
// analysis, a large picture in strips of its rows. The lines and strips are read in parallel, one
// engine per thread. A null picture gives no lines. Throws
// TextRecognitionError for a picture of more fine marks than a reading may cost, and when reading
// the found lines would take far too long (see TextReadingBudget); throws ImageEngineCancelled once
// `isCancelled` says so (it is asked between lines and by the engine within one, from the reading
// threads) or text reading has stopped.
QList<RecognizedText> recognizeText(const QImage& picture, const CancelCheck& isCancelled = {});

// Starts the text engines off the calling thread, ahead of a reading that is likely to follow (a
// menu holding the commands that read text was opened). Cheap to call again.
void startTextRecognitionAhead();

// Ends text reading for good, as the program ends: readings under way stop at their next line or
// sooner and later ones are cancelled at once. Waits up to `limit` for engines that are being
// started; true when none is.
bool stopTextRecognition(std::chrono::milliseconds limit);
