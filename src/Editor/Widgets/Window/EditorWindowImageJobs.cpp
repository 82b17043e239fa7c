/*
 * Connects the picture menus and two progress badges to the background removal and upscaling jobs.
 * Menu commands start or cancel a job through ImageJobCommands. The document's job status comes
 * back through jobStatusChanged and decides which badge shows and with what text.
 */
#include "Editor/Widgets/Window/EditorWindowImageJobs.h"

#include "Capture/ToastHUD.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Commands/EditorActions.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Workspace/ProgressBadge.h"
#include "Editor/Widgets/Workspace/WorkspaceView.h"

EditorWindowImageJobs::EditorWindowImageJobs(EditorWindow& window, DocumentPrompts& prompts,
                                             ImageJobCommands::Engines engines)
    : EditorWindowImageJobs(window, prompts, std::move(engines), ToastHUD::shared()) {}

EditorWindowImageJobs::EditorWindowImageJobs(EditorWindow& window, DocumentPrompts& prompts,
                                             ImageJobCommands::Engines engines, ToastHUD& toasts)
    : QObject(&window), m_window(window) {
    CanvasDocument& document = window.document();
    // A child of this object, so the lambdas below can hold the plain pointer.
    m_jobs = new ImageJobCommands(document, prompts, std::move(engines), toasts, this);
    EditorActions& actions = window.editorActions();
    // One row for each job, with the ids of the actions that start and cancel it.
    const struct {
        ImageJob kind;
        const char* start;
        const char* cancel;
    } commands[] = {{ImageJob::upscale, "image.upscale", "image.cancelUpscale"},
                    {ImageJob::backgroundRemoval, "image.removeBackground", "image.cancelBackgroundRemoval"}};
    for (const auto& command : commands) {
        // Copied out of the row because the handlers outlive this table, which is local to the
        // constructor.
        const ImageJob kind = command.kind;
        ImageJobCommands* jobs = m_jobs;
        // Besides the start itself, the handler brings the test of whether the job can run now,
        // the reason when it cannot, and the help text.
        actions.setJobHandler(
            QLatin1String(command.start), [jobs, kind] { jobs->start(kind); },
            {[jobs, kind] {
                 return kind == ImageJob::upscale ? jobs->canUpscale() : jobs->canRemoveBackground();
             },
             [jobs, kind] { return jobs->unavailableReason(kind); }, ImageJobCommands::helpText(kind)});
        actions.setHandler(QLatin1String(command.cancel), [jobs, kind] { jobs->cancel(kind); });
    }

    m_removalBadge = new ProgressBadge(QString(), &window.workspace());
    m_removalBadge->setCancel([jobs = m_jobs] { jobs->cancelBackgroundRemoval(); });
    m_upscaleBadge = new ProgressBadge(QString(), &window.workspace());
    m_upscaleBadge->setCancel([jobs = m_jobs] { jobs->cancelUpscale(); });
    // The order of adding matters: background removal comes first, so its badge stands before the
    // upscaling one.
    for (ProgressBadge* badge : {m_removalBadge, m_upscaleBadge}) {
        window.workspace().addProgressBadge(badge);
    }
    connect(&document, &CanvasDocument::jobStatusChanged, this, &EditorWindowImageJobs::followJobs);
    // Sets both badges from the present status, as the signal tells only of later changes.
    followJobs();
}

EditorWindowImageJobs::~EditorWindowImageJobs() = default;

// Any kind other than background removal gets the upscaling badge.
ProgressBadge& EditorWindowImageJobs::badge(ImageJob kind) const {
    return kind == ImageJob::backgroundRemoval ? *m_removalBadge : *m_upscaleBadge;
}

// Brings both badges up to date on each signal, whichever job changed.
void EditorWindowImageJobs::followJobs() {
    for (const ImageJob kind : {ImageJob::backgroundRemoval, ImageJob::upscale}) {
        const std::optional<QString>& status = m_window.document().jobStatus().status(kind);
        ProgressBadge& shown = badge(kind);
        // A job without a status has its badge hidden. With one, the text is set before the badge
        // is shown, so an old message does not appear first.
        if (status) {
            shown.setText(*status);
        }
        shown.setVisible(status.has_value());
    }
}
