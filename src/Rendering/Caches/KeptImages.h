#pragma once

#include <QHash>
#include <QImage>
#include <QPoint>
#include <algorithm>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// Pictures made while painting (a blurred shadow, a shrunk picture), kept by what they were made from
// so that the next paint of the same thing takes them instead of making them again. Holds at most
// `capacityBytes` of pixels: past that the least recently used go, a quarter at a time. Safe to use from any
// thread. `Key` needs == and qHash.
template <typename Key> class KeptImages {
public:
    struct Kept {
        QImage image;
        // Where the picture lies against what it was made for, in device pixels.
        QPoint offset;
    };

    explicit KeptImages(qint64 capacityBytes) : m_capacityBytes(capacityBytes) {}

    std::optional<Kept> find(const Key& key) {
        std::lock_guard lock(m_lock);
        const auto found = m_entries.find(key);
        if (found == m_entries.end()) {
            return std::nullopt;
        }
        found->lastUse = ++m_clock;
        return found->kept;
    }

    // A picture larger than a quarter of the capacity is not kept: it would push out many others.
    void keep(const Key& key, const Kept& kept) {
        const qint64 size = kept.image.sizeInBytes();
        if (kept.image.isNull() || size > m_capacityBytes / 4) {
            return;
        }
        std::lock_guard lock(m_lock);
        if (const auto found = m_entries.constFind(key); found != m_entries.constEnd()) {
            m_bytes -= found->kept.image.sizeInBytes();
        }
        m_entries.insert(key, Entry{kept, ++m_clock});
        m_bytes += size;
        if (m_bytes > m_capacityBytes) {
            dropLeastRecentlyUsed();
        }
    }

    void purge() {
        std::lock_guard lock(m_lock);
        m_entries.clear();
        m_bytes = 0;
    }

    // A mark of this moment in the order of uses, for dropUnusedSince.
    quint64 useMark() const {
        std::lock_guard lock(m_lock);
        return m_clock;
    }
    // Drops every picture not found or kept since `mark` was taken, and those of more than
    // `largestBytes`.
    void dropUnusedSince(quint64 mark, qint64 largestBytes = std::numeric_limits<qint64>::max()) {
        std::lock_guard lock(m_lock);
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->lastUse <= mark || it->kept.image.sizeInBytes() > largestBytes) {
                m_bytes -= it->kept.image.sizeInBytes();
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Of the pictures whose keys `group` gives one value, only the one used last stays.
    template <typename Group> void keepLastUsedOfEach(Group group) {
        std::lock_guard lock(m_lock);
        QHash<decltype(group(std::declval<const Key&>())), quint64> lastUse;
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
            quint64& last = lastUse[group(it.key())];
            last = std::max(last, it->lastUse);
        }
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->lastUse < lastUse.value(group(it.key()))) {
                m_bytes -= it->kept.image.sizeInBytes();
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }

    qsizetype count() const {
        std::lock_guard lock(m_lock);
        return m_entries.size();
    }

    qint64 bytes() const {
        std::lock_guard lock(m_lock);
        return m_bytes;
    }

private:
    struct Entry {
        Kept kept;
        quint64 lastUse = 0;
    };

    // Each use has its own stamp, so exactly the oldest quarter (at least one, never the newest) goes.
    void dropLeastRecentlyUsed() {
        while (m_bytes > m_capacityBytes && m_entries.size() > 1) {
            std::vector<quint64> uses;
            uses.reserve(std::size_t(m_entries.size()));
            for (const Entry& entry : m_entries) {
                uses.push_back(entry.lastUse);
            }
            const std::size_t dropped = std::max<std::size_t>(1, uses.size() / 4);
            std::nth_element(uses.begin(), uses.begin() + std::ptrdiff_t(dropped - 1), uses.end());
            const quint64 newestDropped = uses[dropped - 1];
            for (auto it = m_entries.begin(); it != m_entries.end();) {
                if (it->lastUse <= newestDropped) {
                    m_bytes -= it->kept.image.sizeInBytes();
                    it = m_entries.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }

    mutable std::mutex m_lock;
    QHash<Key, Entry> m_entries;
    qint64 m_bytes = 0;
    qint64 m_capacityBytes = 0;
    quint64 m_clock = 0;
};
