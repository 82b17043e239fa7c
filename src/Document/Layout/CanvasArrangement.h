/*
 * Describes an arrangement as a plain value: its kind, the canvas settings and the lists that go
 * with it. Copies can be compared as a whole, with the kind supplying its own rule for equality.
 */
#pragma once

#include "Document/File/RawValueEnum.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QUuid>
#include <optional>

enum class ImageLayout { grid, row, column, beforeAfter };

template <> struct EnumTexts<ImageLayout> {
    static constexpr std::array<const char*, 4> raw{"grid", "row", "column", "beforeAfter"};
};

// The last multi-image arrangement of a canvas, re-run when padding, gap or size change.
struct CanvasArrangement {
    struct Kind {
        enum class Type { layout, tidy, fitted };
        Type type = Type::fitted;
        ImageLayout layout = ImageLayout::grid; // layout only
        bool labels = false;                    // layout only

        // Layout and labels count only for the layout type: two tidy kinds are equal even when
        // their leftover layout values differ.
        bool operator==(const Kind& other) const {
            return type == other.type &&
                   (type != Type::layout || (layout == other.layout && labels == other.labels));
        }
    };

    Kind kind;
    std::optional<QSizeF> canvasSize;
    bool trimsCanvas = false;
    QList<QUuid> targets;
    QList<QSizeF> sizes;
    QList<QUuid> dressing;
    QList<QRectF> applied;

    bool operator==(const CanvasArrangement&) const = default;
};
