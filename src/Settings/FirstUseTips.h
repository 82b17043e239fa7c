#pragma once

#include "Document/Document/EditorTool.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

class Preferences;

// One first-use tip: a line under the canvas the first time a tool is used.
struct ToolTip {
    // Stable identifier, the form kept in the list of dismissed tips.
    QString id;
    EditorTool tool;
    QString message;

    // The eleven tips in their fixed order; at most one per tool, none for draw.
    static const QList<ToolTip>& all();
    // The tool's tip; none for draw.
    static std::optional<ToolTip> tipForTool(EditorTool tool);

    friend bool operator==(const ToolTip&, const ToolTip&) = default;
};

// Which first-use tips are still to be shown, over the preferences: the switch
// "vistrola.tips.enabled" (on when absent or not a Boolean) and the dismissed ids in
// "vistrola.tips.seen" (empty when absent or not a list of texts; kept sorted, never pruned).
//
// `tipsDidChange` follows every change of either key, whoever writes it: a dismissed tip, "Don't show
// tips", a reset, and also the settings window's switch, which writes the key directly. An open tip
// bar therefore never keeps showing a tip that was turned off.
class FirstUseTips : public QObject {
    Q_OBJECT

public:
    explicit FirstUseTips(Preferences& preferences, QObject* parent = nullptr);
    // The tips of this process's preferences.
    static FirstUseTips& shared();

    bool tipsEnabled() const;
    QSet<QString> seenIDs() const;
    // The tool's tip while tips are on and it was not dismissed; otherwise none.
    std::optional<ToolTip> pendingTip(EditorTool tool) const;

    // Records the tip as dismissed.
    void markSeen(const ToolTip& tip);
    // "Don't show tips".
    void turnOff();
    // Forgets every dismissed tip and turns tips on again ("Show every tip again", Reset all settings).
    void resetAll();

Q_SIGNALS:
    void tipsDidChange();

private:
    Preferences& m_preferences;
};
