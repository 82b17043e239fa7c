#pragma once

#include "Document/Document/BackgroundAdjustmentPreview.h"
#include "Document/Document/CanvasSettings.h"
#include "Document/Document/EditingFeedback.h"
#include "Document/Document/EditorTool.h"
#include "Document/Document/JobStatus.h"
#include "Document/Document/StepElements.h"
#include "Document/Document/ToolStyle.h"
#include "Document/Document/ToolStyleMemory.h"
#include "Document/Document/Viewport.h"
#include "Document/Element/CanvasElement.h"
#include "Document/Layout/CanvasArrangement.h"
#include "Platform/InputLimits.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPolygonF>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <optional>

struct CanvasFile;
struct PasteContent;
struct PastedCopies;

// The one open canvas: its elements in stacking order (first at the bottom), its settings, the
// selection, the current tool and the style new elements take, the view, the state of running jobs
// and the named undo history. Every editing operation of the program goes through it, on the main
// thread. Each published field has a changed signal, sent on every write (equal values too).
//
// The edit contract, for whoever adds the next caller:
// - An undo step is a snapshot of the canvas model (elements, selection, settings, arrangement, the
//   first-pair flag, the step-marker size) taken before the change; undo and redo swap it with the
//   current state. Steps share the elements that stayed the same between them (`StepElements`), so
//   a long history of small edits costs little more than the edits.
// - A user-level command (delete, align, group, crop, add..., paste, rebalance, ...) records its own
//   step under the name its menu item shows ("Undo Delete"), and only when it changes something.
//   Each such member says "records <name>" below.
// - The building blocks under those commands (updateElement and the per-element setters, the
//   setSelected... style writes, anchoring, ties, arrangement re-runs) record nothing: the caller
//   records once before the first write. To group several edits (a drag, a slider, a run of
//   commands that each record) into one step, take `undoMark()` first and `coalesceUndo(mark, name)`
//   after; each such member says "records none (the caller groups it)". The editor does both
//   through its `EditScope`, which also folds quick repeats of one edit (key turns, nudges, slider
//   steps) into one step by a merge key (`UndoMerge`).
// - Never undone: the selection on its own, the tool and the style new elements take (but for the
//   step-marker size, which the placed markers share and canvas files keep), the view
//   (zoom, pan, fit requests), editing feedback (snap target, guides, the note being typed, the crop
//   session, the entered group), job status, the file URL and the clipboard. Undo ends text editing
//   and asks for a fit when the canvas size changes. Opening a file clears the history.
// - Signals: every write of a published field is announced, also when the value is equal: the
//   canvas model's fields by their own signal, the four parts beside it by the part's signal. The
//   canvas model's four (elementsChanged, selectedIDsChanged, settingsChanged, arrangementChanged)
//   are held back while an operation runs and sent once at its end, after all its writes, so a
//   listener sees one signal per operation and only the finished state. A caller running several
//   operations as one (a drag frame moving a group) opens its own `ChangeBatch`.
class CanvasDocument : public QObject {
    Q_OBJECT

public:
    // One undo step: the state that undo brings back.
    struct Snapshot {
        // Shared with the neighbouring steps wherever an element did not change.
        StepElements elements;
        QSet<QUuid> selection;
        CanvasSettings settings;
        std::optional<CanvasArrangement> arrangement;
        bool hasAutoArrangedFirstPair = false;
        // Every step marker's side: restored with the markers it sized.
        double counterSize = 0;
        QString name;
        quint64 serial = 0;
    };

    // A place in the undo history noted before a compound operation; see `coalesceUndo`.
    struct UndoMark {
        quint64 serial = 0;
    };

    // While one lives, the canvas model's changed signals wait; when the outermost ends, each
    // signal whose field was written is sent once. Batches nest.
    class ChangeBatch {
    public:
        explicit ChangeBatch(CanvasDocument& document);
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch&) = delete;
        ChangeBatch& operator=(const ChangeBatch&) = delete;

