#pragma once

#include "Document/Document/BackgroundAdjustmentPreview.h"
#include "Document/Document/CanvasSettings.h"
#include "Document/Document/EditingFeedback.h"
#include "Document/Document/EditorTool.h"
#include "Document/Document/JobStatus.h"
#include "Document/Document/ToolStyle.h"
#include "Document/Document/ToolStyleMemory.h"
#include "Document/Document/Viewport.h"
#include "Document/Element/CanvasElement.h"
#include "Document/Layout/CanvasArrangement.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <optional>

struct CanvasFile;

// The one open canvas: its elements in stacking order (first at the bottom), its settings, the
// selection, the current tool and the style new elements take, the view, the state of running jobs
// and the named undo history. Every editing operation of the program goes through it, on the main
// thread. Each published field has a changed signal, sent on every write (equal values too).
class CanvasDocument : public QObject {
    Q_OBJECT

public:
    // One undo step: the state that undo brings back.
    struct Snapshot {
        QList<CanvasElement> elements;
        QSet<QUuid> selection;
        CanvasSettings settings;
        std::optional<CanvasArrangement> arrangement;
        bool hasAutoArrangedFirstPair = false;
        QString name;
        quint64 serial = 0;
    };

    // A place in the undo history noted before a compound operation; see `coalesceUndo`.
    struct UndoMark {
        quint64 serial = 0;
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
    const std::optional<QString>& backgroundRemovalStatus() const {
        return m_jobStatus.status(ImageJob::backgroundRemoval);
    }
    const std::optional<QString>& upscaleStatus() const { return m_jobStatus.status(ImageJob::upscale); }
    const QList<CanvasGuide>& activeGuides() const { return m_editingFeedback.activeGuides; }
    int fitRequest() const { return m_viewport.fitRequest; }
    const std::optional<QUrl>& fileURL() const { return m_fileURL; }
    void setElements(const QList<CanvasElement>& value);
    void setShowsCanvasExpansionSuggestion(bool value);
    void setSelectedIDs(const QSet<QUuid>& value);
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
    // Plain fields.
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
    void selectOnly(const std::optional<QUuid>& id);
    void select(const std::optional<QUuid>& id, bool extending);
    void selectAll();

    // Whole-document operations.
    void newCanvas();
    void applyCanvasDefaults();
    void refitArrangementToCanvas();
    // Re-runs the held arrangement when its pictures are still where it put them; false otherwise.
    bool reapplyArrangementIfIntact();
    void requestFit();
    void renumberCounters();

    // Editing one element (CanvasDocumentUpdates.cpp). The change runs on the element in place;
    // arrows are refitted, followers and tied ends follow, and a plain move may put the element
    // onto the picture under it. No undo step: the caller records one first.
    void updateElement(const QUuid& id, const std::function<void(CanvasElement&)>& change);
    void setElementCropFractions(const QUuid& id, double x, double y, double width, double height);
    void setElementFrame(const QUuid& id, FramePreset preset, const std::optional<QString>& address);
    void setElementCornerRadius(const QUuid& id, double radius);
    void setElementShadowEnabled(const QUuid& id, bool on);
    void setElementCentredPosition(const QUuid& id, QSizeF canvasSize, double y);
    void placeElementInRect(const QUuid& id, const QRectF& rect);
    void placeElement(const QUuid& id, const QRectF& rect) { placeElementInRect(id, rect); }
    void removeCalloutTail(const QUuid& id);
    // Drags a callout tip to `point`, snapped onto a nearby side, which `activeSnapTarget` names.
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
    // Keyboard and trackpad rotation: one "Rotate" step per quick run.
    void rotateSelection(double degrees);
    void resetSelectedRotation();
    void setMaterial(SurfaceMaterial material);

    // Text notes (CanvasDocumentText.cpp).
    QUuid addText(const QString& text, QPointF point, bool beginEditing);
    void setText(const QString& text, const QUuid& id);
    void resizeText(const QUuid& id, std::optional<double> wrapWidth, std::optional<double> fontSize,
                    QPointF fixedUnitPoint);
    void resizeTextFromHandle(const QUuid& id, std::optional<double> wrapWidth,
                              std::optional<double> fontSize, ResizeHandleKind handle);
    void refitText(const QUuid& id);
    void refitSelectedText();
    void endTextEditing(bool deselect);

