#pragma once

#include "Document/Document/EditorTool.h"
#include "Settings/ReleaseNote.h"

#include <QObject>
#include <optional>

class Preferences;

// The hint bar's line for a tool: the tool's hint, followed by " · Esc to select" for every tool
// but select. While a click of the text, step or emoji tool only deselects (`clickDeselects`: an
// element other than a picture is selected), the line says that in place of the hint.
QString toolHintLine(EditorTool tool, bool clickDeselects = false);

// The card that floats in the editor's bottom-trailing corner.
enum class OnboardingCard { none, welcome, whatsNew };

// When the editor shows the welcome card, the what's-new card and the tool hint bar, held only in
// the preferences ("vistrola.hasSeenWelcome", "vistrola.whatsNew.lastSeen",
// "vistrola.showToolHints"). The welcome card shows until it is dismissed or something is put on
// the canvas; the what's-new card of the running version shows once the welcome card is gone, until
// it is dismissed. Changes of the keys by anyone (the settings window, the Help menu, Reset all
// settings) are announced by `cardChanged` and `toolHintsChanged`.
class OnboardingState : public QObject {
    Q_OBJECT

public:
    // `notes` is the release-note table the what's-new card reads; the program's own by default.
    explicit OnboardingState(Preferences& preferences, QList<ReleaseNote> notes = ReleaseNote::all(),
                             QObject* parent = nullptr);

    bool welcomePending() const;
    bool whatsNewPending() const;
    // The card to show now: the welcome card while pending, else the what's-new card when due and
    // the table has a note for the running version.
    OnboardingCard card() const;
    // The note the what's-new card shows: the running version's, if the table has one.
    std::optional<ReleaseNote> currentNote() const;
    bool showsToolHints() const;
    // The hint bar stands under the canvas while hints are on, a tool other than select is armed
    // and no note is being typed.
    bool showsHintBar(EditorTool tool, bool editingText) const;
    // The tip bar stands there while no note is being typed and a tool other than select is armed
    // or something is selected; whether it shows a tip is the tips' affair.
    static bool showsTipBar(EditorTool tool, bool hasSelection, bool editingText);

    // "Got it" and the close button of the welcome card.
    void dismissWelcome();
    // "Got it" and the close button of the what's-new card: the running version is seen.
    void markWhatsNewSeen();
    // The canvas's element count changed: anything on it dismisses the welcome card.
    void markWelcomeSeenOnContent(qsizetype elementCount);
    // The editor came on screen: on a first run the running version counts as seen, so the notes
    // of the version the user started with are never offered.
    void seedWhatsNewOnFirstRun();
    // The Help menu's "What's New": the welcome card goes and the running version's card is due again.
    void showWhatsNewAgain();

Q_SIGNALS:
    void cardChanged();
    void toolHintsChanged();

private:
    Preferences& m_preferences;
    QList<ReleaseNote> m_notes;
};
