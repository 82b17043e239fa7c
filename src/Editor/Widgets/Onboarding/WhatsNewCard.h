#pragma once

#include "Editor/Widgets/Onboarding/FloatingCard.h"
#include "Settings/ReleaseNote.h"

class QPushButton;

// The card that shows once after an update: "What's new in <version>", the note's headline, its
// points each behind an accent dot, and "Got it".
class WhatsNewCard : public FloatingCard {
    Q_OBJECT

public:
    WhatsNewCard(const ReleaseNote& note, std::function<void()> dismiss, QWidget* parent = nullptr);

    const ReleaseNote& note() const { return m_note; }
    QPushButton* gotItButton() const { return m_gotIt; }

private:
    ReleaseNote m_note;
    QPushButton* m_gotIt = nullptr;
};
