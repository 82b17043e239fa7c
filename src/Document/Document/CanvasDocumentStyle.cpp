/*
 * Applies one style or geometry change to the whole selection. The setters pass a small callback
 * to updateSelectedElements or updateSelectedGeometry, which take their ids from selectionLoopIDs
 * and run updateElement on each inside one ChangeBatch. Style changes visit the full selection,
 * while geometry changes leave out a follower whose selected host will carry it. Only setMaterial
 * calls recordUndo here, and it also changes the tool style used for new elements.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/File/HexColor.h"

#include <algorithm>
#include <numbers>

namespace {

using Type = CanvasElementKind::Type;

// The setters take degrees but CanvasElement::rotation is in radians, so 90 becomes about 1.571.
double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

} // namespace

// With an empty `changes` this returns the full selection. With a predicate, a follower is dropped
// when its host is selected too and the predicate accepts that host, because the follower would
// otherwise get the change once through the host and once directly.
QList<QUuid>
CanvasDocument::selectionLoopIDs(const std::function<bool(const CanvasElement&)>& changes) const {
    // QSet iterates in no fixed order, so callers must not depend on which element is updated
    // first.
    const QSet<QUuid> selected = m_selectedIDs;
    QList<QUuid> ids;
    for (const QUuid& id : selected) {
        const auto e = element(id);
        // All three anchor fields must be set for an element to count as placed by its host; with
        // one missing it is updated on its own.
        if (changes && e && e->anchoredTo && e->anchorCenter && e->anchorSize &&
            selected.contains(*e->anchoredTo)) {
            const auto host = element(*e->anchoredTo);
            // A host that the change will skip cannot carry anything. In rotateSelection a locked
            // host stays put, so its selected follower remains in the list and turns by itself.
            if (host && changes(*host)) {
                continue; // the host's update carries it
            }
        }
        ids.append(id);
    }
    return ids;
}

void CanvasDocument::updateSelectedElements(const std::function<void(CanvasElement&)>& change) {
    const ChangeBatch batch(*this);
    for (const QUuid& id : selectionLoopIDs({})) {
        updateElement(id, change);
    }
}

// `changes` must agree with `change`: if it accepts a host that `change` then leaves alone, the
// follower is dropped from the loop and nothing updates it.
void CanvasDocument::updateSelectedGeometry(const std::function<bool(const CanvasElement&)>& changes,
                                            const std::function<void(CanvasElement&)>& change) {
    const ChangeBatch batch(*this);
    for (const QUuid& id : selectionLoopIDs(changes)) {
        updateElement(id, change);
    }
}

void CanvasDocument::setSelectedColor(const QColor& color) {
    updateSelectedElements([&](CanvasElement& e) {
        if (e.acceptsColor()) {
            e.color = color;
        }
    });
}

void CanvasDocument::setSelectedOpacity(double value) {
    updateSelectedElements([&](CanvasElement& e) {
        // A solid redaction keeps its opacity even in a mixed selection, since a lower value would
        // let the covered content show through.
        if (!e.isSolidRedaction()) {
            e.opacity = value;
        }
    });
}

// Sets the field without measuring; refitSelectedText is what fits the boxes to the new size.
void CanvasDocument::setSelectedFontSize(double value) {
    updateSelectedElements([&](CanvasElement& e) { e.fontSize = value; });
}

void CanvasDocument::setSelectedTextStyle(TextFontStyle style) {
    updateSelectedElements([&](CanvasElement& e) {
        if (e.isKind(Type::text)) {
            e.textStyle = style;
        }
    });
}

void CanvasDocument::setSelectedTextBackdrop(bool on) {
    updateSelectedElements([&](CanvasElement& e) { e.textHasBackdrop = on; });
}

void CanvasDocument::setSelectedTextWrapping(bool on) {
    updateSelectedElements([&](CanvasElement& e) {
        if (!e.isKind(Type::text)) {
            return;
        }
        if (on) {
            // Starts from the current box width, with a floor that grows with the font. At font
            // size 24 the floor is 28.8 + 20 = 48.8, so a box 30 wide wraps at 48.8 and one 200
            // wide stays at 200. At size 10 the 18 takes over and the floor is 38.
            e.textWrapWidth = std::max(e.size.width(), std::max(18.0, 1.2 * e.fontSize) + 20);
        } else {
            e.textWrapWidth.reset();
        }
    });
}

void CanvasDocument::setSelectedTextPadding(double value) {
    updateSelectedElements([&](CanvasElement& e) {
        if (e.isKind(Type::text)) {
            e.textTraits.padding = value;
        }
    });
}

// `change` runs once for each selected text element, so it must be fit to run repeatedly.
void CanvasDocument::updateSelectedTextTraits(const std::function<void(TextTraits&)>& change) {
    updateSelectedElements([&](CanvasElement& e) {
        if (e.isKind(Type::text)) {
            change(e.textTraits);
        }
    });
}

void CanvasDocument::setSelectedArrowStyle(ArrowStyle style) {
    updateSelectedElements([&](CanvasElement& e) { e.arrowStyle = style; });
}

void CanvasDocument::setSelectedArrowHeadStyle(ArrowHeadStyle style) {
    updateSelectedElements([&](CanvasElement& e) { e.arrowHeadStyle = style; });
}

void CanvasDocument::setSelectedArrowReversed(bool on) {
    updateSelectedElements([&](CanvasElement& e) { e.arrowReversed = on; });
}

void CanvasDocument::setSelectedShapeFill(ShapeFill fill) {
    updateSelectedElements([&](CanvasElement& e) { e.fill = fill; });
}

void CanvasDocument::setSelectedRedactionMode(RedactionMode mode) {
    updateSelectedElements([&](CanvasElement& e) {
        if (e.isKind(Type::blur)) {
            e.redaction = mode;
        }
    });
}

void CanvasDocument::setSelectedMagnifierShape(MagnifierShape shape) {
    updateSelectedElements([&](CanvasElement& e) {
        if (e.isKind(Type::magnifier)) {
            e.magnifierShape = shape;
        }
    });
}

void CanvasDocument::setSelectedEmoji(const QString& emoji) {
    updateSelectedElements([&](CanvasElement& e) {
        if (e.isKind(Type::emoji)) {
            e.kind = CanvasElementKind::ofEmoji(emoji);
        }
    });
}

void CanvasDocument::setSelectedWidthKeepingAspect(double width) {
    updateSelectedGeometry([](const CanvasElement&) { return true; },
                           [&](CanvasElement& e) {
                               // Scales the height by the old ratio: 200 x 100 set to width 300
                               // gives 100 / 200 * 300 = 150. The lower bound of 1 keeps a zero
                               // width from dividing by zero.
                               e.size =
                                   QSizeF(width, e.size.height() / std::max(1.0, e.size.width()) * width);
                           });
}

void CanvasDocument::setSelectedShadowEnabled(bool on) {
    updateSelectedElements([&](CanvasElement& e) { e.shadowEnabled = on; });
}

void CanvasDocument::setSelectedShadowOpacity(double value) {
    updateSelectedElements([&](CanvasElement& e) { e.shadowOpacity = value; });
}

void CanvasDocument::setSelectedBorderColor(const QString& hex) {
    // Text that does not parse as a colour gives white instead of leaving the border as it was.
    const QColor color = colorFromHex(hex).value_or(QColor(Qt::white));
    updateSelectedElements([&](CanvasElement& e) {
        e.borderColor = color;
        // A border of width 0 would not show its new colour, so it becomes 1; other widths stay.
        // setSelectedBorderColorValue leaves the width alone.
        if (e.borderWidth == 0) {
            e.borderWidth = 1;
        }
    });
}

void CanvasDocument::setSelectedBorderColorValue(const QColor& color) {
    updateSelectedElements([&](CanvasElement& e) { e.borderColor = color; });
}

// Writes whichever double member the caller names, with no range or kind check. It visits
// followers as well as their hosts, so geometry such as rotation belongs in
// updateSelectedGeometry.
void CanvasDocument::setSelectedValue(double CanvasElement::*field, double value) {
    updateSelectedElements([&](CanvasElement& e) { e.*field = value; });
}

// Sets an absolute angle, where rotateSelection adds to the present one.
void CanvasDocument::setSelectedRotation(double degrees) {
    updateSelectedGeometry([](const CanvasElement&) { return true; },
                           [&](CanvasElement& e) { e.rotation = radians(degrees); });
}

void CanvasDocument::rotateSelection(double degrees) {
    // Used twice: to decide which hosts carry their followers and to filter the change itself.
    // Both uses must share one rule, or a follower could be skipped although its host never
    // turned.
    const auto turns = [](const CanvasElement& e) {
        return !e.isLocked && !e.isKind(Type::arrow) && !e.isKind(Type::line) && !e.isKind(Type::highlight) &&
               !e.isKind(Type::counter) && !e.isKind(Type::magnifier);
    };
    updateSelectedGeometry(turns, [&](CanvasElement& e) {
        if (turns(e)) {
            e.rotation += radians(degrees);
        }
    });
}

void CanvasDocument::resetSelectedRotation() {
    const ChangeBatch batch(*this);
    for (const QUuid& id : selectionLoopIDs([](const CanvasElement&) { return true; })) {
        resetElementRotation(id);
    }
}

void CanvasDocument::setMaterial(SurfaceMaterial material) {
    const ChangeBatch batch(*this);
    // Recorded before the first change, because the step has to hold the old material and
    // elements.
    recordUndo(material == SurfaceMaterial::liquidGlass ? QStringLiteral("Use Liquid Glass")
                                                        : QStringLiteral("Use Solid Material"));
    setMaterialValue(material);
    updateSelectedElements([&](CanvasElement& e) {
        if (e.kind.takesMaterial()) {
            e.material = material;
        }
    });
    if (material != SurfaceMaterial::liquidGlass) {
        return;
    }
    // Liquid glass does not go with the sticker text style here, so both the tool style and the
    // selected notes fall back to rounded.
    if (m_toolStyle.textStyle == TextFontStyle::sticker) {
        setTextStyle(TextFontStyle::rounded);
    }
    for (const QUuid& id : m_selectedIDs) {
        const auto e = element(id);
        if (e && e->textStyle == TextFontStyle::sticker) {
            setElementRoundedTextStyle(id);
            // The new style can measure differently, so the box is fitted again about its centre
            // with its wrap width kept.
            resizeText(id, element(id)->textWrapWidth, std::nullopt, QPointF(0.5, 0.5));
        }
    }
}
