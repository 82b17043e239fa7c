#pragma once

#include "Capture/ThumbnailMotion.h"
#include "Platform/ViewTimer.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
class QuickShareCard;

// The quick-share panel: a floating card with a fresh capture in the bottom-right corner of the
// screen under the pointer, 8 points in from the edges of its work area. From the card the user
// copies, saves, edits or deletes the capture, pins the card or closes it; dragging the picture
// upwards or downwards drags the capture's file out into another program, while sideways drags,
// horizontal scrolls and swipes fling the card away (`ThumbnailMotion`).
//
// The card goes away by itself 8 s after it was shown unless it is pinned, hovered or moving;
// leaving it, unpinning it or a settle after a fling starts a full 8 s again. One window is made on
// the first show and reused; it never takes the keyboard focus from the program in front.
class QuickSharePanel : public QObject {
    Q_OBJECT

public:
    // What the card's buttons do with the picture. Installed once by whoever owns the capture
    // delivery; a missing action leaves its button doing nothing but closing the card.
    struct Actions {
        // Writes the picture to the clipboard and says so.
        std::function<void(const QImage&)> copy;
        // Writes the picture into the export folder and reports it; the file written, or nothing
        // when nothing was written (the card then stays).
        std::function<std::optional<QString>(const QImage&)> save;
        // Opens the picture on a new canvas in the editor.
        std::function<void(const QImage&)> edit;
    };

    struct Services {
        ViewTimerFactory timers;
        ThumbnailMotion::Clock clock;
        std::function<bool()> reduceMotion;
        // Writes the picture as a PNG file to drag out when the capture has no file of its own.
        std::function<std::optional<QString>(const QImage&)> dragFile;
    };
    static constexpr int autoDismissMilliseconds = 8000;
    // A new card fades in over this time, with reduced motion too; it does not move.
    static constexpr double fadeInSeconds = 0.18;
    static constexpr int screenMargin = 8;

    // The panel of the process, made on first use with the real timers, clock and drag folder.
    static QuickSharePanel& shared();

    explicit QuickSharePanel(Services services, QObject* parent = nullptr);
    ~QuickSharePanel() override;

    void setActions(Actions actions);

    // Puts `picture` on the card, replacing any card on screen at once, and starts the 8-s countdown.
    // `file` is where the capture is kept on disk (dragged out as it is); empty when it has none.
    void show(const QImage& picture, const QString& file = QString());
    // Removes the card at once (no fade).
    void dismiss();
    // What Delete does besides closing the card; set right after `show`, cleared by `dismiss`.
    void setDeleteCapture(std::function<void()> action);

    bool isShown() const { return !m_image.isNull(); }
    bool isPinned() const { return m_isPinned; }
    bool isHovering() const { return m_isHovering; }
    bool isCountingDown() const;
    // The panel window once made; tests drive it.
    QWidget* window() const { return m_window; }
    ThumbnailMotion* motion() const { return m_motion.get(); }

    // The card's actions, as its buttons call them.
    void copy();
    void save();
    void edit();
    void deleteCapture();
    void setPinned(bool pinned);
    void setHovering(bool hovering);

Q_SIGNALS:
    void shownChanged(bool shown);

private:
    void makeWindow();
    void place();
    void scheduleDismiss();
    void fadeIn();
    std::optional<QString> fileToDrag();

    Services m_services;
    Actions m_actions;
    QPointer<QWidget> m_window;
    QuickShareCard* m_card = nullptr;
    std::unique_ptr<ViewTimer> m_dismissTimer;
    std::unique_ptr<ViewTimer> m_fadeTimer;
    double m_fadeStart = 0;
    std::unique_ptr<ThumbnailMotion> m_motion;
    QImage m_image;
    QString m_file;
    std::function<void()> m_deleteCapture;
    bool m_isPinned = false;
    bool m_isHovering = false;
};
