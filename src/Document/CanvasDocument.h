/*
 * Holds the editable state of a canvas and sets the ways it may change. Published fields are read
 * through const accessors and written through setters; their signals carry no value, so a listener
 * reads the new one back from the accessor. History works with whole states: a Snapshot carries
 * elements, selection, settings and arrangement, and undo and redo work on two stacks of them.
 * Zoom, tool, styles and job states have no place in a Snapshot, so undo cannot bring back their
 * earlier values. A step holds the state to return to, so recordUndo has to run before the change
 * it names.
 */
#pragma once

#include "Document/BackgroundAdjustmentPreview.h"
#include "Document/CanvasArrangement.h"
#include "Document/CanvasElement.h"
#include "Document/CanvasSettings.h"
#include "Document/DocumentRecords.h"
#include "Document/EditorTool.h"
#include "Document/ToolStyleMemory.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <optional>

// The one open canvas: its elements in stacking order (first at the bottom), its settings, the
// selection, the current tool and the style new elements take, the view, the state of running jobs
// and the named undo history. Every editing operation of the program goes through it, on the main
// thread. Each published field has a changed signal, sent on every write (equal values too).
class CanvasDocument : public QObject {
    Q_OBJECT

public:
    // One undo step: the state that undo brings back.
    struct Snapshot {
        // The full list, not a difference. Qt containers share their data until one side is
        // written, so taking a snapshot is cheap, and the cost comes with the next edit.
        QList<CanvasElement> elements;
        QSet<QUuid> selection;
        CanvasSettings settings;
        // Stored with the elements because it records the boxes where it put them (`applied`);
        // paired with other positions it would no longer count as intact.
        std::optional<CanvasArrangement> arrangement;
        bool hasAutoArrangedFirstPair = false;
        QString name;
        // Names the step independently of its place in the stack. When the cap drops the oldest
        // step, the one at index 79 moves to 78, but its serial stays the same.
        quint64 serial = 0;
    };

    // A place in the undo history noted before a compound operation; see `coalesceUndo`.
    struct UndoMark {
        // The default 0 is below the first value of m_nextSerial, which is 1.
        quint64 serial = 0;
    };

    // Milliseconds on a clock that never goes back; tests install their own.
    using Clock = std::function<qint64()>;

    // Counted in steps, not bytes. Each step can keep an older element list alive, so a higher
    // limit may hold much more memory.
    static constexpr int undoLimit = 80;

    // With a parent, the parent deletes the document. runRender makes one on the stack without a
    // parent, and it ends with the command.
    explicit CanvasDocument(QObject* parent = nullptr);
    ~CanvasDocument() override;

