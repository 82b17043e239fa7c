/*
 * Keeps finished redaction pictures in one process-wide list, ordered from the oldest insertion to
 * the newest and searched by full equality of the inputs. Lookups, inserts, purges and counts each
 * hold m_lock, which guards the list and m_bytes together. m_bytes stays the sum of the listed
 * images' sizes, so whatever adds or drops an entry must adjust it too.
 */
#include "Rendering/Caches/RedactionRenderCache.h"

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
        const bool stale = key.item.id == inputs.item.id && key.target == inputs.target;
        if (stale)
            m_bytes -= entry.second.image.sizeInBytes();
        return stale;
    });
    const qint64 bytes = picture.image.sizeInBytes();
    // Evicts by age of insertion, since a lookup does not move an entry. A picture over the byte
    // limit by itself empties the list and is still added.
    while (!m_entries.isEmpty() && (m_entries.size() >= capacity || m_bytes + bytes > capacityBytes)) {
        m_bytes -= m_entries.first().second.image.sizeInBytes();
        m_entries.removeFirst();
    }
    m_entries.append({inputs, picture});
    m_bytes += bytes;
}

void RedactionRenderCache::purge() {
    const std::lock_guard<std::mutex> guard(m_lock);
    m_entries.clear();
    m_bytes = 0;
}

qsizetype RedactionRenderCache::count() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.size();
}
