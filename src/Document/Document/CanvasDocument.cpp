/*
 * Holds the canvas state and carries out its basic writes, lookups, selection changes and
 * whole-canvas operations. A setter stores its value first and signals afterwards. Elements,
 * selection, settings and arrangement signal through `announce`, which an open `ChangeBatch` holds
 * back, while the other fields emit at once. Lookups walk `m_elements` from the bottom of the
 * stack, except hit tests, which start at the top. The larger operations open a batch and reuse
 * the setters; those that record an undo step do so before their first write.
 */
#include "Document/Document/CanvasDocument.h"

#include "Document/Document/PreferenceDefaults.h"
#include "Document/Element/ElementsWithIDs.h"

#include <chrono>

namespace {

// The epoch of this clock is arbitrary, so only differences between two readings mean anything.
// They are not upset when the system time is changed.
qint64 steadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

using Type = CanvasElementKind::Type;

} // namespace

CanvasDocument::CanvasDocument(QObject* parent) : QObject(parent), m_clock(steadyMilliseconds) {
    setSettings(loadCanvasDefaults());
}

CanvasDocument::~CanvasDocument() = default;

// Published fields whose writes have side effects.

void CanvasDocument::setTool(EditorTool value) {
    // Kept because the style memory needs both tools: the one being left and the one being picked.
    const EditorTool old = m_tool;
    m_tool = value;
    // Sent before `switchTool` runs, so a directly connected listener still reads the tool style
    // as it was under the old tool.
    Q_EMIT toolChanged();
    m_toolStyleMemory.switchTool(old, value, *this);
}

void CanvasDocument::setSettings(const CanvasSettings& value) {
    m_settings = value;
    announce(settingsChange);
    // Any settings write ends a running preview, even one with equal settings. The new settings
    // are already stored when the preview sends its original preset out.
    if (m_backgroundAdjustmentPreview.isActive()) {
        m_backgroundAdjustmentPreview.end();
    }
}

void CanvasDocument::setCounterSize(double value) {
    // The loop below calls `setElements` once per marker; the batch turns those writes into one
    // `elementsChanged`.
    const ChangeBatch batch(*this);
    // Compared before the field is overwritten. An equal value still sends both signals but leaves
    // the placed markers alone.
    const bool differs = value != m_toolStyle.counterSize;
    m_toolStyle.counterSize = value;
    Q_EMIT counterSizeChanged();
    Q_EMIT toolStyleChanged();
    if (!differs) {
        return;
    }
    for (int i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i].isKind(Type::counter)) {
            QList<CanvasElement> changed = m_elements;
            // Only the size changes, never the number or order of elements, so `i` stays valid
            // after each write.
            changed[i].size = QSizeF(value, value);
            setElements(changed);
        }
    }
}

// The parts.

void CanvasDocument::updateJobStatus(const std::function<void(JobStatus&)>& change) {
    // However many fields `change` writes, one signal follows, and it is sent even when nothing
    // was written.
    change(m_jobStatus);
    Q_EMIT jobStatusChanged();
}

// Plain published fields.

void CanvasDocument::setElements(const QList<CanvasElement>& value) {
    // Stored first because `containsElement` below searches `m_elements`. The selection is not
    // pruned here, so a caller that removes elements must also update the selected ids.
    m_elements = value;
    // A crop never outlives its picture, whichever operation took the picture away.
    if (m_editingFeedback.cropSession && !containsElement(m_editingFeedback.cropSession->id)) {
        // The crop signals are not held by a batch, so they go out before `elementsChanged`.
        setCropSession(std::nullopt);
    }
    announce(elementsChange);
}

void CanvasDocument::setShowsCanvasExpansionSuggestion(bool value) {
    m_editingFeedback.showsCanvasExpansionSuggestion = value;
    Q_EMIT editingFeedbackChanged();
}

void CanvasDocument::setSelectedIDs(const QSet<QUuid>& value) {
    m_selectedIDs = value;
    announce(selectionChange);
}

void CanvasDocument::setArrangement(const std::optional<CanvasArrangement>& value) {
    m_arrangement = value;
    announce(arrangementChange);
}

void CanvasDocument::setZoom(double value) {
    // The value is stored as given; no range is enforced here.
    m_viewport.zoom = value;
    Q_EMIT zoomChanged();
    Q_EMIT viewportChanged();
}

void CanvasDocument::setPanOffset(const QSizeF& value) {
    m_viewport.panOffset = value;
    Q_EMIT panOffsetChanged();
    Q_EMIT viewportChanged();
}

