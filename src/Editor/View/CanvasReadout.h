#pragma once

#include <QObject>
#include <QSizeF>
#include <QString>
#include <optional>

// The live size shown while a size handle is dragged, with two small signals other views watch: a
// counter raised when an editing drag drops, and whether the keyboard moved the selection. One
// instance per process.
class CanvasReadout : public QObject {
    Q_OBJECT

public:
    static CanvasReadout& shared();

    const std::optional<QSizeF>& liveSize() const { return m_liveSize; }
    void setLiveSize(const std::optional<QSizeF>& size);
    bool liveSizeIsCanvas() const { return m_liveSizeIsCanvas; }
    void setLiveSizeIsCanvas(bool value);
    qint64 dropToken() const { return m_dropToken; }
    void setDropToken(qint64 value);
    bool keyboardFocus() const { return m_keyboardFocus; }
    void setKeyboardFocus(bool value);

    // Empties the live size (an empty one is not written again), then drops the canvas form.
    void clear();

Q_SIGNALS:
    void changed();

private:
    std::optional<QSizeF> m_liveSize;
    bool m_liveSizeIsCanvas = false;
    qint64 m_dropToken = 0;
    bool m_keyboardFocus = false;
};

// What the size badge shows for a live size: "W × H" rounded half away from zero; empty when there
// is no size or a side is not a finite number that fits.
QString sizeBadgeText(const std::optional<QSizeF>& size);
// What it says to assistive technology: "Object size W by H" (or "Canvas …"), truncated.
QString sizeBadgeAccessibleName(const std::optional<QSizeF>& size, bool isCanvas);
