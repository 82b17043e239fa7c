/*
 * Hands out laid-out note text, building a layout only when the calling thread's cache holds none
 * under an equal key. The map finds layouts and the queue remembers their insertion order; both
 * change together under the mutex. That lock is needed although each thread has its own cache,
 * because purgeAll empties the caches of other threads too.
 */
#include "Rendering/Caches/NoteTextLayoutCache.h"

#include "Document/Element/TextMetrics.h"
#include "Rendering/Caches/PerThread.h"

#include <QHash>
#include <algorithm>

Qt::Alignment noteTextAlignment(TextAlignmentOption option) {
    switch (option) {
    case TextAlignmentOption::center:
        return Qt::AlignHCenter;
    case TextAlignmentOption::trailing:
        return Qt::AlignRight;
    case TextAlignmentOption::leading:
        break;
    }
    return Qt::AlignLeft;
}

double noteTextAvailableWidth(const CanvasElement& note) {
    // A box 20 wide with an inset of 12 on each side would come to -4; the floor makes it 1.
    return std::max(1.0, note.size.width() -
                             2 * textHorizontalInset(note.textTraits.padding, note.fontSize, note.textStyle));
}

// Colours that differ only beyond eight bits a channel may hash alike; the key's == still tells
// them apart.
std::size_t NoteTextLayoutCache::KeyHash::operator()(const Key& key) const {
    std::size_t seed = qHash(key.text);
    seed = qHashMulti(seed, key.fontSize, int(key.style), key.traits.bold, key.traits.italic,
                      int(key.traits.alignment), key.traits.padding, key.boxWidth, key.wraps,
                      key.color.rgba64().toArgb32(), int(key.color.spec()));
    return seed;
}

NoteTextLayoutCache& NoteTextLayoutCache::shared() {
    return PerThread<NoteTextLayoutCache>::local();
}

void NoteTextLayoutCache::purgeAll() {
    PerThread<NoteTextLayoutCache>::forEach([](NoteTextLayoutCache& cache) { cache.purge(); });
}

std::shared_ptr<const NoteTextLayout> NoteTextLayoutCache::layout(const CanvasElement& note,
                                                                  const QString& text, const QColor& color) {
    // Empty text and a single space share one entry. Of the wrap width only its presence counts,
    // as the lines are set to the box's width.
    Key key{text.isEmpty() ? QStringLiteral(" ") : text,
            note.fontSize,
            note.textStyle,
            note.textTraits,
            note.size.width(),
            note.textWrapWidth.has_value(),
            color};
    std::lock_guard lock(m_mutex);
    if (const auto found = m_cache.find(key); found != m_cache.end()) {
        return found->second;
    }
    auto made = std::make_shared<const NoteTextLayout>(
        key.text, textFont(note.textStyle, note.fontSize, note.textTraits), color,
        noteTextAlignment(note.textTraits.alignment), noteTextAvailableWidth(note), key.wraps);
    // Taken before the insertion: with 200 held, the new layout makes 201 and dropping 50 leaves
    // 151. The new key is at the back of the queue, so it survives.
    const bool full = m_order.size() >= std::size_t(limit);
    m_cache.emplace(key, made);
    // The map has copied the key by now, so it can be moved; moving it earlier would file the
    // layout under an emptied key.
    m_order.push_back(std::move(key));
    if (full) {
        for (int i = 0; i < evictedAtOnce; ++i) {
            m_cache.erase(m_order.front());
            m_order.pop_front();
        }
    }
    return made;
}

void NoteTextLayoutCache::purge() {
    std::lock_guard lock(m_mutex);
    m_cache.clear();
    m_order.clear();
}

int NoteTextLayoutCache::count() const {
    std::lock_guard lock(m_mutex);
    return int(m_cache.size());
}