void CanvasDocument::setIsAdjustingCanvasFit(bool value) {
    m_viewport.isAdjustingCanvasFit = value;
    Q_EMIT isAdjustingCanvasFitChanged();
    Q_EMIT viewportChanged();
}

void CanvasDocument::setAnnotationColor(const QColor& value) {
    // `Field` is deduced from both arguments, so the parameter type must match the `ToolStyle`
    // field exactly or the call does not compile.
    writeToolStyle(&ToolStyle::annotationColor, value);
}

void CanvasDocument::setLineWidth(double value) {
    // Written by hand instead of through `writeToolStyle`, because this field has a signal of its
    // own besides the shared one.
    m_toolStyle.lineWidth = value;
    Q_EMIT lineWidthChanged();
    Q_EMIT toolStyleChanged();
}

void CanvasDocument::setArrowStyle(ArrowStyle value) {
    writeToolStyle(&ToolStyle::arrowStyle, value);
}

void CanvasDocument::setArrowHeadStyle(ArrowHeadStyle value) {
    writeToolStyle(&ToolStyle::arrowHeadStyle, value);
}

void CanvasDocument::setMaterialValue(SurfaceMaterial value) {
    writeToolStyle(&ToolStyle::material, value);
}

void CanvasDocument::setArrowReversed(bool value) {
    writeToolStyle(&ToolStyle::arrowReversed, value);
}

void CanvasDocument::setArrowBend(double value) {
    writeToolStyle(&ToolStyle::arrowBend, value);
}

void CanvasDocument::setArrowheadAngle(double value) {
    writeToolStyle(&ToolStyle::arrowheadAngle, value);
}

void CanvasDocument::setShapeFill(ShapeFill value) {
    writeToolStyle(&ToolStyle::shapeFill, value);
}

void CanvasDocument::setFontSize(double value) {
    writeToolStyle(&ToolStyle::fontSize, value);
}

void CanvasDocument::setTextStyle(TextFontStyle value) {
    writeToolStyle(&ToolStyle::textStyle, value);
}

void CanvasDocument::setTextTraits(const TextTraits& value) {
    writeToolStyle(&ToolStyle::textTraits, value);
}

void CanvasDocument::setCounterStart(int value) {
    writeToolStyle(&ToolStyle::counterStart, value);
}

void CanvasDocument::setActiveSnapTarget(const std::optional<EdgeSnapTarget>& value) {
    m_editingFeedback.activeSnapTarget = value;
    Q_EMIT activeSnapTargetChanged();
    Q_EMIT editingFeedbackChanged();
}

void CanvasDocument::setEnteredGroupID(const std::optional<QUuid>& value) {
    m_editingFeedback.enteredGroupID = value;
    Q_EMIT editingFeedbackChanged();
}

void CanvasDocument::setEmoji(const QString& value) {
    writeToolStyle(&ToolStyle::emoji, value);
}

void CanvasDocument::setEmojiSize(double value) {
    writeToolStyle(&ToolStyle::emojiSize, value);
}

void CanvasDocument::setIsCapturing(bool value) {
    updateJobStatus([value](JobStatus& jobs) { jobs.setIsCapturing(value); });
}

void CanvasDocument::setEditingTextID(const std::optional<QUuid>& value) {
    m_editingFeedback.editingTextID = value;
    Q_EMIT editingTextIDChanged();
    Q_EMIT editingFeedbackChanged();
}

void CanvasDocument::setRedactionMode(RedactionMode value) {
    writeToolStyle(&ToolStyle::redactionMode, value);
}

void CanvasDocument::setMagnifierZoom(double value) {
    writeToolStyle(&ToolStyle::magnifierZoom, value);
}

void CanvasDocument::setMagnifierShape(MagnifierShape value) {
    writeToolStyle(&ToolStyle::magnifierShape, value);
}

void CanvasDocument::setCropSession(const std::optional<CropSession>& value) {
    m_editingFeedback.cropSession = value;
    Q_EMIT cropSessionChanged();
    Q_EMIT editingFeedbackChanged();
}

void CanvasDocument::setIsRecognizingText(bool value) {
    updateJobStatus([value](JobStatus& jobs) { jobs.setIsRecognizingText(value); });
}

void CanvasDocument::setActiveGuides(const QList<CanvasGuide>& value) {
    m_editingFeedback.activeGuides = value;
    Q_EMIT activeGuidesChanged();
    Q_EMIT editingFeedbackChanged();
}

void CanvasDocument::setFitRequest(int value) {
    m_viewport.fitRequest = value;
    Q_EMIT fitRequestChanged();
    Q_EMIT viewportChanged();
}

