#pragma once

#include "Editor/Widgets/Onboarding/FloatingCard.h"
#include "Settings/OnboardingState.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class ShortcutStore;

// Floats the onboarding card over an area of the editor (the start screen or the canvas), in its
// bottom-trailing corner, 18 points from the sides and the top and 62 from the bottom: the welcome
// card while it is pending, otherwise the what's-new card when due. Cards fade in and out as the
// state changes; the overlay follows the area's size.
class OnboardingOverlay : public QObject {
    Q_OBJECT

public:
    // `openShortcuts` runs from the welcome card's "See them all".
    OnboardingOverlay(QWidget& area, OnboardingState& state, ShortcutStore& shortcuts,
                      std::function<void()> openShortcuts, QObject* parent = nullptr);

    // The card on show, or none.
    FloatingCard* card() const { return m_card; }
    OnboardingCard cardKind() const { return m_kind; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void place();

    QWidget& m_area;
    OnboardingState& m_state;
    ShortcutStore& m_shortcuts;
    std::function<void()> m_openShortcuts;
    OnboardingCard m_kind = OnboardingCard::none;
    QPointer<FloatingCard> m_card;
};
