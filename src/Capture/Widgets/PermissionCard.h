#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// The card shown when the desktop refused a screenshot: what happened and where to allow it, with
// "Not now" (Escape) and, where the desktop's settings program is installed, "Open Settings"
// (Return). Asked again while it is open, it only comes to the front.
class PermissionCard {
public:
    static PermissionCard& shared();

    void show();
    void dismiss();
    // The card on screen, if any.
    QWidget* window() const { return m_panel; }

    // The desktop's settings program, found on the search path; empty when there is none.
    static QString settingsProgram();

private:
    QPointer<QWidget> m_panel;
};
