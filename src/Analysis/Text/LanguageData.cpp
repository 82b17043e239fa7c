#include "Analysis/Text/LanguageData.h"

#include "Analysis/Text/TextEngineLibrary.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The data begins with the number of its component slots and each slot's offset into the data (-1
// for a component it does not hold), in the machine's byte order; each component runs from its
// offset to the next component's. The engine reads no more slots than these.
constexpr std::int32_t mostSlots = 1000;
// The slots of the line reader's punctuation, word and number lists.
constexpr std::array<std::int32_t, 3> wordListSlots{18, 19, 20};

template <typename Number> Number numberAt(std::string_view data, size_t at) {
    Number number;
    std::memcpy(&number, data.data() + at, sizeof number);
    return number;
}

} // namespace

std::optional<std::string> languageDataWithoutWordLists(std::string_view data) {
    if (data.size() < sizeof(std::int32_t)) {
        return std::nullopt;
    }
    const auto slots = numberAt<std::int32_t>(data, 0);
    if (slots <= 0 || slots > mostSlots) {
        return std::nullopt;
    }
    const size_t tableEnd = sizeof(std::int32_t) + size_t(slots) * sizeof(std::int64_t);
    if (data.size() < tableEnd) {
        return std::nullopt;
    }
    std::vector<std::int64_t> offsets(static_cast<size_t>(slots));
    std::int64_t previous = std::int64_t(tableEnd);
    for (size_t slot = 0; slot < offsets.size(); ++slot) {
        offsets[slot] = numberAt<std::int64_t>(data, sizeof(std::int32_t) + slot * sizeof(std::int64_t));
        if (offsets[slot] == -1) {
            continue;
        }
        // Components lie in the order of their slots, within the data.
        if (offsets[slot] < previous || offsets[slot] > std::int64_t(data.size())) {
            return std::nullopt;
        }
        previous = offsets[slot];
    }
    std::string kept(tableEnd, '\0');
    std::vector<std::int64_t> keptOffsets(static_cast<size_t>(slots), -1);
    for (size_t slot = 0; slot < offsets.size(); ++slot) {
        if (offsets[slot] == -1 || std::find(wordListSlots.begin(), wordListSlots.end(),
                                             std::int32_t(slot)) != wordListSlots.end()) {
            continue;
        }
        const auto next = std::find_if(offsets.begin() + std::ptrdiff_t(slot) + 1, offsets.end(),
                                       [](std::int64_t offset) { return offset != -1; });
        const std::int64_t end = next == offsets.end() ? std::int64_t(data.size()) : *next;
        keptOffsets[slot] = std::int64_t(kept.size());
        kept.append(data.substr(size_t(offsets[slot]), size_t(end - offsets[slot])));
    }
    std::memcpy(kept.data(), &slots, sizeof slots);
    std::memcpy(kept.data() + sizeof slots, keptOffsets.data(), keptOffsets.size() * sizeof(std::int64_t));
    return kept;
}

std::optional<std::string> languageDataWithoutWordListsBeside(tesseract::TessBaseAPI& engine,
                                                              const char* language) {
    const char* path = TextEngineLibrary::loaded().datapath(&engine);
    if (path == nullptr || *path == '\0') {
        return std::nullopt;
    }
    QString folder = QString::fromLocal8Bit(path);
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    QFile file(folder + QString::fromLatin1(language) + QStringLiteral(".traineddata"));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    return languageDataWithoutWordLists(std::string_view(data.constData(), size_t(data.size())));
}
