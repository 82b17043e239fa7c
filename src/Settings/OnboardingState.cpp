/*
 * Decides which onboarding card and which hint line the editor shows. Apart from the note table,
 * the state lives in the preferences: the queries read them afresh, and the dismissing and marking
 * methods only write keys. The signals are emitted solely from the store's change notice, so a
 * write made elsewhere takes the same path as one made here.
 */
#include "Settings/OnboardingState.h"

#include "Platform/Preferences.h"
#include "Settings/OnboardingKeys.h"

namespace {

// What the next two clicks do while the first only deselects; none for tools that never deselect.
std::optional<QString> deselectingHint(EditorTool tool) {
    switch (tool) {
    case EditorTool::text:
        return QStringLiteral("The first click only deselects; the next places the note");
    case EditorTool::counter:
        return QStringLiteral("The first click only deselects; the next drops a step marker");
    case EditorTool::emoji:
        return QStringLiteral("The first click only deselects; the next stamps the emoji");
    default:
        return std::nullopt;
    }
}

} // namespace

QString toolHintLine(EditorTool tool, bool clickDeselects) {
    // A tool without a deselecting hint keeps its ordinary one even when `clickDeselects` is true.
    const std::optional<QString> deselecting = clickDeselects ? deselectingHint(tool) : std::nullopt;
    const QString hint = deselecting.value_or(editorToolHint(tool));
    return tool == EditorTool::select ? hint : hint + QStringLiteral(" \u00B7 Esc to select");
}

OnboardingState::OnboardingState(Preferences& preferences, QList<ReleaseNote> notes, QObject* parent)
    : QObject(parent), m_preferences(preferences), m_notes(std::move(notes)) {
    // Passing `this` as context ends the connection with this object. The store is held by
    // reference and must outlive it.
    connect(&preferences, &Preferences::changed, this, [this](const QString& key) {
        if (key == OnboardingKeys::hasSeenWelcome || key == OnboardingKeys::whatsNewLastSeen) {
            Q_EMIT cardChanged();
        } else if (key == OnboardingKeys::showToolHints) {
            Q_EMIT toolHintsChanged();
        }
    });
}

bool OnboardingState::welcomePending() const {
    return !m_preferences.boolValue(OnboardingKeys::hasSeenWelcome, false);
}

bool OnboardingState::whatsNewPending() const {
    // An absent key is read as an empty text, which equals no running version because
    // currentVersion never returns an empty one.
    return ReleaseNote::shouldShowWhatsNew(
        m_preferences.stringValue(OnboardingKeys::whatsNewLastSeen).value_or(QString()), welcomePending(),
        ReleaseNote::currentVersion(), m_notes);
}

std::optional<ReleaseNote> OnboardingState::currentNote() const {
    return ReleaseNote::noteForVersion(ReleaseNote::currentVersion(), m_notes);
}

OnboardingCard OnboardingState::card() const {
    if (welcomePending()) {
        return OnboardingCard::welcome;
    }
    // The welcome card goes first, and whatsNew is answered only when currentNote has a value for
    // the view to show.
    if (whatsNewPending() && currentNote()) {
        return OnboardingCard::whatsNew;
    }
    return OnboardingCard::none;
}

bool OnboardingState::showsToolHints() const {
    return m_preferences.boolValue(OnboardingKeys::showToolHints, true);
}

bool OnboardingState::showsHintBar(EditorTool tool, bool editingText) const {
    return showsToolHints() && tool != EditorTool::select && !editingText;
}

bool OnboardingState::showsTipBar(EditorTool tool, bool hasSelection, bool editingText) {
    return !editingText && (tool != EditorTool::select || hasSelection);
}

void OnboardingState::dismissWelcome() {
    m_preferences.setValue(OnboardingKeys::hasSeenWelcome, true);
}

void OnboardingState::markWhatsNewSeen() {
    m_preferences.setValue(OnboardingKeys::whatsNewLastSeen, ReleaseNote::currentVersion());
}

void OnboardingState::markWelcomeSeenOnContent(qsizetype elementCount) {
    // The pending test keeps later changes of the element count from writing the preference again.
    if (elementCount > 0 && welcomePending()) {
        dismissWelcome();
    }
}

void OnboardingState::seedWhatsNewOnFirstRun() {
    // Has to run while the welcome card is still pending; afterwards it does nothing. A first run
    // of 0.1.0 stores "0.1.0", so dismissing the welcome card brings up no what's-new card. The
    // same test protects the empty text that showWhatsNewAgain stores.
    if (welcomePending() &&
        m_preferences.stringValue(OnboardingKeys::whatsNewLastSeen).value_or(QString()).isEmpty()) {
        m_preferences.setValue(OnboardingKeys::whatsNewLastSeen, ReleaseNote::currentVersion());
    }
}

void OnboardingState::showWhatsNewAgain() {
    // Both keys are needed: a pending welcome card would hold back the what's-new card, whatever
    // version was last seen.
    m_preferences.setValue(OnboardingKeys::hasSeenWelcome, true);
    m_preferences.setValue(OnboardingKeys::whatsNewLastSeen, QString());
}