    // Adding elements (CanvasDocumentAdding.cpp).
    QUuid addEmoji(const std::optional<QString>& emoji, std::optional<QPointF> point, bool select);
    QUuid addStep(QPointF point, bool select);
    int nextStepNumber() const;
    std::optional<CanvasElement> makeDrawnElement(EditorTool tool, QPointF start, QPointF end) const;
    std::optional<QUuid> addDrawnElement(EditorTool tool, QPointF start, QPointF end,
                                         const std::optional<QUuid>& hostID = std::nullopt);
    std::optional<CanvasElement> makeHighlightElement(const QList<QPointF>& points) const;
    std::optional<CanvasElement> makeDrawingElement(const QList<QPointF>& points) const;
    std::optional<QUuid> addHighlight(const QList<QPointF>& points,
                                      const std::optional<QUuid>& hostID = std::nullopt);
    std::optional<QUuid> addDrawing(const QList<QPointF>& points,
                                    const std::optional<QUuid>& hostID = std::nullopt);

    // Cropping (CanvasDocumentCrop.cpp). The crop command works on the one selected image, or on
    // the canvas's only element when nothing is selected, when it is neither locked nor hidden.
    std::optional<CanvasElement> croppableElement() const;
    bool canCrop() const { return croppableElement().has_value(); }
    void beginCrop();
    void toggleCrop();
    // Ends the session and applies it as one "Crop" step; the kept part stays where it was.
    void commitCrop();
    // "Reset Crop": the whole picture again, around the part that showed.
    void resetCrop();
    // Magnifier sources and anchors of the followers of an image whose crop changed.
    void refreshAnchoredElements(const CanvasElement& oldHost);

    // Magnifiers (CanvasDocumentMagnifier.cpp). A new magnifier of the picture `hostID` for a drag
    // from `from` to `to`, or none when `hostID` names no picture.
    std::optional<QUuid> addMagnifier(const std::optional<QUuid>& hostID, QPointF from, QPointF to);
    // Puts the source at the unit point `unitSource` of the host (the current one when none is
    // given), kept on its picture area; one step when anything changes.
    void moveMagnifierSource(const QUuid& id, const std::optional<QUuid>& hostID, QPointF unitSource);

    // Followers of a host (CanvasDocumentAnchoring.cpp).
    void anchorElement(const QUuid& id, const QUuid& hostID);
    void refreshAnchor(const QUuid& id);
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
    void attachLineEnds(const QUuid& id);
    void updateCalloutAttachment(const QUuid& id);
    void reanchorAttachments(const CanvasElement& before, const CanvasElement& after);
    bool attachmentHolds(const PointAttachment& attachment, QPointF point) const;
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
    void deleteSelection();
    void duplicateSelection(double dx, double dy);
    void moveSelectionOneStep(int step);
    void bringSelectionToFront();
    void sendSelectionToBack();

    // Nudge, lock and alignment (CanvasDocumentAlignment.cpp).
    enum class Alignment { left, centerX, right, top, centerY, bottom };
    static QString alignmentTitle(Alignment alignment);
    static QString alignmentSymbolName(Alignment alignment);
    void nudgeSelection(double dx, double dy);
    void offsetSelectedElements(double dx, double dy);
    void toggleLockSelection();
    void align(Alignment alignment);
    void alignSelectedElements(Alignment alignment, const QRectF& reference);
    QRectF paddedCanvasRect() const;

    // Groups (CanvasDocumentGroups.cpp).
    void enterGroup(const QUuid& groupID);
    bool canGroup() const;
    bool canUngroup() const;
    void groupSelection();
    void ungroupSelection();
    void selectSameKind();

