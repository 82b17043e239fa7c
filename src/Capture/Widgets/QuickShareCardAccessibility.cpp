/*
 * Presents the quick-share card to assistive technologies as a single childless element, and turns
 * named actions into clicks on the card's real buttons. A factory registered with Qt builds the
 * element for card objects. The element keeps no state of its own: the pin state is read from the
 * card whenever the action names are listed.
 */
#include "Capture/Widgets/QuickShareCardAccessibility.h"

#include "Capture/Widgets/QuickShareCard.h"

#include <QAccessibleWidget>
#include <QToolButton>

namespace {

class CardInterface : public QAccessibleWidget {
public:
    explicit CardInterface(QuickShareCard& card)
        : QAccessibleWidget(&card, QAccessible::Grouping), m_card(card) {}

    // The children are the card's own business.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? QStringLiteral("Captured screenshot")
                                         : QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        return {QStringLiteral("Edit"),  QStringLiteral("Delete"),
                QStringLiteral("Copy"),  QStringLiteral("Save"),
                QStringLiteral("Close"), m_card.isPinned() ? QStringLiteral("Unpin") : QStringLiteral("Pin")};
    }
    void doAction(const QString& name) override {
        // Both names reach the same toggle, so a name listed before the pin state changed still
        // clicks it.
        if (name == QLatin1String("Pin") || name == QLatin1String("Unpin")) {
            m_card.pinButton()->click();
            return;
        }
        // Buttons are found by object name: "Edit" looks for `quickShare.edit`. A button named
        // otherwise makes its action do nothing.
        const QString button = QStringLiteral("quickShare.") + name.toLower();
        if (auto* found = m_card.findChild<QToolButton*>(button)) {
            found->click();
        }
    }

private:
    QuickShareCard& m_card;
};

QAccessibleInterface* cardInterface(const QString& key, QObject* object) {
    // Null for other classes lets Qt go on looking for an interface elsewhere.
    if (key == QLatin1String(QuickShareCard::staticMetaObject.className()))
        if (auto* card = qobject_cast<QuickShareCard*>(object))
            return new CardInterface(*card);
    return nullptr;
}

} // namespace

namespace QuickShareCardAccessibility {

void install() {
    // The static is initialised once, so repeated calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(cardInterface);
        return true;
    }();
    (void)installed;
}

} // namespace QuickShareCardAccessibility
