#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

class CanvasDocument;

// When the workspace offers to grow the canvas around content that sticks out of it: while the
// document raises its suggestion and the content still overflows. The suggestion is taken back
// 10 seconds after it last changed, and as soon as the content stops overflowing.
class CanvasExpansionSuggestion : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultTimeout{10000};

    explicit CanvasExpansionSuggestion(CanvasDocument& document,
                                       std::chrono::milliseconds timeout = defaultTimeout,
                                       QObject* parent = nullptr);

    bool isShown() const { return m_shown; }
    // "Expand canvas": grows the canvas around the content as one undo step.
    void expand();
    // The close button: takes the suggestion back.
    void dismiss();

Q_SIGNALS:
    void shownChanged();

private:
    void followFlag();
    void followContent();
    void refresh();

    CanvasDocument& m_document;
    QTimer m_timeout;
    bool m_flag = false;
    bool m_overflows = false;
    bool m_shown = false;
};
