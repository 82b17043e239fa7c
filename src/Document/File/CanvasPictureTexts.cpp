#include "Document/File/CanvasPictureTexts.h"

#include "Document/File/HexColor.h"

#include <QHash>
#include <cstring>
#include <vector>

namespace {

// Where the scan stands: in an object (waiting for a key, or after the key it names) or an array.
struct JsonLevel {
    bool isObject;
    bool expectsKey;
    QByteArrayView key;
};

// Only the levels down to a picture's text matter; deeper ones are only counted.
constexpr std::size_t pictureDepth = 4;

// The closing quote of a string whose text starts at `text`, or `end` when it never closes: the
// first quote not escaped by an odd run of backslashes.
const char* closingQuote(const char* text, const char* end) {
    for (const char* at = text; at < end;) {
        const auto* quote = static_cast<const char*>(std::memchr(at, '"', std::size_t(end - at)));
        if (quote == nullptr) {
            return end;
        }
        std::size_t backslashes = 0;
        for (const char* before = quote; before > text && before[-1] == '\\'; --before) {
            ++backslashes;
        }
        if (backslashes % 2 == 0) {
            return quote;
        }
        at = quote + 1;
    }
    return end;
}

// The value being read is an element's content's "png": {"elements": [{"kind": {"png": …}}]}.
bool atPictureText(const std::vector<JsonLevel>& levels, std::size_t deeper) {
    return deeper == 0 && levels.size() == pictureDepth && levels[0].isObject &&
           levels[0].key == "elements" && !levels[1].isObject && levels[2].isObject &&
           levels[2].key == "kind" && levels[3].isObject && !levels[3].expectsKey && levels[3].key == "png";
}

bool isBase64Character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=';
}

// Up to `count` characters of the text with its escapes undone, when every one is a Base64
// character (the only characters a picture's text may hold, however it is escaped).
std::optional<QByteArray> unescapedBase64(QByteArrayView text, qsizetype count) {
    QByteArray characters;
    characters.reserve(std::min(count, text.size()));
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end && characters.size() < count) {
        char c = *at++;
        if (c == '\\') {
            if (at == end) {
                return std::nullopt;
            }
            const char escaped = *at++;
            if (escaped == 'u') {
                if (end - at < 4) {
                    return std::nullopt;
                }
                int code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = hexDigit(QLatin1Char(*at++));
                    if (digit < 0) {
                        return std::nullopt;
                    }
                    code = code * 16 + digit;
                }
                c = code < 0x80 ? char(code) : '\0';
            } else {
                c = escaped == '/' ? '/' : '\0';
            }
        }
        if (!isBase64Character(c)) {
            return std::nullopt;
        }
        characters.append(c);
    }
    return characters;
}

} // namespace

CanvasPictureTexts cutPictureTexts(QByteArrayView json, const std::function<QByteArray(qsizetype)>& standIn) {
    CanvasPictureTexts cut;
    QHash<QByteArrayView, qsizetype> numbers;
    QList<QByteArray> standIns;
    std::vector<JsonLevel> levels;
    std::size_t deeper = 0;
    const char* begin = json.data();
    const char* end = begin + json.size();
    const char* copied = begin;
    for (const char* at = begin; at < end;) {
        const char c = *at;
        if (c == '"') {
            const char* text = at + 1;
            const char* close = closingQuote(text, end);
            const QByteArrayView value(text, close - text);
            JsonLevel* level = deeper == 0 && !levels.empty() ? &levels.back() : nullptr;
            if (level != nullptr && level->isObject && level->expectsKey) {
                level->key = value;
                level->expectsKey = false;
            } else if (atPictureText(levels, deeper)) {
                auto known = numbers.constFind(value);
                if (known == numbers.constEnd()) {
                    known = numbers.insert(value, cut.texts.size());
                    cut.texts.append(value);
                    standIns.append(standIn(*known));
                }
                cut.record.append(copied, text - copied);
                cut.record.append(standIns[*known]);
                copied = close;
            }
            at = close < end ? close + 1 : end;
            continue;
        }
        if (c == '{' || c == '[') {
            if (deeper == 0 && levels.size() < pictureDepth) {
                levels.push_back({c == '{', c == '{', {}});
            } else {
                ++deeper;
            }
        } else if (c == '}' || c == ']') {
            if (deeper > 0) {
                --deeper;
            } else if (!levels.empty()) {
                levels.pop_back();
            }
        } else if (c == ',' && deeper == 0 && !levels.empty() && levels.back().isObject) {
            levels.back().expectsKey = true;
        }
        ++at;
    }
    cut.record.append(copied, end - copied);
    return cut;
}

std::optional<QByteArray> pictureTextBytes(QByteArrayView text, qsizetype maxBytes) {
    const qsizetype count = maxBytes < 0 ? text.size() : (maxBytes + 2) / 3 * 4;
    const std::optional<QByteArray> characters = unescapedBase64(text, count);
    if (!characters || characters->size() % 4 != 0) {
        return std::nullopt;
    }
    const auto decoded = QByteArray::fromBase64Encoding(
        *characters, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok) {
        return std::nullopt;
    }
    return decoded.decoded;
}
