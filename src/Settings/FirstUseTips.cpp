/*
 * Decides which hint a tool still has to show, from a fixed table and two stored preferences. The
 * object keeps no copy of that state: its queries read the preferences afresh, and its writes go
 * straight to them. News of a change returns through the preferences' own signal, passed on as
 * tipsDidChange, after which callers should ask pendingTip again.
 */
#include "Settings/FirstUseTips.h"

#include "Platform/Preferences.h"
#include "Settings/OnboardingKeys.h"

#include <algorithm>

const QList<ToolTip>& ToolTip::all() {
    // Built on the first call and kept until the program ends, so references to the list stay
    // valid. The ids are what gets stored, so changing one makes a dismissed tip appear again.
    static const QList<ToolTip> tips{
        {QStringLiteral("select.rotate"), EditorTool::select,
         QStringLiteral(
             "Hover just past a corner to rotate. Hold Shift to snap to 15°, or use Alt+← / Alt+→.")},
        {QStringLiteral("arrow.settings"), EditorTool::arrow,
         QStringLiteral(
             "Click the active Arrow tool again for its settings. Drag the diamond knob to bend the "
             "shaft.")},
        {QStringLiteral("line.constrain"), EditorTool::line,
         QStringLiteral("Hold Shift while dragging to lock the line to 15° steps.")},
        {QStringLiteral("rectangle.square"), EditorTool::rectangle,
         QStringLiteral("Hold Shift while dragging for a square. The style bar switches between outline, "
                        "filled and both.")},
        {QStringLiteral("ellipse.circle"), EditorTool::ellipse,
         QStringLiteral("Hold Shift while dragging for a circle.")},
        {QStringLiteral("highlight.anchor"), EditorTool::highlight,
         QStringLiteral(
             "A highlight drawn over a screenshot follows it when the screenshot moves or resizes.")},
        {QStringLiteral("text.wrap"), EditorTool::text,
         QStringLiteral("Return adds a line; Esc finishes. Drag the side dots to set where the words wrap.")},
        {QStringLiteral("counter.chain"), EditorTool::counter,
         QStringLiteral("Keep clicking to chain steps. Deleting one renumbers the rest.")},
        {QStringLiteral("blur.anchor"), EditorTool::blur,
         QStringLiteral(
             "Blurs stick to the screenshot beneath them, so moving it carries the redaction along.")},
        {QStringLiteral("emoji.size"), EditorTool::emoji,
         QStringLiteral("Click to stamp; the style bar's size slider sets the next one.")},
        {QStringLiteral("magnifier.zoom"), EditorTool::magnifier,
         QStringLiteral("Drag over the detail; the lens lands beside it. The style bar sets the zoom and the "
                        "lens shape.")},
    };
    return tips;
}

std::optional<ToolTip> ToolTip::tipForTool(EditorTool tool) {
    const QList<ToolTip>& tips = all();
    // The first match wins, so a second tip for the same tool would never be shown.
    const auto found =
        std::find_if(tips.begin(), tips.end(), [tool](const ToolTip& tip) { return tip.tool == tool; });
    return found == tips.end() ? std::nullopt : std::optional(*found);
}

FirstUseTips::FirstUseTips(Preferences& preferences, QObject* parent)
    : QObject(parent), m_preferences(preferences) {
    // With `this` as context, Qt drops the connection when this object is destroyed. The
    // preferences are held by reference and must outlive it.
    connect(&preferences, &Preferences::changed, this, [this](const QString& key) {
        if (key == OnboardingKeys::tipsEnabled || key == OnboardingKeys::tipsSeen) {
            Q_EMIT tipsDidChange();
        }
    });
}

FirstUseTips& FirstUseTips::shared() {
    static FirstUseTips tips(Preferences::shared());
    return tips;
}

bool FirstUseTips::tipsEnabled() const {
    return m_preferences.boolValue(OnboardingKeys::tipsEnabled, true);
}

QSet<QString> FirstUseTips::seenIDs() const {
    const std::optional<QStringList> stored = m_preferences.stringListValue(OnboardingKeys::tipsSeen);
    // A missing list counts as nothing seen, and repeated ids collapse into one.
    return stored ? QSet<QString>(stored->begin(), stored->end()) : QSet<QString>();
}

std::optional<ToolTip> FirstUseTips::pendingTip(EditorTool tool) const {
    if (!tipsEnabled()) {
        return std::nullopt;
    }
    const std::optional<ToolTip> tip = ToolTip::tipForTool(tool);
    // A tool without a tip is treated like one whose tip was dismissed.
    if (!tip || seenIDs().contains(tip->id)) {
        return std::nullopt;
    }
    return tip;
}

void FirstUseTips::markSeen(const ToolTip& tip) {
    QSet<QString> seen = seenIDs();
    seen.insert(tip.id);
    // A QSet has no fixed order, so sorting makes the stored list depend only on its contents:
    // adding "blur.anchor" to "text.wrap" stores blur first. Marking a tip twice changes nothing,
    // and ids no longer in the table are kept.
    QStringList sorted(seen.begin(), seen.end());
    sorted.sort();
    m_preferences.setValue(OnboardingKeys::tipsSeen, sorted);
}

void FirstUseTips::turnOff() {
    // The dismissed ids stay stored, so switching tips on again brings back only those not yet
    // seen.
    m_preferences.setValue(OnboardingKeys::tipsEnabled, false);
}

void FirstUseTips::resetAll() {
    // Removing the keys restores the defaults, since an absent list reads as empty and an absent
    // switch as on. These are two separate changes, so a listener may run in between, with the
    // list empty but tips still off.
    m_preferences.remove(OnboardingKeys::tipsSeen);
    m_preferences.remove(OnboardingKeys::tipsEnabled);
}
