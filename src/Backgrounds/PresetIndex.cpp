/*
 * Looks up presets in a JSON array of scenes while parsing only the scenes a lookup needs. The
 * constructor runs SceneScanner over the whole text, which checks the grammar and records each
 * scene's byte range and plain name. A lookup skips scenes whose known name differs and reads the
 * candidates through readLocked(), which keeps the result. If the scan refuses the text, m_whole
 * holds a fully parsed library and answers instead. The public lookups take m_lock, and the Locked
 * helpers expect it held, since they fill in shared state from const methods.
 */
#include "Backgrounds/PresetIndex.h"

#include "Backgrounds/BackgroundLibrary.h"
#include "Backgrounds/ColorFlowLibrary.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cctype>
#include <cstring>

namespace {

// The JSON parser's own nesting limit: deeper text is refused there, so it is here too.
constexpr int deepestNesting = 1024;

// Byte offsets into the scanned text, `end` being one past the last byte: in [{"a":1}] the scene
// has begin 1 and end 8. An absent name means unknown, not nameless.
struct ScannedScene {
    qsizetype begin = 0;
    qsizetype end = 0;
    std::optional<QString> name;
};

// Checks the JSON grammar of an array of scenes and notes where each scene lies and, where it is
// plain to see, its name. Any doubt about a name leaves it to be learnt by reading the scene.
class SceneScanner {
public:
    // Keeps a reference, so the text must outlive the scanner. There is no backtracking: a rule
    // that fails may leave m_at anywhere, and the whole scan fails with it.
    explicit SceneScanner(const QByteArray& text) : m_text(text) {}

    std::optional<std::vector<ScannedScene>> scan() {
        // A leading byte order mark is stepped over, not removed, so the offsets still fit the
        // caller's text.
        if (m_text.startsWith("\xEF\xBB\xBF"))
            m_at = 3;
        std::vector<ScannedScene> scenes;
        skipSpace();
        if (!take('['))
            return std::nullopt;
        skipSpace();
        if (!take(']')) {
            do {
                skipSpace();
                ScannedScene scene;
                scene.begin = m_at;
                // An element that is not an object is recorded too, without a name; readLocked()
                // later finds no preset in it.
                if (peek() == '{' ? !object(1, &scene.name) : !value(1))
                    return std::nullopt;
                scene.end = m_at;
                scenes.push_back(std::move(scene));
                skipSpace();
            } while (take(','));
            if (!take(']'))
                return std::nullopt;
        }
        skipSpace();
        if (m_at != m_text.size())
            return std::nullopt;
        return scenes;
    }

private:
    // The end of the text reads as '\0', which matches no token, so the rules need no bounds
    // checks of their own. A real zero byte looks the same, but scan() then refuses the text
    // because m_at falls short of its size.
    char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }

    bool take(char c) {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }

    void skipSpace() {
        while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')
            ++m_at;
    }

    bool digits() {
        const qsizetype start = m_at;
        while (peek() >= '0' && peek() <= '9')
            ++m_at;
        return m_at > start;
    }

    bool number() {
        take('-');
        // A leading zero stands alone: in 01 only the 0 is taken, and the caller fails on the 1
        // where it expects a comma or a closing bracket.
        if (!take('0') && !digits())
            return false;
        if (take('.') && !digits())
            return false;
        if (take('e') || take('E')) {
            if (!take('+'))
                take('-');
            if (!digits())
                return false;
        }
        return true;
    }

    bool literal(const char* word) {
        for (; *word; ++word) {
            if (!take(*word))
                return false;
        }
        return true;
    }