    // Published fields.
    const QList<CanvasElement>& elements() const { return m_elements; }
    bool showsCanvasExpansionSuggestion() const { return m_showsCanvasExpansionSuggestion; }
    // A reference to the live set, not a copy: a loop that changes the selection while walking
    // through it needs its own copy first.
    const QSet<QUuid>& selectedIDs() const { return m_selectedIDs; }
    EditorTool tool() const { return m_tool; }
    const CanvasSettings& settings() const { return m_settings; }
    const std::optional<CanvasArrangement>& arrangement() const { return m_arrangement; }
    double zoom() const { return m_zoom; }
    const QSizeF& panOffset() const { return m_panOffset; }
    bool isAdjustingCanvasFit() const { return m_isAdjustingCanvasFit; }
    const QColor& annotationColor() const { return m_annotationColor; }
    double lineWidth() const { return m_lineWidth; }
    ArrowStyle arrowStyle() const { return m_arrowStyle; }
    ArrowHeadStyle arrowHeadStyle() const { return m_arrowHeadStyle; }
    SurfaceMaterial material() const { return m_material; }
    bool arrowReversed() const { return m_arrowReversed; }
    double arrowBend() const { return m_arrowBend; }
    double arrowheadAngle() const { return m_arrowheadAngle; }
    ShapeFill shapeFill() const { return m_shapeFill; }
    double fontSize() const { return m_fontSize; }
    TextFontStyle textStyle() const { return m_textStyle; }
    const TextTraits& textTraits() const { return m_textTraits; }
    int counterStart() const { return m_counterStart; }
    const std::optional<EdgeSnapTarget>& activeSnapTarget() const { return m_activeSnapTarget; }
    const std::optional<QUuid>& enteredGroupID() const { return m_enteredGroupID; }
    const QString& emoji() const { return m_emoji; }
    double emojiSize() const { return m_emojiSize; }
    double counterSize() const { return m_counterSize; }
    bool isCapturing() const { return m_isCapturing; }
    const std::optional<QUuid>& editingTextID() const { return m_editingTextID; }
    RedactionMode redactionMode() const { return m_redactionMode; }
    double magnifierZoom() const { return m_magnifierZoom; }
    MagnifierShape magnifierShape() const { return m_magnifierShape; }
    const std::optional<CropSession>& cropSession() const { return m_cropSession; }
    bool isRecognizingText() const { return m_isRecognizingText; }
    const std::optional<QString>& backgroundRemovalStatus() const { return m_backgroundRemovalStatus; }
    const std::optional<QString>& upscaleStatus() const { return m_upscaleStatus; }
    const QList<CanvasGuide>& activeGuides() const { return m_activeGuides; }
    int fitRequest() const { return m_fitRequest; }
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
    void setMaterial(SurfaceMaterial value);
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
    void setBackgroundRemovalStatus(const std::optional<QString>& value);
    void setUpscaleStatus(const std::optional<QString>& value);
    void setActiveGuides(const QList<CanvasGuide>& value);
    void setFitRequest(int value);
    void setFileURL(const std::optional<QUrl>& value);
    // Plain fields.
    bool hasAutoArrangedFirstPair() const { return m_hasAutoArrangedFirstPair; }
    // Sends no signal, unlike the setters above, although the value is part of a Snapshot.
    void setHasAutoArrangedFirstPair(bool value) { m_hasAutoArrangedFirstPair = value; }
    // Hands out the document's own object for changing in place. No signal of the document tells
    // of such a change, and the reference is good only as long as the document lives.
    BackgroundAdjustmentPreview& backgroundAdjustmentPreview() { return m_backgroundAdjustmentPreview; }
    ToolStyleMemory& toolStyleMemory() { return m_toolStyleMemory; }
    const QList<CanvasElement>& clipboard() const { return m_clipboard; }
    // Replaces the document's own list of copied elements without a signal. It is not part of a
    // Snapshot, so undo cannot bring back an earlier clipboard.
    void setClipboard(const QList<CanvasElement>& elements) { m_clipboard = elements; }
    // Public data written directly, so nobody is told of a change; the status text for the same
    // job is the published field with a signal.
    std::optional<QUuid> backgroundRemovalJobID;
    std::optional<QUuid> upscaleJobID;
    // The function must be callable: now() calls it unchecked, and an empty std::function throws
    // std::bad_function_call.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Lookups.
    std::optional<CanvasElement> element(const QUuid& id) const;
    // The index holds only until the list is reordered or an element is added or removed. Keep the
    // id for anything longer and look the index up again.
    std::optional<int> indexOfElement(const QUuid& id) const;
    bool containsElement(const QUuid& id) const;
    std::optional<int> selectedIndex() const;
    // Returned by value, like the other element lookups: changing the result leaves the canvas as
    // it is until the element is written back, for example with setElements.
    std::optional<CanvasElement> selectedElement() const;
    QList<CanvasElement> selectedElements() const;
    QList<CanvasElement> selectedImages() const;
    bool hasSelection() const { return !m_selectedIDs.isEmpty(); }
    std::optional<CanvasElement> topElement(QPointF point, double tolerance) const;
    std::optional<CanvasElement> topImage(QPointF point, double tolerance) const;
    std::optional<CanvasElement> topAnnotation(QPointF point, double tolerance) const;
    QList<CanvasElement> groupMembers(const QUuid& groupID) const;
    // Gives a new set and changes neither its argument nor the selection; the caller has to pass
    // the result to setSelectedIDs for it to take effect.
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

