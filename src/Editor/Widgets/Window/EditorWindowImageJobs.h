#pragma once

#include "Editor/Recognition/ImageJobCommands.h"

#include <QObject>

class DocumentPrompts;
class EditorWindow;
class ProgressBadge;
class ToastHUD;

// Background removal and upscaling in the editor window: the start, unavailable and Cancel items
// of the picture menus, and a badge for each running job with its status and a Cancel button,
// stacked under the text-recognition badge, background removal first.
class EditorWindowImageJobs : public QObject {
    Q_OBJECT

public:
    EditorWindowImageJobs(EditorWindow& window, DocumentPrompts& prompts,
                          ImageJobCommands::Engines engines = ImageJobCommands::Engines::builtIn());
    EditorWindowImageJobs(EditorWindow& window, DocumentPrompts& prompts, ImageJobCommands::Engines engines,
                          ToastHUD& toasts);
    ~EditorWindowImageJobs() override;

    ImageJobCommands& jobs() const { return *m_jobs; }
    ProgressBadge& badge(ImageJob kind) const;

private:
    void followJobs();

    EditorWindow& m_window;
    ImageJobCommands* m_jobs = nullptr;
    ProgressBadge* m_removalBadge = nullptr;
    ProgressBadge* m_upscaleBadge = nullptr;
};
