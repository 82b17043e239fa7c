#pragma once

#include "Capture/CaptureDesktop.h"

class CaptureFlow;
class QuickSharePanel;
class ToastHUD;

// Sends the captures for the quick-share destination to the quick-share card, whose buttons
// deliver through the capture flow: Copy puts the picture on the clipboard and says so, Save
// writes it into the export folder and says where ("Saved to …" with Reveal, or why it could
// not), Edit opens it on a fresh canvas in the editor. Connected from construction until
// destruction, when the card goes and the flow sends quick-share captures to the editor again.
class QuickShareDelivery : public QuickShareSink {
public:
    QuickShareDelivery(CaptureFlow& flow, QuickSharePanel& panel, ToastHUD& toast);
    ~QuickShareDelivery() override;
    QuickShareDelivery(const QuickShareDelivery&) = delete;
    QuickShareDelivery& operator=(const QuickShareDelivery&) = delete;

    void show(const QImage& picture) override;
    void dismiss() override;
    void setDeleteCapture(std::function<void()> action) override;

private:
    CaptureFlow& m_flow;
    QuickSharePanel& m_panel;
};