    private:
        CanvasDocument& m_document;
    };

    // Milliseconds on a clock that never goes back; tests install their own.
    using Clock = std::function<qint64()>;

    static constexpr int undoLimit = 80;

    explicit CanvasDocument(QObject* parent = nullptr);
    ~CanvasDocument() override;

    // The state beside the canvas comes in four parts, written through the setters below and each
    // announced by its one signal (`toolStyleChanged`, `viewportChanged`, `editingFeedbackChanged`,
    // `jobStatusChanged`); the fields the editor follows one by one keep a signal of their own too.
    const ToolStyle& toolStyle() const { return m_toolStyle; }
    const Viewport& viewport() const { return m_viewport; }
    const EditingFeedback& editingFeedback() const { return m_editingFeedback; }
    const JobStatus& jobStatus() const { return m_jobStatus; }
    void updateJobStatus(const std::function<void(JobStatus&)>& change);

    // Published fields.
    const QList<CanvasElement>& elements() const { return m_elements; }
    bool showsCanvasExpansionSuggestion() const { return m_editingFeedback.showsCanvasExpansionSuggestion; }
    const QSet<QUuid>& selectedIDs() const { return m_selectedIDs; }
    EditorTool tool() const { return m_tool; }
    const CanvasSettings& settings() const { return m_settings; }
    const std::optional<CanvasArrangement>& arrangement() const { return m_arrangement; }
    double zoom() const { return m_viewport.zoom; }
    const QSizeF& panOffset() const { return m_viewport.panOffset; }
    bool isAdjustingCanvasFit() const { return m_viewport.isAdjustingCanvasFit; }
    const QColor& annotationColor() const { return m_toolStyle.annotationColor; }
    double lineWidth() const { return m_toolStyle.lineWidth; }
    ArrowStyle arrowStyle() const { return m_toolStyle.arrowStyle; }
    ArrowHeadStyle arrowHeadStyle() const { return m_toolStyle.arrowHeadStyle; }
    SurfaceMaterial material() const { return m_toolStyle.material; }
    bool arrowReversed() const { return m_toolStyle.arrowReversed; }
    double arrowBend() const { return m_toolStyle.arrowBend; }
    double arrowheadAngle() const { return m_toolStyle.arrowheadAngle; }
    ShapeFill shapeFill() const { return m_toolStyle.shapeFill; }
    double fontSize() const { return m_toolStyle.fontSize; }
    TextFontStyle textStyle() const { return m_toolStyle.textStyle; }
    const TextTraits& textTraits() const { return m_toolStyle.textTraits; }
    int counterStart() const { return m_toolStyle.counterStart; }
    const std::optional<EdgeSnapTarget>& activeSnapTarget() const {
        return m_editingFeedback.activeSnapTarget;
    }
    const std::optional<QUuid>& enteredGroupID() const { return m_editingFeedback.enteredGroupID; }
    const QString& emoji() const { return m_toolStyle.emoji; }
    double emojiSize() const { return m_toolStyle.emojiSize; }
    double counterSize() const { return m_toolStyle.counterSize; }
    bool isCapturing() const { return m_jobStatus.isCapturing(); }
    const std::optional<QUuid>& editingTextID() const { return m_editingFeedback.editingTextID; }
    RedactionMode redactionMode() const { return m_toolStyle.redactionMode; }
    double magnifierZoom() const { return m_toolStyle.magnifierZoom; }
    MagnifierShape magnifierShape() const { return m_toolStyle.magnifierShape; }
    const std::optional<CropSession>& cropSession() const { return m_editingFeedback.cropSession; }
    bool isRecognizingText() const { return m_jobStatus.isRecognizingText(); }
    // Whether the selected element is a picture (hidden and locked ones too) and no text
    // recognition runs: the picture menu's text commands follow it.
    bool canRecognizeSelectedImage() const;
    const std::optional<QString>& backgroundRemovalStatus() const {
        return m_jobStatus.status(ImageJob::backgroundRemoval);
    }
    const std::optional<QString>& upscaleStatus() const { return m_jobStatus.status(ImageJob::upscale); }
    const QList<CanvasGuide>& activeGuides() const { return m_editingFeedback.activeGuides; }
    int fitRequest() const { return m_viewport.fitRequest; }
    const std::optional<QUrl>& fileURL() const { return m_fileURL; }
    // Setters of published fields: not undoable, none records a step. Through setElements,
    // setSettings and setArrangement a caller that records first makes the write undoable.
    void setElements(const QList<CanvasElement>& value);
    void setShowsCanvasExpansionSuggestion(bool value);
    void setSelectedIDs(const QSet<QUuid>& value);
    // Also swaps in the style the new tool last used.
    void setTool(EditorTool value);
    void setSettings(const CanvasSettings& value);
    void setArrangement(const std::optional<CanvasArrangement>& value);
    void setZoom(double value);
    void setPanOffset(const QSizeF& value);
    void setIsAdjustingCanvasFit(bool value);
    void setAnnotationColor(const QColor& value);
    void setLineWidth(double value);
    void setArrowStyle(ArrowStyle value);
    void setArrowHeadStyle(ArrowHeadStyle value);
    // The material of new elements; `setMaterial` also restyles the selection.
    void setMaterialValue(SurfaceMaterial value);
    void setArrowReversed(bool value);
    void setArrowBend(double value);
    void setArrowheadAngle(double value);
    void setShapeFill(ShapeFill value);
    void setFontSize(double value);
    void setTextStyle(TextFontStyle value);
    void setTextTraits(const TextTraits& value);
    void setCounterStart(int value);
    void setActiveSnapTarget(const std::optional<EdgeSnapTarget>& value);
    void setEnteredGroupID(const std::optional<QUuid>& value);
    void setEmoji(const QString& value);
    void setEmojiSize(double value);
    // Also resizes every step marker on the canvas; records none (the caller groups it).
    void setCounterSize(double value);
    void setIsCapturing(bool value);
    void setEditingTextID(const std::optional<QUuid>& value);
    void setRedactionMode(RedactionMode value);
    void setMagnifierZoom(double value);
    void setMagnifierShape(MagnifierShape value);
    void setCropSession(const std::optional<CropSession>& value);
    void setIsRecognizingText(bool value);
    void setActiveGuides(const QList<CanvasGuide>& value);
    void setFitRequest(int value);
    void setFileURL(const std::optional<QUrl>& value);
    // Plain fields, written without a signal or an undo step.
    bool hasAutoArrangedFirstPair() const { return m_hasAutoArrangedFirstPair; }
    void setHasAutoArrangedFirstPair(bool value) { m_hasAutoArrangedFirstPair = value; }
    BackgroundAdjustmentPreview& backgroundAdjustmentPreview() { return m_backgroundAdjustmentPreview; }
    ToolStyleMemory& toolStyleMemory() { return m_toolStyleMemory; }
    const QList<CanvasElement>& clipboard() const { return m_clipboard; }
    void setClipboard(const QList<CanvasElement>& elements) { m_clipboard = elements; }
    const std::optional<QUuid>& backgroundRemovalJobID() const {
        return m_jobStatus.jobID(ImageJob::backgroundRemoval);
    }
    const std::optional<QUuid>& upscaleJobID() const { return m_jobStatus.jobID(ImageJob::upscale); }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // The time on the document's clock: undo merge windows (`UndoMerge`) are measured in it.
    qint64 now() const { return m_clock(); }

    // Lookups.
    std::optional<CanvasElement> element(const QUuid& id) const;
    std::optional<int> indexOfElement(const QUuid& id) const;
    bool containsElement(const QUuid& id) const;
    std::optional<int> selectedIndex() const;
    std::optional<CanvasElement> selectedElement() const;
    QList<CanvasElement> selectedElements() const;
    QList<CanvasElement> selectedImages() const;
    bool hasSelection() const { return !m_selectedIDs.isEmpty(); }
    std::optional<CanvasElement> topElement(QPointF point, double tolerance) const;
    std::optional<CanvasElement> topImage(QPointF point, double tolerance) const;
    std::optional<CanvasElement> topAnnotation(QPointF point, double tolerance) const;
    QList<CanvasElement> groupMembers(const QUuid& groupID) const;
    QSet<QUuid> widenToGroups(const QSet<QUuid>& ids) const;

    // Selection.
    // Not undoable.
    void selectOnly(const std::optional<QUuid>& id);
    // Not undoable; also leaves an entered group when the click lands outside it.
    void select(const std::optional<QUuid>& id, bool extending);
    // Not undoable.
    void selectAll();

    // Whole-document operations.
    // Records "New Canvas".
    void newCanvas();
    // Records "Apply Canvas Defaults".
    void applyCanvasDefaults();
    // Records none (the caller groups it).
    void refitArrangementToCanvas();
    // Re-runs the held arrangement when its pictures are still where it put them; false otherwise.
    // Records none (the caller groups it).
    bool reapplyArrangementIfIntact();
    // Not undoable (the view).
    void requestFit();
    // Records none (the caller groups it).
    void renumberCounters();

    // Editing one element (CanvasDocumentUpdates.cpp). The change runs on the element in place;
    // arrows are refitted, followers and tied ends follow, and a plain move may put the element
    // onto the picture under it. Records none (the caller groups it).
    void updateElement(const QUuid& id, const std::function<void(CanvasElement&)>& change);
    // These per-element writes go through updateElement: each records none (the caller groups it).
    void setElementCropFractions(const QUuid& id, double x, double y, double width, double height);
    void setElementCornerRadius(const QUuid& id, double radius);
    void setElementShadowEnabled(const QUuid& id, bool on);
    void setElementCentredPosition(const QUuid& id, QSizeF canvasSize, double y);
    void placeElementInRect(const QUuid& id, const QRectF& rect);
    void placeElement(const QUuid& id, const QRectF& rect) { placeElementInRect(id, rect); }
    void removeCalloutTail(const QUuid& id);
    // Drags a callout tip to `point`, snapped onto a nearby side, which `activeSnapTarget` names.
    // Records none (the caller groups it).
    void moveCalloutTail(const QUuid& id, QPointF point);
    void setCalloutStyle(const QUuid& id, std::optional<CalloutStyle> style);
    void setElementRoundedTextStyle(const QUuid& id);
    void moveElement(const QUuid& id, QPointF origin, QPointF translation);
    void resizeElementKeepingAnchor(const QUuid& id, QSizeF size, QPointF unit, QPointF canvasPoint);
    void setElementFrameRect(const QUuid& id, const QRectF& rect, QPointF start, QPointF end);
    void setArrowBend(const QUuid& id, double bend);
    void setElementRotationDegrees(const QUuid& id, double degrees);
    void clearTextWrapWidth(const QUuid& id);
    void setFramePreset(const QUuid& id, FramePreset preset);
    void setElementFrameURL(const QUuid& id, const QString& address);
    void setCounterValue(const QUuid& id, int value);
    void toggleElementHidden(const QUuid& id);
    void toggleElementLocked(const QUuid& id);
    void resetElementRotation(const QUuid& id);

    // The selection's style (CanvasDocumentStyle.cpp). Geometric changes skip an element whose host
    // is selected too: the host's update carries it.
    // Every setSelected... write below goes through this: records none (the caller groups it).
    void updateSelectedElements(const std::function<void(CanvasElement&)>& change);
    void setSelectedColor(const QColor& color);
    void setSelectedColorFromPicker(const QColor& color) { setSelectedColor(color); }
    void setSelectedOpacity(double value);
    void setSelectedFontSize(double value);
    void setSelectedTextStyle(TextFontStyle style);
    void setSelectedTextBackdrop(bool on);
    void setSelectedTextWrapping(bool on);
    void setSelectedTextPadding(double value);
    void updateSelectedTextTraits(const std::function<void(TextTraits&)>& change);
    void setSelectedArrowStyle(ArrowStyle style);
    void setSelectedArrowHeadStyle(ArrowHeadStyle style);
    void setSelectedArrowReversed(bool on);
    void setSelectedShapeFill(ShapeFill fill);
    void setSelectedRedactionMode(RedactionMode mode);
    void setSelectedMagnifierShape(MagnifierShape shape);
    void setSelectedEmoji(const QString& emoji);
    void setSelectedWidthKeepingAspect(double width);
    void setSelectedShadowEnabled(bool on);
    void setSelectedShadowOpacity(double value);
    void setSelectedBorderColor(const QString& hex);
    void setSelectedBorderColorValue(const QColor& color);
    // Writes a number field (`&CanvasElement::cornerRadius`, ...) of every selected element.
    void setSelectedValue(double CanvasElement::*field, double value);
    void setSelectedImageStyleValue(double CanvasElement::*field, double value) {
        setSelectedValue(field, value);
    }
    void setSelectedInspectorValue(double CanvasElement::*field, double value) {
        setSelectedValue(field, value);
    }
    void setSelectedValueFromStyleBar(double CanvasElement::*field, double value) {
        setSelectedValue(field, value);
    }
    void setSelectedRotation(double degrees);
    // Turns the selection that can turn by `degrees`; records none (the caller groups it: the
    // editor's keys fold a quick run into one "Rotate" step).
    void rotateSelection(double degrees);
    // Records none (the caller groups it).
    void resetSelectedRotation();
    // Records "Use Liquid Glass" or "Use Solid Material".
    void setMaterial(SurfaceMaterial material);

    // Text notes (CanvasDocumentText.cpp).
    // Records "Add Text".
    QUuid addText(const QString& text, QPointF point, bool beginEditing);
    // Records none (the caller groups it); the note is refitted to the text.
    void setText(const QString& text, const QUuid& id);
    // Records none (the caller groups it), as do the three below.
    void resizeText(const QUuid& id, std::optional<double> wrapWidth, std::optional<double> fontSize,
                    QPointF fixedUnitPoint);
    void resizeTextFromHandle(const QUuid& id, std::optional<double> wrapWidth,
                              std::optional<double> fontSize, ResizeHandleKind handle);
    void refitText(const QUuid& id);
    void refitSelectedText();
    // Records none: a note left empty is removed, folded into the step that added or edited it.
    void endTextEditing(bool deselect);

    // Adding elements (CanvasDocumentAdding.cpp).
    // Records "Add Emoji".
    QUuid addEmoji(const std::optional<QString>& emoji, std::optional<QPointF> point, bool select);
    // Records "Add Step".
    QUuid addStep(QPointF point, bool select);
    int nextStepNumber() const;
    std::optional<CanvasElement> makeDrawnElement(EditorTool tool, QPointF start, QPointF end) const;
    // Records "Add " and the kind's title ("Add Arrow"). A blur is anchored to `hostID`, or without
    // one to the picture it covers most, so that it keeps hiding what it was drawn over.
    std::optional<QUuid> addDrawnElement(EditorTool tool, QPointF start, QPointF end,
                                         const std::optional<QUuid>& hostID = std::nullopt);
    std::optional<CanvasElement> makeHighlightElement(const QList<QPointF>& points) const;
    std::optional<CanvasElement> makeDrawingElement(const QList<QPointF>& points) const;
    // Records "Add Highlight".
    std::optional<QUuid> addHighlight(const QList<QPointF>& points,
                                      const std::optional<QUuid>& hostID = std::nullopt);
    // Records "Add Drawing".
    std::optional<QUuid> addDrawing(const QList<QPointF>& points,
                                    const std::optional<QUuid>& hostID = std::nullopt);

    // Cropping (CanvasDocumentCrop.cpp). The crop command works on the one selected image, or on
    // the canvas's only element when nothing is selected, when it is neither locked nor hidden.
    std::optional<CanvasElement> croppableElement() const;
    bool canCrop() const { return croppableElement().has_value(); }
    // Not undoable (the crop session); also picks the select tool.
    void beginCrop();
    // Ends the session as commitCrop does ("Crop"), or begins one.
    void toggleCrop();
    // Ends the session; records "Crop" when the kept part differs, which stays where it was.
    void commitCrop();
    // Records "Reset Crop": the whole picture again, around the part that showed.
    void resetCrop();
    // Magnifier sources and anchors of the followers of an image whose crop changed.
    // Records none (the caller groups it).
    void refreshAnchoredElements(const CanvasElement& oldHost);

    // Magnifiers (CanvasDocumentMagnifier.cpp). A new magnifier of the picture `hostID` for a drag
    // from `from` to `to`, or none when `hostID` names no picture.
    // Records "Add Magnifier".
    std::optional<QUuid> addMagnifier(const std::optional<QUuid>& hostID, QPointF from, QPointF to);
    // Puts the source at the unit point `unitSource` of the host (the current one when none is
    // given), kept on its picture area; one step when anything changes.
    // Records "Move Magnifier Source" when anything changes.
    void moveMagnifierSource(const QUuid& id, const std::optional<QUuid>& hostID, QPointF unitSource);

    // Followers of a host (CanvasDocumentAnchoring.cpp).
    // Each of these four records none (the caller groups it).
    void anchorElement(const QUuid& id, const QUuid& hostID);
    // Covers each unit rectangle (top-left origin) of the picture `imageID`'s unrotated frame with
    // an opaque black block (the caller maps what it read into the frame, where the picture shows),
    // anchored to the picture so it moves, scales and turns with it, and makes the blocks the
    // selection. Records "Auto-redact"; nothing and no step when that element is
    // gone, is no picture or no rectangle is given.
    void applyAutoRedaction(const QList<QRectF>& rects, const QUuid& imageID);
    // The pictures that a shown redaction above them covers in part. A redaction only draws over
    // the picture: the canvas file and a copied element still hold the pixels under it.
    QSet<QUuid> picturesUnderRedactions() const;
    // The shown redactions above the picture `imageID`, as polygons in the unit space of its
    // unrotated frame; empty when there are none or it is no picture.
    QList<QPolygonF> redactionsOver(const QUuid& imageID) const;
    void refreshAnchor(const QUuid& id);
    // The shown picture whose frame the element's frame covers most (the topmost of equals), or
    // none when it covers no shown picture.
    std::optional<QUuid> pictureCoveredMostBy(const CanvasElement& cover) const;
    void moveAnchoredFollowers(const CanvasElement& before, const CanvasElement& after);
    void rehostAfterMove(const QUuid& id);

    // Ties of line ends and callout tips (CanvasDocumentAttachments.cpp).
    struct SnapCandidate {
        QPointF point;
        std::optional<EdgeSnapTarget> target;
    };
    // The nearest side within the tolerance (default 8 screen points at the current zoom).
    SnapCandidate snapCandidate(QPointF point, const std::optional<QUuid>& excluding = std::nullopt,
                                std::optional<double> tolerance = std::nullopt) const;
    std::optional<PointAttachment> attachmentAt(QPointF point, const QUuid& excluding) const;
    // Each of these three records none (the caller groups it).
    void attachLineEnds(const QUuid& id);
    void updateCalloutAttachment(const QUuid& id);
    void reanchorAttachments(const CanvasElement& before, const CanvasElement& after);
    bool attachmentHolds(const PointAttachment& attachment, QPointF point) const;
    // Records none (the caller groups it).
    void detachMissingHosts();

    // Move snapping (CanvasDocumentSnapping.cpp).
    struct SnappedMove {
        double dx = 0;
        double dy = 0;
        QList<CanvasGuide> guides;
    };
    SnappedMove snapMove(const QSet<QUuid>& moving, const QHash<QUuid, QPointF>& startPositions, double dx,
                         double dy) const;
    static std::optional<std::pair<double, double>>
    nearestAlignment(const QList<double>& moving, const QList<double>& targets, double tolerance);

    // Delete, duplicate and stacking (CanvasDocumentStacking.cpp).
    // Records "Delete".
    void deleteSelection();
    // Records "Duplicate".
    void duplicateSelection(double dx, double dy);
    // Records "Bring Forward" or "Send Backward".
    void moveSelectionOneStep(int step);
    // Records "Bring to Front".
    void bringSelectionToFront();
    // Records "Send to Back".
    void sendSelectionToBack();

    // Nudge, lock and alignment (CanvasDocumentAlignment.cpp).
    enum class Alignment { left, centerX, right, top, centerY, bottom };
    static QString alignmentTitle(Alignment alignment);
    static QString alignmentSymbolName(Alignment alignment);
    // Records "Move", one step for a run of nudges less than 0.7 s apart.
    void nudgeSelection(double dx, double dy);
    // Records none (the caller groups it).
    void offsetSelectedElements(double dx, double dy);
    // Records "Lock" or "Unlock".
    void toggleLockSelection();
    // Records "Align".
    void align(Alignment alignment);
    // Records none (the caller groups it).
    void alignSelectedElements(Alignment alignment, const QRectF& reference);
    QRectF paddedCanvasRect() const;

    // Groups (CanvasDocumentGroups.cpp).
    // Not undoable (editing feedback).
    void enterGroup(const QUuid& groupID);
    bool canGroup() const;
    bool canUngroup() const;
    // Records "Group".
    void groupSelection();
    // Records "Ungroup".
    void ungroupSelection();
    // Not undoable (the selection).
    void selectSameKind();

    // Undo history.
    // Notes the state before an edit as a step named `name`; the redo history goes.
    void recordUndo(const QString& name);
    // Lets an edit fold into the latest step, as QUndoCommand::mergeWith does: it folds when that
    // step came from an edit of the same `key` at most `window` ms before `at` (each fold moves the
    // time on) and nothing was recorded, undone or redone since.
    struct UndoMerge {
        QString key;
        qint64 at = 0;
        qint64 window = 0;
    };
    // Records `name` unless the edit folds into the latest step; true when it recorded.
    bool recordUndo(const QString& name, const UndoMerge& merge);
    // Runs `change` and records `name` with the state from before it, only when the change left the
    // canvas model different: a style edit that writes only the new-element style, or a value already
    // in effect, leaves the history (and the redo history) as it was. True when it recorded.
    bool recordUndoIfChanged(const QString& name, const std::function<void()>& change);
    UndoMark undoMark() const;
    // Folds every step recorded since `mark` into one step with the given name. Steps are found by
    // their serial, so the fold stays right after the history cap dropped old steps.
    void coalesceUndo(UndoMark mark, const QString& name);
    // Restores the last step; undo and redo emit the changed signals of what they restore.
    void undo();
    void redo();
    // Not undoable.
    void clearHistory();
    bool canUndo() const { return !m_undoStack.isEmpty(); }
    bool canRedo() const { return !m_redoStack.isEmpty(); }
    QString undoMenuTitle() const;
    QString redoTitle() const;
    const QList<Snapshot>& undoStack() const { return m_undoStack; }
    const QList<Snapshot>& redoStack() const { return m_redoStack; }

    // Canvas size and view, fit and trim, rebalance, capture placement, multi-image layouts, the
    // canvas file and the clipboard: CanvasDocumentCanvasSize.cpp, CanvasDocumentFit.cpp,
    // CanvasDocumentRebalance.cpp, CanvasDocumentLayout.cpp, CanvasDocumentFile.cpp,
    // CanvasDocumentClipboard.cpp.
    struct EdgeExtension {
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
    };
    // Records none (the caller groups it); also asks for a fit.
    void setCanvasSize(double width, double height);
    // A size typed by the user: records "Resize Canvas" when the size changes, so that its undo
    // takes back the size alone.
    void resizeCanvas(double width, double height);
    QPointF canvasPoint(QPointF viewPoint, QSizeF viewSize) const;
    // Not undoable (the view).
    void zoomAround(double zoom, QPointF viewPoint, QSizeF viewSize);
    // Not undoable (the view).
    void clampPan(QSizeF viewSize);
    std::optional<QRectF> contentBounds() const;
    bool contentOverflowsCanvas() const;
    // Records "Expand Canvas" when content sticks out.
    void expandCanvas();
    // Records none (the caller groups it).
    void growCanvasToContent();
    // Records none (the caller groups it).
    void growCanvas(const EdgeExtension& edges);
    // How far the canvas has grown past each side since the last drag began (never undone).
    const EdgeExtension& canvasExtension() const { return m_canvasExtension; }
    // Every drag starts the count afresh.
    void resetCanvasExtension() { m_canvasExtension = {}; }
    // Records "Trim Canvas" when `recordsUndo`, else none (the caller groups it).
    void trimCanvas(bool recordsUndo, bool requestsFit);
    // Records "Lock Aspect Ratio" when the lock changes.
    void setAspectLock(std::optional<double> ratio);
    // Records "Lock Aspect Ratio" when the lock changes.
    void lockAspectRatioToPreset(const std::optional<CanvasPreset>& preset);
    // Once per canvas, when it holds exactly two pictures: tidies them up in a canvas grown to
    // hold both at the size a picture enters at, then trims. Records none (the caller groups it).
    bool autoArrangeFirstPair();
    // Records "Rebalance" when anything changes.
    void rebalance(bool trims);
    // Records none (the caller groups it).
    bool rebalanceImage(const QUuid& id);
    QList<CanvasElement> rebalanceTargets() const;
    // Records none (the caller groups it).
    bool fitContentToPadding();
    // Records "Arrange".
    void arrange(ImageLayout layout, bool labels, bool trims);
    // Records none (the caller groups it).
    void applyArrangement(CanvasArrangement arrangement);
    // Records none (the caller groups it).
    QList<QUuid> addBeforeAfterDressing(const QList<QRectF>& frames, bool labels);
    // Records "Tidy Up" when `recordsUndo`, else none (the caller groups it).
    void tidyUp(bool trimsCanvas, bool recordsUndo);
    // Records "Spacing" when an arrangement is held; without one the gap changes with no step.
    void setSpacing(double gap);
    // Records none (the caller groups it).
    void setGap(double gap);
    // Records none (the caller groups it).
    void setPadding(double padding);
    // Records "Fit to Padding" when anything moves.
    void fitToPadding();
    bool matchesArrangement(const CanvasArrangement& arrangement) const;
    bool isArrangementIntact() const;
    bool hasArrangement() const;
    bool hasLayoutArrangement() const;
    // Adding pictures (CanvasDocumentPlacement.cpp).
    QPointF canvasCenter() const;
    // Records "Add Image". A picture that would take the canvas's pictures past what a canvas file
    // holds together is not added: returns a null identifier and tells `picturesRefusedForRoom`.
    // The room (see PictureRoom) counts the pixels, where the same picture again takes none (its
    // pixels are shared), and the bytes the file stores, where every element's picture counts, as
    // the writer writes it; so whatever the canvas takes can be saved and opened again.
    QUuid addImage(const QImage& picture, std::optional<QPointF> point = std::nullopt);
    // What the person is told when pictures did not fit (see addImage).
    static QString noRoomForPicturesText();
    // Whether `picture`, stored in `storedBytes` of file text, can become the background picture
    // with the canvas's pictures beside it (see addImage); tells `picturesRefusedForRoom` when not.
    bool hasRoomForBackgroundPicture(const QImage& picture, qint64 storedBytes = 0);
    // What the pictures of a canvas may take together: their pixels, each shared picture once, and
    // their text in the canvas file, each element's own. The rest of the file limit is kept for the
    // records around them.
    struct PictureRoom {
        std::int64_t pixels = InputLimits::maxDecodedPixelsTogether;
        std::int64_t storedBytes = InputLimits::maxStoredPictureBytes;
    };
    // Smaller rooms let tests fill a canvas quickly.
    void setPictureRoom(PictureRoom room);
    // Records "Add Image"; the fit is part of that step.
    QUuid addImageAndFit(const QImage& picture);
    // Adds each file that reads as a picture, in order; records "Add Image" for each; returns how many.
    int importImageFiles(const QStringList& paths);
    // Records "Add Image"; fit, rebalance and first-pair layout are part of that step.
    QUuid placeCapture(const QImage& picture);
    // Not undoable: replaces the canvas and clears the history.
    void applyFile(const CanvasFile& file);
    CanvasFile canvasFile() const;
    // Changes nothing on the canvas. Tells `copiedPicturesUnderRedactions` when a copied picture
    // holds pixels that a redaction hides on the canvas.
    void copySelection();
    // Records "Paste", or "Add Image" or "Add Text" for a picture or text of another program.
    void paste();
    // The same with the clipboard's content read beforehand (see PasteContent).
    void paste(PasteContent content);
    // Appends copies of `elements` 26 points right of and below them, selected; records "Paste".
    // Adds nothing, and tells `picturesRefusedForRoom`, when their pictures do not fit beside the
    // canvas's own (see addImage).
    void pasteElements(const QList<CanvasElement>& elements);
    // The canvas drawn at `scale` (none: the export scale preference, 1...4); null when the scale is
    // not positive, the picture would exceed the render limits (`renderLimitError` says why) or no
    // canvas renderer is installed.
    QImage renderImage(std::optional<double> scale = std::nullopt);
    // The scale renderImage draws at when given none: the export scale preference, 1...4.
    static double exportScale();
    // What renderImage draws, from a copy of a document's elements and settings: a value that can
    // be drawn on another thread while the document changes on the GUI thread.
    static QImage renderScene(const QList<CanvasElement>& elements, const CanvasSettings& settings,
                              double scale);
    // The canvas drawn at the export scale onto the clipboard; tells `canvasCopied`, or
    // `canvasCopyFailed` with the reason when nothing could be drawn. Changes nothing on the canvas.
    void copyCanvasImage();
    static std::optional<QString> renderLimitError(QSizeF canvas, double scale);
    // The drawing of a whole canvas belongs to the rendering library, which installs it at start-up;
    // until then nothing is drawn (pictures copied for other programs included).
    using CanvasRenderer =
        std::function<QImage(const QList<CanvasElement>&, const CanvasSettings&, double scale)>;
    static void setCanvasRenderer(CanvasRenderer renderer);

