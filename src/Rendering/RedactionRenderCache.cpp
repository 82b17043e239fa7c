/*
 * Keeps finished redaction pictures in a short list ordered by insertion, with one mutex around
 * each access so that threads can share it. A picture is found only when its whole set of inputs
 * is equal, and it is handed out by value, so it outlives a later purge.
 */
#include "Rendering/RedactionRenderCache.h"

RedactionRenderCache& RedactionRenderCache::shared() {
    static RedactionRenderCache cache;
    return cache;
}

std::optional<RedactionPicture> RedactionRenderCache::find(const RedactionPictureInputs& inputs) const {
    const std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& [key, picture] : m_entries) {
        if (key == inputs)
            return picture;
    }
    return std::nullopt;
}

void RedactionRenderCache::insert(const RedactionPictureInputs& inputs, const RedactionPicture& picture) {
    const std::lock_guard<std::mutex> guard(m_lock);
    // An older picture of the same redaction at the same density is stale once the inputs changed.
    m_entries.removeIf([&](const auto& entry) {
        const RedactionPictureInputs& key = entry.first;
        return key.item.id == inputs.item.id && key.target == inputs.target;
    });
    // Room is made before appending. Since find never reorders the list, the entry dropped is the
    // oldest inserted, not the least recently used.
    while (m_entries.size() >= capacity)
        m_entries.removeFirst();
    m_entries.append({inputs, picture});
}

void RedactionRenderCache::purge() {
    const std::lock_guard<std::mutex> guard(m_lock);
    m_entries.clear();
}

qsizetype RedactionRenderCache::count() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.size();
}
