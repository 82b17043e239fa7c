#include "Editor/Widgets/Onboarding/OnboardingOverlay.h"

#include "Editor/Widgets/Onboarding/WelcomeCard.h"
#include "Editor/Widgets/Onboarding/WhatsNewCard.h"
#include "Platform/Widgets/ChromeFade.h"

#include <QEvent>
#include <QTimer>

namespace {

// The card's panel stands this far from the area's trailing side and bottom.
constexpr int cardTrailingInset = 18;
constexpr int cardBottomInset = 62;

} // namespace

OnboardingOverlay::OnboardingOverlay(QWidget& area, OnboardingState& state, ShortcutStore& shortcuts,
                                     std::function<void()> openShortcuts, QObject* parent)
    : QObject(parent), m_area(area), m_state(state), m_shortcuts(shortcuts),
      m_openShortcuts(std::move(openShortcuts)) {
    area.installEventFilter(this);
    connect(&state, &OnboardingState::cardChanged, this, &OnboardingOverlay::follow);
    follow();
}

void OnboardingOverlay::follow() {
    const OnboardingCard wanted = m_state.card();
    if (wanted == m_kind && (m_card || wanted == OnboardingCard::none)) {
        return;
    }
    if (m_card) {
        // The old card fades out, then goes.
        FloatingCard* leaving = m_card;
        ChromeFade::hide(*leaving);
        QTimer::singleShot(1000, leaving, &QObject::deleteLater);
        m_card = nullptr;
    }
    m_kind = wanted;
    // The card floats over the area, as a sibling above it.
    QWidget* host = m_area.parentWidget() ? m_area.parentWidget() : &m_area;
    if (wanted == OnboardingCard::welcome) {
        m_card = new WelcomeCard(
            m_shortcuts, m_openShortcuts, [this] { m_state.dismissWelcome(); }, host);
    } else if (wanted == OnboardingCard::whatsNew) {
        if (const std::optional<ReleaseNote> note = m_state.currentNote()) {
            m_card = new WhatsNewCard(
                *note, [this] { m_state.markWhatsNewSeen(); }, host);
        }
    }
    if (m_card) {
        m_card->hide();
        m_card->adjustSize();
        place();
        m_card->raise();
        ChromeFade::show(*m_card);
    }
}

void OnboardingOverlay::place() {
    if (!m_card) {
        return;
    }
    const QRect area = m_area.parentWidget() ? m_area.geometry() : m_area.rect();
    const QSize size = m_card->sizeHint();
    const int x = area.right() + 1 - cardTrailingInset - (size.width() - FloatingCard::shadowSide);
    const int y = area.bottom() + 1 - cardBottomInset - (size.height() - FloatingCard::shadowBottom);
    m_card->setGeometry(x, y, size.width(), size.height());
}

bool OnboardingOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_area && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        place();
    }
    return QObject::eventFilter(watched, event);
}
