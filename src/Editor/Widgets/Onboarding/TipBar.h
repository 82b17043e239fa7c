#pragma once

#include "Document/Document/EditorTool.h"
#include "Settings/FirstUseTips.h"

#include <QWidget>
#include <optional>

class QPushButton;
class QToolButton;
class TipBarMessage;

// The first-use tip under the canvas: a light bulb, the tip of the armed tool, "Don't show tips"
// and a close button ("Got it"). It looks its tip up when told its tool, when `refresh` is called
// (the host does that as the bar comes on screen) and whenever the tips change, whoever changed
// them, so turning tips off in the settings hides an open tip at once. It shows itself only while
// it has a tip and the host has it present.
class TipBar : public QWidget {
    Q_OBJECT

public:
    explicit TipBar(FirstUseTips& tips, QWidget* parent = nullptr);

    void setTool(EditorTool tool);
    EditorTool tool() const { return m_tool; }
    // The host places the bar: absent, it stays hidden whatever its tip.
    void setPresent(bool present);
    bool isPresent() const { return m_present; }
    const std::optional<ToolTip>& tip() const { return m_tip; }

    // Looks the tool's pending tip up again.
    void refresh();
    // "Got it" and the close button: the tip is dismissed for good.
    void dismiss();
    // "Don't show tips".
    void turnOffTips();

    QPushButton* turnOffButton() const { return m_turnOff; }
    QToolButton* closeButton() const { return m_close; }
    // The message's width; the bar is at most 520 points wide.
    static constexpr int maximumPanelWidth = 520;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    FirstUseTips& m_tips;
    EditorTool m_tool = EditorTool::select;
    bool m_present = false;
    std::optional<ToolTip> m_tip;
    TipBarMessage* m_message = nullptr;
    QPushButton* m_turnOff = nullptr;
    QToolButton* m_close = nullptr;
};