    // The rest of a character of more than one byte, which the JSON parser takes only as well-formed
    // UTF-8: no stray or missing continuation byte, no overlong form, no surrogate, nothing past
    // U+10FFFF.
    bool utf8Tail(unsigned char lead) {
        int more = 0;
        // The narrowed range applies to the first continuation byte only. E0 80 80 is overlong and
        // fails as 80 is below A0; ED A0 80 would be the surrogate U+D800 and fails as A0 is above
        // 9F.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        for (int i = 0; i < more; ++i) {
            const auto c = static_cast<unsigned char>(peek());
            if (c < low || c > high)
                return false;
            ++m_at;
            low = 0x80;
            high = 0xBF;
        }
        return true;
    }

    // A string; `escaped` tells whether it held an escape.
    bool string(bool* escaped = nullptr) {
        if (!take('"'))
            return false;
        bool sawEscape = false;
        while (m_at < m_text.size()) {
            const unsigned char c = static_cast<unsigned char>(m_text[m_at++]);
            if (c == '"') {
                if (escaped)
                    *escaped = sawEscape;
                return true;
            }
            if (c < 0x20 || (c >= 0x80 && !utf8Tail(c)))
                return false;
            if (c == '\\') {
                sawEscape = true;
                const char e = peek();
                // At the end of the text e is '\0'. strchr finds its own terminator for that, so
                // the separate test for '\0' is what refuses a backslash with nothing after it.
                ++m_at;
                if (e == 'u') {
                    for (int i = 0; i < 4; ++i) {
                        if (!std::isxdigit(static_cast<unsigned char>(peek())))
                            return false;
                        ++m_at;
                    }
                } else if (!std::strchr("\"\\/bfnrt", e) || e == '\0') {
                    return false;
                }
            }
        }
        return false;
    }

    // The members of an object; with `name`, the scene's name when one plain "name" string is there.
    bool object(int depth, std::optional<QString>* name = nullptr) {
        if (depth > deepestNesting || !take('{'))
            return false;
        int nameKeys = 0;
        bool nameIsPlain = false;
        skipSpace();
        if (!take('}')) {
            do {
                skipSpace();
                const qsizetype keyBegin = m_at;
                bool keyEscaped = false;
                if (!string(&keyEscaped))
                    return false;
                // The bytes between the quotes: for "name" starting at 10, m_at is now 16, so the
                // view starts at 11 and has length 4.
                const QByteArrayView key(m_text.constData() + keyBegin + 1, m_at - keyBegin - 2);
                const bool isName = name && (keyEscaped || key == "name");
                skipSpace();
                if (!take(':'))
                    return false;
                skipSpace();
                const qsizetype valueBegin = m_at;
                bool valueEscaped = true;
                if (peek() == '"' ? !string(&valueEscaped) : !value(depth + 1))
                    return false;
                if (isName) {
                    ++nameKeys;
                    nameIsPlain = !keyEscaped && m_text[valueBegin] == '"' && !valueEscaped;
                    if (nameIsPlain)
                        *name = QString::fromUtf8(m_text.constData() + valueBegin + 1, m_at - valueBegin - 2);
                }
                skipSpace();
            } while (take(','));
            if (!take('}'))
                return false;
        }
        // With two name keys the scanner does not choose between them; it leaves that to the
        // parser when the scene is read.
        if (name && (nameKeys != 1 || !nameIsPlain))
            name->reset();
        return true;
    }

    bool array(int depth) {
        if (depth > deepestNesting || !take('['))
            return false;
        skipSpace();
        if (take(']'))
            return true;
        // A value must follow each comma, so [1,] is refused.
        do {
            skipSpace();
            if (!value(depth + 1))
                return false;
            skipSpace();
        } while (take(','));
        return take(']');
    }

    bool value(int depth) {
        switch (peek()) {
        case '{':
            return object(depth);
        case '[':
            return array(depth);
        case '"':
            return string();
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            // Any other character ends up here, the end of the text included, and fails for want
            // of a digit.
            return number();
        }
    }

    const QByteArray& m_text;
    qsizetype m_at = 0;
};

} // namespace

PresetIndex::PresetIndex(QByteArray json) : m_json(std::move(json)) {
    if (std::optional<std::vector<ScannedScene>> scenes = SceneScanner(m_json).scan()) {
        for (ScannedScene& scanned : *scenes)
            m_scenes.push_back(Scene{scanned.begin, scanned.end, std::move(scanned.name), false, {}});
    } else {
        // An empty text fails the scan as well and is handled here. The text is dropped only after
        // parsing, and m_scenes stays empty.
        m_whole = std::make_unique<BackgroundLibrary>(ColorFlowLibrary::presetsFromJson(m_json));
        m_json.clear();
    }
}

