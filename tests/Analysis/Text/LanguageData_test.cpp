#include "Analysis/Text/LanguageData.h"
#include "Analysis/Text/TextEngineLibrary.h"
#include "Analysis/Text/TextEnginePool.h"
#include "DrawnText.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// Language data laid out as the engine's reader expects: the number of slots, each slot's offset
// (-1 for none) and the components in slot order.
std::string layOut(int32_t slots, const std::map<int, std::string>& components) {
    std::vector<int64_t> offsets(size_t(slots), -1);
    std::string body;
    const size_t tableEnd = sizeof(int32_t) + size_t(slots) * sizeof(int64_t);
    for (const auto& [slot, bytes] : components) {
        offsets[size_t(slot)] = int64_t(tableEnd + body.size());
        body += bytes;
    }
    std::string data(tableEnd, '\0');
    std::memcpy(data.data(), &slots, sizeof slots);
    std::memcpy(data.data() + sizeof slots, offsets.data(), offsets.size() * sizeof(int64_t));
    return data + body;
}

std::string withOffset(std::string data, int slot, int64_t offset) {
    std::memcpy(data.data() + sizeof(int32_t) + size_t(slot) * sizeof(int64_t), &offset, sizeof offset);
    return data;
}

// The lines an engine reads off a picture, one per line.
QString linesRead(tesseract::TessBaseAPI& engine, const QImage& picture) {
    const TextEngineLibrary& library = TextEngineLibrary::loaded();
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    library.setImage(&engine, grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    library.setSourceResolution(&engine, 96);
    EXPECT_EQ(library.recognize(&engine, nullptr), 0);
    QString lines;
    TessResultIterator* it = library.resultIterator(&engine);
    if (it != nullptr) {
        do {
            char* text = library.text(it, tesseract::RIL_TEXTLINE);
            lines += QString::fromUtf8(text).trimmed() + u'\n';
            library.deleteText(text);
        } while (library.nextResult(it, tesseract::RIL_TEXTLINE));
        library.deleteResultIterator(it);
    }
    library.clear(&engine);
    return lines;
}

} // namespace

// The word lists go and every other component stays as it was, in its own slot.
TEST(LanguageData, LeavesOutTheWordListsAndKeepsTheRest) {
    const std::map<int, std::string> components{{0, "config"}, {17, "network"}, {18, "punctuation"},
                                                {19, "words"}, {20, "numbers"}, {21, "charset"},
                                                {23, "5.0"}};
    const std::optional<std::string> kept = languageDataWithoutWordLists(layOut(24, components));
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, layOut(24, {{0, "config"}, {17, "network"}, {21, "charset"}, {23, "5.0"}}));
    // Data of fewer slots, from before the line reader, has no word lists of its own to leave out.
    const std::string older = layOut(3, {{0, "config"}, {2, "ambiguities"}});
    EXPECT_EQ(languageDataWithoutWordLists(older), older);
}

TEST(LanguageData, DataNotLaidOutAsExpectedGivesNothing) {
    // The network at 196, just past the table of 24 slots, and the character set at 203.
    const std::string good = layOut(24, {{17, "network"}, {21, "charset"}});
    std::string negativeCount = layOut(1, {});
    const int32_t minusOne = -1;
    std::memcpy(negativeCount.data(), &minusOne, sizeof minusOne);
    const std::vector<std::pair<const char*, std::string>> cases{
        {"empty", std::string()},
        {"shorter than its count", good.substr(0, 2)},
        {"no slots", layOut(0, {})},
        {"a negative count", negativeCount},
        {"more slots than the engine reads", layOut(1001, {})},
        {"a table longer than the data", good.substr(0, 100)},
        {"an offset past the end", withOffset(good, 21, int64_t(good.size()) + 1)},
        {"an offset within the table", withOffset(good, 17, 8)},
        {"components out of slot order", withOffset(good, 17, 204)},
    };
    ASSERT_TRUE(languageDataWithoutWordLists(good));
    for (const auto& [what, data] : cases) {
        EXPECT_FALSE(languageDataWithoutWordLists(data)) << what;
    }
}

// The installed data without its word lists is a fraction of the file, and an engine started from
// it reads as one started from the file does.
TEST(LanguageData, AnEngineStartedFromItReadsAsOneFromTheFile) {
    const TextEngine fromFile = TextEnginePool::engineFrom(nullptr);
    ASSERT_TRUE(fromFile);
    const std::optional<std::string> kept = languageDataWithoutWordListsBeside(*fromFile, "eng");
    ASSERT_TRUE(kept);
    EXPECT_LT(kept->size(), 1'000'000u);
    const TextEngine fromMemory = TextEnginePool::engineFrom(&*kept);
    ASSERT_TRUE(fromMemory);

    const QImage picture = twoLines().picture;
    const QString read = linesRead(*fromMemory, picture);
    EXPECT_EQ(read, linesRead(*fromFile, picture));
    EXPECT_TRUE(read.contains(QStringLiteral("Sign in to continue"))) << read.toStdString();
}