Q_SIGNALS:
    void toolStyleChanged();
    void viewportChanged();
    void editingFeedbackChanged();
    void jobStatusChanged();
    void elementsChanged();
    void selectedIDsChanged();
    void toolChanged();
    void settingsChanged();
    void arrangementChanged();
    void zoomChanged();
    void panOffsetChanged();
    void isAdjustingCanvasFitChanged();
    void lineWidthChanged();
    void activeSnapTargetChanged();
    void counterSizeChanged();
    void editingTextIDChanged();
    void cropSessionChanged();
    void activeGuidesChanged();
    void fitRequestChanged();
    void fileURLChanged();
    void copiedPicturesUnderRedactions();
    // Pictures were not added: the canvas could no longer be saved with them.
    void picturesRefusedForRoom();
    // Copy Canvas put the drawn canvas on the clipboard.
    void canvasCopied();
    // Copy Canvas could not draw the canvas and copied nothing; `reason` is for the user.
    void canvasCopyFailed(const QString& reason);

private:
    enum ModelChange : unsigned {
        elementsChange = 1,
        selectionChange = 2,
        settingsChange = 4,
        arrangementChange = 8,
    };
    // Sends the field's signal now, or at the end of the running batch.
    void announce(ModelChange change);
    void sendHeldChanges();
    // Whether the canvas can take the pictures of `arriving` (shared pictures), with `background`
    // (stored in `backgroundStoredBytes`) in place of its background picture when given, and still
    // be saved; tells `picturesRefusedForRoom` when not.
    bool hasRoomForPictures(const QList<CanvasElementKind>& arriving, const QImage* background = nullptr,
                            qint64 backgroundStoredBytes = 0);
    // Appends the copies, selected, as one step "Paste" (see pasteElements).
    void placePastedCopies(PastedCopies pasted);

    // The model as a step named `name` holds it, without its elements.
    Snapshot stepWithoutElements(const QString& name);
    // The model as a step named `name` holds it, sharing the elements of `neighbour` that are the same.
    Snapshot currentSnapshot(const QString& name, const StepElements& neighbour);
    const StepElements& latestUndoElements() const;
    void restore(const Snapshot& snapshot);
    void stepHistory(QList<Snapshot>& source, QList<Snapshot>& destination);
    std::optional<CanvasElement> topMatching(QPointF point, double tolerance,
                                             const std::function<bool(const CanvasElement&)>& filter) const;
    void writeElement(int index, const CanvasElement& element);
    // The selected ids in loop order, without followers whose selected host `changes` will carry.
    QList<QUuid> selectionLoopIDs(const std::function<bool(const CanvasElement&)>& changes) const;
    void updateSelectedGeometry(const std::function<bool(const CanvasElement&)>& changes,
                                const std::function<void(CanvasElement&)>& change);
    // Records the step, puts the element on top, anchors it to the host when one is given and,
    // when asked, makes it the whole selection.
    QUuid addBuiltElement(const CanvasElement& element, const QString& undoName,
                          const std::optional<QUuid>& hostID, bool select = true);

    QList<CanvasElement> m_elements;
    PictureRoom m_pictureRoom;
    QSet<QUuid> m_selectedIDs;
    EditorTool m_tool = EditorTool::select;
    CanvasSettings m_settings;
    std::optional<CanvasArrangement> m_arrangement;
    std::optional<QUrl> m_fileURL;
    bool m_hasAutoArrangedFirstPair = false;
    // Writes one new-element style field and announces the tool style.
    template <typename Field> void writeToolStyle(Field ToolStyle::*field, const Field& value) {
        m_toolStyle.*field = value;
        Q_EMIT toolStyleChanged();
    }
    ToolStyle m_toolStyle;
    Viewport m_viewport;
    EditingFeedback m_editingFeedback;
    EdgeExtension m_canvasExtension;
    JobStatus m_jobStatus;
    BackgroundAdjustmentPreview m_backgroundAdjustmentPreview;
    ToolStyleMemory m_toolStyleMemory;
    QList<Snapshot> m_undoStack;
    QList<Snapshot> m_redoStack;
    quint64 m_nextSerial = 1;
    QList<CanvasElement> m_clipboard;
    // The latest step when a mergeable edit made it, and when that edit last folded into it.
    struct MergeableStep {
        QString key;
        quint64 serial = 0;
        qint64 at = 0;
    };
    std::optional<MergeableStep> m_mergeable;
    Clock m_clock;
    int m_batchDepth = 0;
    unsigned m_heldChanges = 0;
};

template <> struct EnumTexts<CanvasDocument::Alignment> {
    static constexpr std::array<const char*, 6> raw{"left", "centerX", "right", "top", "centerY", "bottom"};
};