    // Undo history.
    void recordUndo(const QString& name);
    UndoMark undoMark() const;
    // Folds every step recorded since `mark` into one step with the given name. Steps are found by
    // their serial, so the fold stays right after the history cap dropped old steps.
    void coalesceUndo(UndoMark mark, const QString& name);
    void undo();
    void redo();
    void clearHistory();
    bool canUndo() const { return !m_undoStack.isEmpty(); }
    bool canRedo() const { return !m_redoStack.isEmpty(); }
    QString undoMenuTitle() const;
    QString redoTitle() const;
    const QList<Snapshot>& undoStack() const { return m_undoStack; }
    const QList<Snapshot>& redoStack() const { return m_redoStack; }
    std::optional<qint64> lastNudgeAt() const { return m_lastNudgeAt; }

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
    void setCanvasSize(double width, double height);
    QPointF canvasPoint(QPointF viewPoint, QSizeF viewSize) const;
    void zoomAround(double zoom, QPointF viewPoint, QSizeF viewSize);
    void clampPan(QSizeF viewSize);
    std::optional<QRectF> contentBounds() const;
    bool contentOverflowsCanvas() const;
    void expandCanvas();
    void growCanvasToContent();
    void growCanvas(const EdgeExtension& edges);
    void trimCanvas(bool recordsUndo, bool requestsFit);
    void setAspectLock(std::optional<double> ratio);
    void lockAspectRatioToPreset(const std::optional<CanvasPreset>& preset);
    bool autoArrangeFirstPair();
    void rebalance(bool trims);
    bool rebalanceImage(const QUuid& id);
    QList<CanvasElement> rebalanceTargets() const;
    bool fitContentToPadding();
    void arrange(ImageLayout layout, bool labels, bool trims);
    void applyArrangement(CanvasArrangement arrangement);
    QList<QUuid> addBeforeAfterDressing(const QList<QRectF>& frames, bool labels);
    void tidyUp(bool trimsCanvas, bool recordsUndo);
    void setSpacing(double gap);
    void setGap(double gap);
    void setPadding(double padding);
    void fitToPadding();
    bool matchesArrangement(const CanvasArrangement& arrangement) const;
    bool isArrangementIntact() const;
    bool hasArrangement() const;
    bool hasLayoutArrangement() const;
    // Adding pictures (CanvasDocumentPlacement.cpp).
    QPointF canvasCenter() const;
    QUuid addImage(const QImage& picture, std::optional<QPointF> point = std::nullopt);
    QUuid addImageAndFit(const QImage& picture);
    // Adds each file that reads as a picture, in order, one "Add Image" step each; returns how many.
    int importImageFiles(const QStringList& paths);
    QUuid placeCapture(const QImage& picture);
    void applyFile(const CanvasFile& file);
    CanvasFile canvasFile() const;
    void copySelection();
    void paste();
    // Appends copies of `elements` 26 points right of and below them, selected, as one "Paste" step.
    void pasteElements(const QList<CanvasElement>& elements);
    // The canvas drawn at `scale` (none: the export scale preference, 1...4); null when the scale is
    // not positive or the picture would exceed the render limits (`renderLimitError` says why).
    QImage renderImage(std::optional<double> scale = std::nullopt);
    void copyCanvasImage();
    static std::optional<QString> renderLimitError(QSizeF canvas, double scale);
    // The drawing of a whole canvas belongs to the rendering library, which installs it at start-up;
    // until then a stand-in draws the background colour and the pictures.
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

private:
    Snapshot currentSnapshot(const QString& name);
    void restore(const Snapshot& snapshot);
    void stepHistory(QList<Snapshot>& source, QList<Snapshot>& destination);
    std::optional<CanvasElement> topMatching(QPointF point, double tolerance,
                                             const std::function<bool(const CanvasElement&)>& filter) const;
    qint64 now() const { return m_clock(); }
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
    QSet<QUuid> m_selectedIDs;
    EditorTool m_tool = EditorTool::select;
    CanvasSettings m_settings;
    std::optional<CanvasArrangement> m_arrangement;
    std::optional<QUrl> m_fileURL;
    bool m_hasAutoArrangedFirstPair = false;
    ToolStyle m_toolStyle;
    Viewport m_viewport;
    EditingFeedback m_editingFeedback;
    JobStatus m_jobStatus;
    BackgroundAdjustmentPreview m_backgroundAdjustmentPreview;
    ToolStyleMemory m_toolStyleMemory;
    QList<Snapshot> m_undoStack;
    QList<Snapshot> m_redoStack;
    quint64 m_nextSerial = 1;
    QList<CanvasElement> m_clipboard;
    std::optional<qint64> m_lastNudgeAt;
    Clock m_clock;
};

template <> struct EnumTexts<CanvasDocument::Alignment> {
    static constexpr std::array<const char*, 6> raw{"left", "centerX", "right", "top", "centerY", "bottom"};
};
