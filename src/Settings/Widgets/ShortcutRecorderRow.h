#pragma once

#include "Settings/ShortcutCatalogue.h"
#include "Settings/SystemShortcuts.h"
#include "Settings/Widgets/ShortcutGlyphs.h"

#include <QWidget>

class KeyRecorderButton;
class QLabel;
class QToolButton;
class ShortcutStore;

// One command's row in the Shortcuts tab: its title, a warning mark when another command has the
// same key (the host says so), a button back to the default key while the key differs from it,
// and the recorder. Under that line, as they apply: why the last key offered was refused, that the
// desktop owns the key (from the desktop's bindings the host read), and for a capture key that
// another program holds it or that this desktop binds keys itself. The binding is read from and
// written to the store's registry; the row keeps none.
class ShortcutRecorderRow : public QWidget {
    Q_OBJECT

public:
    ShortcutRecorderRow(ShortcutStore& store, ShortcutAction action, bool isConflicted,
                        const SystemShortcutList& systemShortcuts, QWidget* parent = nullptr);

    ShortcutAction action() const { return m_action; }
    KeyRecorderButton& recorder() const { return *m_recorder; }
    // The reset button; none while the key is the default.
    QToolButton* resetButton() const { return m_resetButton; }
    // The line that says the desktop owns the key; none when it does not.
    QLabel* clashLabel() const { return m_clashLabel; }
    // What that line says, or none.
    std::optional<QString> clashMessage() const { return m_clashMessage; }
    // Tells the row what its command's row said before this one was made: a new warning then fades
    // in and a gone one fades out once the row is on screen, with the hover animation (at once when
    // the desktop asks for less motion).
    void fadeClashFrom(const std::optional<QString>& before);
    // The earlier warning fading out, hidden when it has; none when nothing fades out.
    QWidget* fadingClashLine() const { return m_fadingClashLine; }
    QLabel* refusalLabel() const { return m_refusalLabel; }
    QLabel* hotKeyLabel() const { return m_hotKeyLabel; }

    // "Back to the default (<key>)", or "Back to the default: no key".
    static QString resetHelpText(ShortcutAction action);
    // Puts the command's default key back and keeps only the capture keys system-wide.
    void resetToDefault();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLabel* addNoteLine(const QString& text, ShortcutGlyph glyph);
    void recordingChanged();
    void runClashFade();

    ShortcutStore& m_store;
    ShortcutAction m_action;
    KeyRecorderButton* m_recorder;
    QToolButton* m_resetButton = nullptr;
    QLabel* m_clashLabel = nullptr;
    std::optional<QString> m_clashMessage;
    QWidget* m_fadingIn = nullptr;
    QWidget* m_fadingClashLine = nullptr;
    bool m_fadeOutStarted = false;
    QLabel* m_hotKeyLabel = nullptr;
    QLabel* m_refusalLabel = nullptr;
    QWidget* m_refusalLine = nullptr;
    bool m_hovered = false;
};
