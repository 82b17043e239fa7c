#pragma once

#include "Editor/Widgets/Popovers/AnchoredPopup.h"

class QLineEdit;
class QPushButton;

// The pop-up in which a style preset gets its name: "Preset name", a field with the placeholder
// "Red arrow", and Cancel and Save. Return in the field and Save ask for the save (a blank name
// included: the store ignores it) and close the pop-up; Save is disabled while the trimmed name is
// blank. Cancel, Escape and a click outside close it. Closing keeps the text.
class PresetNamingPopover : public AnchoredPopup {
    Q_OBJECT

public:
    explicit PresetNamingPopover(QWidget* parent = nullptr);

    // Below `anchor`, centred on it, its arrow pointing up at the anchor's bottom edge (above it,
    // pointing down, when there is no room below), kept on its screen; the field takes the keyboard.
    void openBelow(QWidget* anchor);

    QLineEdit& nameField() const { return *m_name; }
    QPushButton& saveButton() const { return *m_save; }
    QPushButton& cancelButton() const { return *m_cancel; }

Q_SIGNALS:
    void saveRequested(const QString& name);
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void requestSave();

    QLineEdit* m_name = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};