PresetIndex::~PresetIndex() = default;

const PresetIndex& PresetIndex::shared() {
    static const PresetIndex index([] {
        QFile file(ColorFlowLibrary::resourcePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }());
    return index;
}

const std::optional<BackgroundPreset>& PresetIndex::readLocked(Scene& scene) const {
    if (!scene.read) {
        // Set before parsing, so a scene that yields no preset is not parsed again on the next
        // lookup.
        scene.read = true;
        ++m_scenesRead;
        if (m_json[scene.begin] == '{') {
            const QJsonDocument document =
                QJsonDocument::fromJson(m_json.mid(scene.begin, scene.end - scene.begin));
            scene.preset = ColorFlowLibrary::presetFromScene(document.object());
        }
    }
    return scene.preset;
}

const BackgroundPreset* PresetIndex::presetLocked(const QString& id) const {
    if (m_whole)
        return m_whole->presetWithID(id);
    if (!id.startsWith(ColorFlowLibrary::presetIDPrefix))
        return nullptr;
    const QStringView name = QStringView(id).sliced(ColorFlowLibrary::presetIDPrefix.size());
    for (Scene& scene : m_scenes) {
        // A scene of unknown name cannot be ruled out and has to be read.
        if (scene.name && *scene.name != name)
            continue;
        const std::optional<BackgroundPreset>& preset = readLocked(scene);
        // The scanned name only narrows the search; the parsed id decides. On a mismatch the
        // search goes on, and among equal ids the first scene wins.
        if (preset && preset->id == id)
            return &*preset;
    }
    return nullptr;
}

// As BackgroundLibrary chooses: the last featured "Smooth" preset, else the last featured one,
// else the first preset, else the neutral one.
const BackgroundPreset& PresetIndex::defaultLocked() const {
    if (m_whole)
        return m_whole->defaultPreset();
    if (m_default)
        return *m_default;
    const std::vector<QString>& featured = featuredSceneNames();
    const BackgroundPreset* fallback = nullptr;
    // Goes from the last name to the first and stops at a "Smooth" preset. With A, B and C
    // featured and only B "Smooth", C becomes the fallback, B is chosen and A is not looked up.
    for (auto it = featured.rbegin(); it != featured.rend() && !m_default; ++it) {
        if (const BackgroundPreset* preset = presetLocked(ColorFlowLibrary::presetIDPrefix + *it)) {
            if (!fallback)
                fallback = preset;
            if (preset->styleName() == QLatin1String("Smooth"))
                m_default = preset;
        }
    }
    // Runs only when no featured scene gave a preset, and reads scenes in order just until one
    // does.
    for (auto it = m_scenes.begin(); !m_default && !fallback && it != m_scenes.end(); ++it) {
        if (const std::optional<BackgroundPreset>& preset = readLocked(*it))
            fallback = &*preset;
    }
    if (!m_default)
        m_default = fallback ? fallback : &BackgroundLibrary::neutralPreset();
    return *m_default;
}

// A pointer into m_scenes stays good after the lock is released, because a scene is filled in once
// and the list does not grow after construction.
const BackgroundPreset* PresetIndex::presetWithID(const QString& id) const {
    std::lock_guard lock(m_lock);
    return presetLocked(id);
}

const QString& PresetIndex::defaultPresetID() const {
    return defaultPreset().id;
}

const BackgroundPreset& PresetIndex::defaultPreset() const {
    std::lock_guard lock(m_lock);
    return defaultLocked();
}

// Counts first reads, including scenes that gave no preset; lookups answered by m_whole do not add
// to it.
int PresetIndex::scenesRead() const {
    std::lock_guard lock(m_lock);
    return m_scenesRead;
}
