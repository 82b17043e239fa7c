#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tesseract {
class TessBaseAPI;
}

// The text engine's language data (a .traineddata file) without the line reader's word lists,
// which engines made with `lstm_use_matrix` 0 never load. In the English data they make up nine
// tenths of the file, and an engine copies all of its data twice while it starts: engines made
// side by side for a reading start sooner, and take less memory while they do, without them.
// Nothing when the data is not laid out as the engine's own reader expects it.
std::optional<std::string> languageDataWithoutWordLists(std::string_view data);

// The data of `language` in the folder that `engine` took its own from, without the word lists.
std::optional<std::string> languageDataWithoutWordListsBeside(tesseract::TessBaseAPI& engine,
                                                              const char* language);
