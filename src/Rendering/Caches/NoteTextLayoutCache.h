#pragma once

#include "Document/Element/CanvasElement.h"
#include "Rendering/Geometry/NoteTextLayout.h"

#include <QColor>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

// The laid-out text of every note look drawn lately: one layout per distinct text, font size,
// style, traits, box width, wrapping and colour, shared by every drawing of that note. Holds at
// most 200 layouts; past that the 50 oldest insertions go at once (a hit does not refresh an
// entry). A layout handed out stays valid after it leaves the cache. Each thread keeps its own:
// a layout's glyphs and outline path are drawn without a lock, so two threads must never draw one
// layout at once.
class NoteTextLayoutCache {
public:
    static constexpr int limit = 200;
    static constexpr int evictedAtOnce = 50;

    // The calling thread's cache.
    static NoteTextLayoutCache& shared();
    // Empties every thread's cache.
    static void purgeAll();

    // The layout of `text` (a single space when empty) as `note` sets it, in `color`.
    std::shared_ptr<const NoteTextLayout> layout(const CanvasElement& note, const QString& text,
                                                 const QColor& color);
    // Drops every layout (memory pressure).
    void purge();
    int count() const;

    struct Key {
        QString text;
        double fontSize = 0;
        TextFontStyle style = TextFontStyle::sticker;
        TextTraits traits;
        double boxWidth = 0;
        bool wraps = false;
        QColor color;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

private:
    mutable std::mutex m_mutex;
    std::unordered_map<Key, std::shared_ptr<const NoteTextLayout>, KeyHash> m_cache;
    std::deque<Key> m_order;
};

// The alignment of a note's lines.
Qt::Alignment noteTextAlignment(TextAlignmentOption option);
// The width a note's lines are set in: its box less the horizontal inset on both sides, at least 1.
double noteTextAvailableWidth(const CanvasElement& note);
