/*
 * Creates text notes, keeps their boxes fitted to their text and decides whether a note survives
 * the end of editing. resizeText does the central work: it stores the font size and wrap width,
 * measures the box, then moves the centre so that one chosen point of the box stays still on the
 * canvas. setText, the refit methods and the handle resize all go through it and differ in the
 * point they pin. Only addText calls recordUndo.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/Document/CanvasOverflow.h"
#include "Document/Element/TextMetrics.h"

#include <cmath>

namespace {

using Type = CanvasElementKind::Type;

// Turns a vector about the origin: (1, 0) by a quarter turn becomes (0, 1).
QPointF rotated(QPointF v, double angle) {
    return QPointF(v.x() * std::cos(angle) - v.y() * std::sin(angle),
                   v.x() * std::sin(angle) + v.y() * std::cos(angle));
}

} // namespace

// `point` becomes the centre of the new note. The undo step is recorded first so that it holds the
// list without the note.
QUuid CanvasDocument::addText(const QString& text, QPointF point, bool beginEditing) {
    const ChangeBatch batch(*this);
    recordUndo(QStringLiteral("Add Text"));
    QSizeF size =
        textBoxSize(text, m_toolStyle.fontSize, m_toolStyle.textStyle, m_toolStyle.textTraits, std::nullopt);
    CanvasElement note(QUuid::createUuid(), CanvasElementKind::ofText(text), point, size);
    note.color = m_toolStyle.annotationColor;
    note.fontSize = m_toolStyle.fontSize;
    note.textStyle = m_toolStyle.textStyle;
    note.textTraits = m_toolStyle.textTraits;
    note.material = m_toolStyle.material;
    note.shadow = 0;
    // A note wider than a third of the canvas is wrapped there and measured again. On a canvas
    // 1200 wide, text measuring 500 wraps at 400, while text measuring 300 gets no wrap width.
    const double third = m_settings.size.width() / 3;
    if (size.width() > third) {
        note.textWrapWidth = third;
        note.size =
            textBoxSize(text, m_toolStyle.fontSize, m_toolStyle.textStyle, m_toolStyle.textTraits, third);
    }
    QList<CanvasElement> elements = m_elements;
    elements.append(note);
    setElements(elements);
    // The note must already be in the list when it is selected and opened for editing.
    setSelectedIDs({note.id});
    if (beginEditing) {
        setEditingTextID(note.id);
    }
    return note.id;
}

void CanvasDocument::setText(const QString& text, const QUuid& id) {
    const ChangeBatch batch(*this);
    const auto index = indexOfElement(id);
    if (!index) {
        return;
    }
    CanvasElement note = m_elements[*index];
    note.kind = CanvasElementKind::ofText(text);
    // The new text has to be written before refitText, which reads the element back from the
    // document.
    writeElement(*index, note);
    refitText(id);
}

// `fixed` is in units of the box: (0, 0) is its top left corner and (0.5, 0.5) its centre. An
// empty `fontSize` keeps the present size, but an empty `wrapWidth` removes wrapping, so callers
// that want to keep it must pass it in.
void CanvasDocument::resizeText(const QUuid& id, std::optional<double> wrapWidth,
                                std::optional<double> fontSize, QPointF fixed) {
    const ChangeBatch batch(*this);
    const auto index = indexOfElement(id);
    if (!index || !m_elements[*index].isKind(Type::text)) {
        return;
    }
    CanvasElement note = m_elements[*index];
    const QSizeF oldSize = note.size;
    const double theta = note.rotation;
    const QPointF oldCentre = note.position;
    if (fontSize) {
        note.fontSize = *fontSize;
        writeElement(*index, note);
    }
    note.textWrapWidth = wrapWidth;
    writeElement(*index, note);
    note.size =
        textBoxSize(note.kind.text, note.fontSize, note.textStyle, note.textTraits, note.textWrapWidth);
    writeElement(*index, note);
    // Finds where the pinned point lies now, then places the new centre so it lies there again. A
    // 100 x 40 box centred at (100, 100) and pinned at (0, 0) has its corner at (50, 80); grown to
    // 160 x 40, its centre moves to (130, 100). The offsets are rotated because width and height
    // run along the note's own axes.
    const QPointF pinned =
        oldCentre +
        rotated(QPointF((fixed.x() - 0.5) * oldSize.width(), (fixed.y() - 0.5) * oldSize.height()), theta);
    note.position = pinned - rotated(QPointF((fixed.x() - 0.5) * note.size.width(),
                                             (fixed.y() - 0.5) * note.size.height()),
                                     theta);
    writeElement(*index, note);
}

void CanvasDocument::resizeTextFromHandle(const QUuid& id, std::optional<double> wrapWidth,
                                          std::optional<double> fontSize, ResizeHandleKind handle) {
    resizeText(id, wrapWidth, fontSize, unitPosition(handle));
}

// Pins the top left corner, so the note grows away from it as its text changes.
void CanvasDocument::refitText(const QUuid& id) {
    if (const auto note = element(id)) {
        resizeText(id, note->textWrapWidth, std::nullopt, QPointF(0, 0));
    }
}

// Pins the centre instead, so each selected note stays in place when its box changes size.
void CanvasDocument::refitSelectedText() {
    const ChangeBatch batch(*this);
    for (const QUuid& id : m_selectedIDs) {
        const auto note = element(id);
        if (note && note->isKind(Type::text)) {
            resizeText(id, note->textWrapWidth, std::nullopt, QPointF(0.5, 0.5));
        }
    }
}

void CanvasDocument::endTextEditing(bool deselect) {
    const ChangeBatch batch(*this);
    if (!m_editingFeedback.editingTextID) {
        return;
    }
    const QUuid id = *m_editingFeedback.editingTextID;
    setEditingTextID(std::nullopt);
    const auto note = element(id);
    // Text of nothing but spaces counts as empty. A note that is already gone counts as kept,
    // since there is nothing left to remove.
    const bool keeps = !note || (note->isKind(Type::text) && !note->kind.text.trimmed().isEmpty());
    if (keeps) {
        // While typed, the note shows whole; from now on the canvas cuts what sticks out of it.
        if (note && !note->isHidden && sticksOutOfCanvas(note->bounds(), m_settings.size)) {
            setShowsCanvasExpansionSuggestion(true);
        }
        if (deselect) {
            QSet<QUuid> selection = m_selectedIDs;
            selection.remove(id);
            setSelectedIDs(selection);
        }
        return;
    }
    QList<CanvasElement> elements = m_elements;
    elements.removeIf([&](const CanvasElement& e) { return e.id == id; });
    setElements(elements);
    // A removed note leaves the selection whatever `deselect` says, so no id of a missing element
    // stays selected.
    QSet<QUuid> selection = m_selectedIDs;
    selection.remove(id);
    setSelectedIDs(selection);
}
