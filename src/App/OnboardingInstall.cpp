/*
 * Wires the onboarding aids to one state object that the overlay, the bars and the document's
 * change signal share. The state is seeded first, then the overlay and the two bottom bars are
 * built on it, and last the canvas is watched for content.
 */
#include "App/OnboardingInstall.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/Commands/EditorActions.h"
#include "Editor/Widgets/Onboarding/OnboardingBars.h"
#include "Editor/Widgets/Onboarding/OnboardingOverlay.h"
#include "Editor/Widgets/Onboarding/StartScreen.h"
#include "Editor/Widgets/Onboarding/TipBar.h"
#include "Editor/Widgets/Onboarding/ToolHintBar.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Workspace/WorkspaceView.h"
#include "Platform/Preferences.h"
#include "Settings/FirstUseTips.h"
#include "Settings/OnboardingState.h"
#include "Settings/ShortcutStore.h"

void installOnboarding(EditorWindow& window) {
    CanvasDocument& document = window.document();
    auto* state = new OnboardingState(Preferences::shared(), ReleaseNote::all(), &window);
    state->seedWhatsNewOnFirstRun();

    const auto openShortcuts = [&window] {
        const QString sheet = QStringLiteral("help.shortcuts");
        // The command may be unavailable just now; the window then shows the reason instead of
        // doing nothing.
        if (!window.editorActions().run(sheet)) {
            window.showNotice(window.editorActions().state(sheet).disabledReason);
        }
    };
    // Over the pages of the window: the start screen and the canvas alike.
    new OnboardingOverlay(*window.startScreen().parentWidget(), *state, ShortcutStore::shared(),
                          openShortcuts, &window);

    auto* tipBar = new TipBar(FirstUseTips::shared());
    auto* hintBar = new ToolHintBar(ShortcutStore::shared());
    window.workspace().addBottomBar(tipBar);
    window.workspace().addBottomBar(hintBar);
    new OnboardingBars(document, *state, *tipBar, *hintBar, &window);

    // Something on the canvas means the user found their way: the welcome card goes.
    QObject::connect(&document, &CanvasDocument::elementsChanged, state,
                     [&document, state, count = document.elements().size()]() mutable {
                         // The signal may come without a change in number, so the lambda keeps the
                         // last count and acts only when it differs. Elements present at
                         // installation are the baseline: going from 2 to 3 reports 3, while a
                         // change that leaves 2 reports nothing.
                         if (document.elements().size() != count) {
                             count = document.elements().size();
                             state->markWelcomeSeenOnContent(count);
                         }
                     });
}