    // Undo history.
    void recordUndo(const QString& name);
    // Take the mark before the first recordUndo of a compound operation. Mark, two recorded steps
    // and then coalesceUndo leave one step, so a single undo takes back both changes.
    UndoMark undoMark() const;
    // Folds every step recorded since `mark` into one step with the given name. Steps are found by
    // their serial, so the fold stays right after the history cap dropped old steps.
    void coalesceUndo(UndoMark mark, const QString& name);
    void undo();
    void redo();
    void clearHistory();
    // No signal announces a change of either stack, so a menu has to ask again when it is shown or
    // when another signal arrives.
    bool canUndo() const { return !m_undoStack.isEmpty(); }
    bool canRedo() const { return !m_redoStack.isEmpty(); }
    QString undoMenuTitle() const;
    QString redoTitle() const;
    const QList<Snapshot>& undoStack() const { return m_undoStack; }
    const QList<Snapshot>& redoStack() const { return m_redoStack; }
    // Measured on the installed clock, so it can be compared only with other readings of that
    // clock, not with the time of day. Empty when no nudge is noted.
    std::optional<qint64> lastNudgeAt() const { return m_lastNudgeAt; }

Q_SIGNALS:
    // As equal values are announced too, a slot that writes its own field back would call itself
    // without end unless it compares first.
    void elementsChanged();
    void showsCanvasExpansionSuggestionChanged();
    void selectedIDsChanged();
    void toolChanged();
    void settingsChanged();
    void arrangementChanged();
    void zoomChanged();
    void panOffsetChanged();
    void isAdjustingCanvasFitChanged();
    void annotationColorChanged();
    void lineWidthChanged();
    void arrowStyleChanged();
    void arrowHeadStyleChanged();
    void materialChanged();
    void arrowReversedChanged();
    void arrowBendChanged();
    void arrowheadAngleChanged();
    void shapeFillChanged();
    void fontSizeChanged();
    void textStyleChanged();
    void textTraitsChanged();
    void counterStartChanged();
    void activeSnapTargetChanged();
    void enteredGroupIDChanged();
    void emojiChanged();
    void emojiSizeChanged();
    void counterSizeChanged();
    void isCapturingChanged();
    void editingTextIDChanged();
    void redactionModeChanged();
    void magnifierZoomChanged();
    void magnifierShapeChanged();
    void cropSessionChanged();
    void isRecognizingTextChanged();
    void backgroundRemovalStatusChanged();
    void upscaleStatusChanged();
    void activeGuidesChanged();
    void fitRequestChanged();
    void fileURLChanged();

private:
    Snapshot currentSnapshot(const QString& name);
    void restore(const Snapshot& snapshot);
    // Serves both directions: undo and redo differ only in which stack is the source and which the
    // destination.
    void stepHistory(QList<Snapshot>& source, QList<Snapshot>& destination);
    // The common search behind the top lookups, which differ in their filter. The first element
    // lies at the bottom, so of two matches at indexes 0 and 3 the one at 3 is on top.
    std::optional<CanvasElement> topMatching(QPointF point, double tolerance,
                                             const std::function<bool(const CanvasElement&)>& filter) const;
    // Time is read through here and not from the system directly, so that tests can set it with
    // setClock.
    qint64 now() const { return m_clock(); }

    QList<CanvasElement> m_elements;
    bool m_showsCanvasExpansionSuggestion = false;
    QSet<QUuid> m_selectedIDs;
    EditorTool m_tool = EditorTool::select;
    CanvasSettings m_settings;
    std::optional<CanvasArrangement> m_arrangement;
    double m_zoom = 1;
    // Written out because a default QSizeF is not zero but -1 by -1, which would start the view
    // slightly shifted.
    QSizeF m_panOffset = QSizeF(0, 0);
    bool m_isAdjustingCanvasFit = false;
    // Has no value here, and a default QColor is invalid, so a real colour has to come from the
    // constructor or the setter.
    QColor m_annotationColor;
    double m_lineWidth = 6;
    ArrowStyle m_arrowStyle = ArrowStyle::arc;
    ArrowHeadStyle m_arrowHeadStyle = ArrowHeadStyle::single;
    SurfaceMaterial m_material = SurfaceMaterial::solid;
    bool m_arrowReversed = false;
    double m_arrowBend = 0.22;
    double m_arrowheadAngle = 32;
    ShapeFill m_shapeFill = ShapeFill::stroke;
    double m_fontSize = 42;
    TextFontStyle m_textStyle = TextFontStyle::sticker;
    TextTraits m_textTraits;
    int m_counterStart = 1;
    std::optional<EdgeSnapTarget> m_activeSnapTarget;
    std::optional<QUuid> m_enteredGroupID;
    QString m_emoji = QStringLiteral("\u2728");
    double m_emojiSize = 104;
    double m_counterSize = 54;
    bool m_isCapturing = false;
    std::optional<QUuid> m_editingTextID;
    RedactionMode m_redactionMode = RedactionMode::pixelate;
    double m_magnifierZoom = 2;
    MagnifierShape m_magnifierShape = MagnifierShape::circle;
    std::optional<CropSession> m_cropSession;
    bool m_isRecognizingText = false;
    std::optional<QString> m_backgroundRemovalStatus;
    std::optional<QString> m_upscaleStatus;
    QList<CanvasGuide> m_activeGuides;
    int m_fitRequest = 0;
    // Not in a Snapshot: undo steps through the content and cannot bring back an earlier file
    // location.
    std::optional<QUrl> m_fileURL;
    bool m_hasAutoArrangedFirstPair = false;
    BackgroundAdjustmentPreview m_backgroundAdjustmentPreview;
    ToolStyleMemory m_toolStyleMemory;
    QList<Snapshot> m_undoStack;
    QList<Snapshot> m_redoStack;
    // Must only grow and never be reused, or a mark could match the wrong step. At 64 bits it does
    // not run out in practice.
    quint64 m_nextSerial = 1;
    QList<CanvasElement> m_clipboard;
    std::optional<qint64> m_lastNudgeAt;
    // Starts empty, so it has to be filled before the first call of now().
    Clock m_clock;
};
