/*
 * Links the capture flow and the quick-share card in both directions: the flow shows captures
 * through this sink, and the card's buttons call back into the flow.
 */
#include "App/QuickShareDelivery.h"

#include "Capture/CaptureFlow.h"
#include "Capture/ToastHUD.h"
#include "Capture/Widgets/QuickSharePanel.h"

QuickShareDelivery::QuickShareDelivery(CaptureFlow& flow, QuickSharePanel& panel, ToastHUD& toast)
    : m_flow(flow), m_panel(panel) {
    QuickSharePanel::Actions actions;
    actions.copy = [&flow, &toast](const QImage& picture) {
        flow.copyImage(picture);
        toast.showCopied();
    };
    // The flow reports the written file, or why nothing was written, in the toast itself.
    actions.save = [&flow](const QImage& picture) { return flow.saveCaptureToFile(picture); };
    actions.edit = [&flow](const QImage& picture) {
        flow.openImageInEditor(picture, CaptureOrigin::newProject);
    };
    // The buttons get their actions before the flow learns of this sink, so a card is not shown
    // without them.
    m_panel.setActions(std::move(actions));
    m_flow.setQuickShare(this);
}

QuickShareDelivery::~QuickShareDelivery() {
    // The flow lets go first, so it cannot call a sink that is being destroyed. Clearing the
    // actions then drops their references to the flow and the toast.
    m_flow.setQuickShare(nullptr);
    m_panel.dismiss();
    m_panel.setActions({});
}

void QuickShareDelivery::show(const QImage& picture) {
    m_panel.show(picture);
}

void QuickShareDelivery::dismiss() {
    m_panel.dismiss();
}

void QuickShareDelivery::setDeleteCapture(std::function<void()> action) {
    m_panel.setDeleteCapture(std::move(action));
}