void CanvasDocument::setFileURL(const std::optional<QUrl>& value) {
    m_fileURL = value;
    Q_EMIT fileURLChanged();
}

// Lookups.

std::optional<CanvasElement> CanvasDocument::element(const QUuid& id) const {
    // The caller gets a copy; changing it does not touch the canvas until it is written back.
    if (const CanvasElement* found = findElement(m_elements, id)) {
        return *found;
    }
    return std::nullopt;
}

std::optional<int> CanvasDocument::indexOfElement(const QUuid& id) const {
    for (int i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i].id == id) {
            return i;
        }
    }
    return std::nullopt;
}

bool CanvasDocument::containsElement(const QUuid& id) const {
    return indexOfElement(id).has_value();
}

std::optional<int> CanvasDocument::selectedIndex() const {
    // The first selected element in the canvas's order (the bottommost), so that a selection of
    // several has the same representative every time, not one picked by the set's hashing.
    for (int i = 0; i < m_elements.size(); ++i) {
        // Selected ids without an element on the canvas are passed over, so a non-empty selection
        // can still give no index.
        if (m_selectedIDs.contains(m_elements[i].id)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<CanvasElement> CanvasDocument::selectedElement() const {
    const auto index = selectedIndex();
    return index ? std::optional(m_elements[*index]) : std::nullopt;
}

QList<CanvasElement> CanvasDocument::selectedElements() const {
    return elementsWithIDs(m_elements, m_selectedIDs);
}

QList<CanvasElement> CanvasDocument::selectedImages() const {
    QList<CanvasElement> images;
    for (const CanvasElement& e : selectedElements()) {
        if (e.isKind(Type::image)) {
            images.append(e);
        }
    }
    return images;
}

std::optional<CanvasElement>
CanvasDocument::topMatching(QPointF point, double tolerance,
                            const std::function<bool(const CanvasElement&)>& filter) const {
    // Walks from the top of the stack down, so the first hit is what the user sees in front. A
    // locked element does not block the click: the search goes on to what lies beneath it.
    for (auto it = m_elements.crbegin(); it != m_elements.crend(); ++it) {
        if (filter(*it) && !it->isLocked && it->hitTest(point, tolerance)) {
            return *it;
        }
    }
    return std::nullopt;
}

std::optional<CanvasElement> CanvasDocument::topElement(QPointF point, double tolerance) const {
    return topMatching(point, tolerance, [](const CanvasElement&) { return true; });
}

std::optional<CanvasElement> CanvasDocument::topImage(QPointF point, double tolerance) const {
    return topMatching(point, tolerance, [](const CanvasElement& e) { return e.isKind(Type::image); });
}

std::optional<CanvasElement> CanvasDocument::topAnnotation(QPointF point, double tolerance) const {
    return topMatching(point, tolerance, [](const CanvasElement& e) { return !e.isKind(Type::image); });
}

QList<CanvasElement> CanvasDocument::groupMembers(const QUuid& groupID) const {
    QList<CanvasElement> members;
    for (const CanvasElement& e : m_elements) {
        // An element without a group has an empty `groupID`, which never equals an identifier.
        // Hidden and locked members are included; callers filter them.
        if (e.groupID == groupID) {
            members.append(e);
        }
    }
    return members;
}

QSet<QUuid> CanvasDocument::widenToGroups(const QSet<QUuid>& ids) const {
    QSet<QUuid> widened = ids;
    for (const CanvasElement& e : m_elements) {
        // Members of the entered group are not widened, which lets them be selected one by one.
        // Membership is tested against `ids`, not the growing set, and one pass is enough because
        // an element has at most one group.
        if (!ids.contains(e.id) || !e.groupID || e.groupID == m_editingFeedback.enteredGroupID) {
            continue;
        }
        for (const CanvasElement& member : groupMembers(*e.groupID)) {
            // With a, b and hidden c in one group, {a} widens to {a, b}. A hidden member that was
            // already in `ids` stays.
            if (!member.isHidden) {
                widened.insert(member.id);
            }
        }
    }
    return widened;
}

// Selection.

void CanvasDocument::selectOnly(const std::optional<QUuid>& id) {
    setSelectedIDs(id ? QSet<QUuid>{*id} : QSet<QUuid>());
}

void CanvasDocument::select(const std::optional<QUuid>& id, bool extending) {
    const ChangeBatch batch(*this);
    if (!id) {
        // An extending click on empty canvas keeps the selection and the entered group; a plain
        // one clears both.
        if (extending) {
            return;
        }
        if (!m_selectedIDs.isEmpty()) {
            setSelectedIDs({});
        }
        if (m_editingFeedback.enteredGroupID) {
            setEnteredGroupID(std::nullopt);
        }
        return;
    }
    QSet<QUuid> next;
    if (extending) {
        next = m_selectedIDs;
        if (next.contains(*id)) {
            next.remove(*id);
        } else {
            next.insert(*id);
        }
    } else {
        next.insert(*id);
    }
    // This must come before `widenToGroups`, which reads the entered group. Left set after a click
    // outside, it would keep that group's members from being widened.
    if (m_editingFeedback.enteredGroupID) {
        const auto clicked = element(*id);
        if (!clicked || clicked->groupID != m_editingFeedback.enteredGroupID) {
            setEnteredGroupID(std::nullopt);
        }
    }
    next = widenToGroups(next);
    // `setSelectedIDs` announces equal values too, so the comparison keeps a click that changes
    // nothing silent.
    if (next != m_selectedIDs) {
        setSelectedIDs(next);
    }
}

void CanvasDocument::selectAll() {
    QSet<QUuid> all;
    for (const CanvasElement& e : m_elements) {
        // The set is not widened to groups, so a locked member stays out even when the rest of its
        // group is selected.
        if (!e.isLocked && !e.isHidden) {
            all.insert(e.id);
        }
    }
    setSelectedIDs(all);
}

// Whole-document operations.

void CanvasDocument::newCanvas() {
    const ChangeBatch batch(*this);
    // Taken before the first write, so that undo brings back the old canvas and not a half-cleared
    // one.
    recordUndo(QStringLiteral("New Canvas"));
    setArrangement(std::nullopt);
    // The first-pair layout runs once per canvas, so a new canvas gets its chance again.
    m_hasAutoArrangedFirstPair = false;
    // An open crop session ends here as well, since its picture is no longer in the list.
    setElements({});
    setSelectedIDs({});
    setEditingTextID(std::nullopt);
    setSettings(loadCanvasDefaults());
    setPanOffset(QSizeF(0, 0));
    requestFit();
}

void CanvasDocument::applyCanvasDefaults() {
    const ChangeBatch batch(*this);
    recordUndo(QStringLiteral("Apply Canvas Defaults"));
    // Compared before `setSettings` overwrites the old size. The view is reset only when the size
    // changes, so new colours or padding alone do not move it.
    const bool sizeDiffers = m_settings.size != loadCanvasDefaults().size;
    setSettings(loadCanvasDefaults());
    // Has to follow `setSettings`, because it copies the canvas size from `m_settings`.
    refitArrangementToCanvas();
    if (sizeDiffers) {
        setPanOffset(QSizeF(0, 0));
        requestFit();
    }
}

void CanvasDocument::refitArrangementToCanvas() {
    const ChangeBatch batch(*this);
    if (!m_arrangement) {
        return;
    }
    // A fitted arrangement is dropped instead of being carried over to the new canvas size; the
    // other kinds are kept and updated below.
    if (m_arrangement->kind.type == CanvasArrangement::Kind::Type::fitted) {
        setArrangement(std::nullopt);
        return;
    }
    CanvasArrangement refitted = *m_arrangement;
    refitted.canvasSize = m_settings.size;
    refitted.trimsCanvas = false;
    setArrangement(refitted);
    // The result is ignored: the arrangement keeps its new canvas size whether or not any picture
    // was moved.
    reapplyArrangementIfIntact();
}

void CanvasDocument::requestFit() {
    // The request is a counter, not a flag: each call gives a new value, such as 3 then 4, so
    // repeated requests can be told apart and nothing has to reset it.
    setFitRequest(m_viewport.fitRequest + 1);
}

void CanvasDocument::renumberCounters() {
    const ChangeBatch batch(*this);
    // Numbers follow the stacking order from the bottom: with a start of 3, three markers become
    // 3, 4 and 5, whatever they held before.
    int number = m_toolStyle.counterStart;
    // One copy for them all: a copy per marker costs the square of the count after a large paste.
    std::optional<QList<CanvasElement>> changed;
    // This reference stays valid through the loop because `m_elements` is replaced only after it;
    // the edits go to the copy.
    const QList<CanvasElement>& elements = m_elements;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (elements[i].isKind(Type::counter)) {
            if (!changed) {
                changed = m_elements;
            }
            (*changed)[i].kind.number = number++;
        }
    }
    // Without a step marker no copy was made, so nothing is written or announced.
    if (changed) {
        setElements(*changed);
    }
}
