/*
 * Lays out a fixed set of shortcut rows and two buttons once, then only changes their texts. The
 * constructor creates the row widgets and collects them in two parallel lists, where one index
 * means the same row. refresh writes the current titles, keys and caption into them, first at the
 * end of construction and then on each change the store signals. The two callbacks are held by the
 * button connections, and dismissal is also handed to the base card.
 */
#include "Editor/Widgets/Onboarding/WelcomeCard.h"

#include "Editor/Widgets/Onboarding/KeyCaps.h"
#include "Platform/Widgets/Hairline.h"
#include "Platform/Widgets/RoundedPlate.h"
#include "Platform/Widgets/TextTint.h"
#include "Settings/ShortcutBindings.h"
#include "Settings/ShortcutReference.h"
#include "Settings/ShortcutStore.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Sets how many rows are built and caps how many refresh fills, so its indexes stay inside both
// lists.
constexpr int welcomeEssentialCount = 3;

// Copies the base font and sets its size in pixels, so family and other traits carry over from the
// widget.
QFont pixelFont(const QFont& base, int pixels, QFont::Weight weight) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace

// The base receives `dismiss` as a plain copyable argument, not moved, so it is still intact when
// the "Got it" connection takes it over below.
WelcomeCard::WelcomeCard(ShortcutStore& shortcuts, std::function<void()> openShortcuts,
                         std::function<void()> dismiss, QWidget* parent)
    : FloatingCard(EditorGlyph::keyboard, 340, dismiss, parent), m_shortcuts(shortcuts) {
    setObjectName(QStringLiteral("vistrola.welcomeCard"));
    setAccessibleName(QStringLiteral("Vistrola runs on shortcuts"));
    titleLabel()->setText(QStringLiteral("Vistrola runs on shortcuts"));
    subtitleLabel()->setText(
        QStringLiteral("Every tool is one letter, and it stays armed so annotations chain."));

    contentLayout()->addSpacing(14);
    auto* plate = new RoundedPlate(8, 0.05, this);
    auto* rows = new QVBoxLayout(plate);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (int index = 0; index < welcomeEssentialCount; ++index) {
        // Lines go between rows only: three rows get two lines, with none above the first.
        if (index > 0) {
            rows->addWidget(hairline(0.3 * 0.35, plate));
        }
        // Made without a parent; addLayout below hands it to the plate's layout, which then owns
        // it.
        auto* row = new QHBoxLayout;
        row->setContentsMargins(10, 6, 10, 6);
        row->setSpacing(10);
        auto* title = new QLabel(plate);
        title->setFont(pixelFont(title->font(), 12, QFont::Normal));
        row->addWidget(title);
        // The stretch takes the spare width, which pushes the keys to the right edge whatever the
        // title's length.
        row->addStretch(1);
        auto* keys = new KeyCaps(plate);
        row->addWidget(keys);
        rows->addLayout(row);
        m_rowTitles.append(title);
        m_rowKeys.append(keys);
    }
    contentLayout()->addWidget(plate);

    contentLayout()->addSpacing(14);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_seeAll = new QPushButton(QStringLiteral("See them all"), this);
    m_seeAll->setObjectName(QStringLiteral("vistrola.welcomeCard.seeAll"));
    m_seeAll->setFont(pixelFont(m_seeAll->font(), 11, QFont::DemiBold));
    m_seeAll->setIcon(QIcon(editorGlyphPixmap(EditorGlyph::keyboard, 14,
                                              palette().color(QPalette::ButtonText), devicePixelRatioF())));
    m_seeAll->setDefault(true);
    // The connection owns the callback. An empty std::function would throw when called, hence the
    // check.
    connect(m_seeAll, &QPushButton::clicked, this, [openShortcuts = std::move(openShortcuts)] {
        if (openShortcuts) {
            openShortcuts();
        }
    });
    buttons->addWidget(m_seeAll);
    m_gotIt = new QPushButton(QStringLiteral("Got it"), this);
    m_gotIt->setObjectName(QStringLiteral("vistrola.welcomeCard.gotIt"));
    m_gotIt->setFont(pixelFont(m_gotIt->font(), 11, QFont::DemiBold));
    connect(m_gotIt, &QPushButton::clicked, this, [dismiss = std::move(dismiss)] {
        if (dismiss) {
            dismiss();
        }
    });
    buttons->addWidget(m_gotIt);
    buttons->addStretch(1);
    m_caption = new QLabel(this);
    m_caption->setFont(pixelFont(m_caption->font(), 10, QFont::Normal));
    fadeText(*m_caption, 0.45);
    buttons->addWidget(m_caption);
    contentLayout()->addLayout(buttons);

    connect(&shortcuts, &ShortcutStore::changed, this, &WelcomeCard::refresh);
    // Must follow the creation of the rows and the caption, because refresh writes to them without
    // null checks.
    refresh();
}

void WelcomeCard::refresh() {
    // The bindings are built anew from the preferences on each call, so a rebinding is picked up
    // without anything cached here.
    const QList<ShortcutItem> essentials =
        ShortcutItem::welcomeEssentials(ShortcutBindings(m_shortcuts.registry().preferences()));
    // Stops at the shorter of the two counts. With two essentials, the third row would keep the
    // text it had.
    for (int index = 0; index < welcomeEssentialCount && index < essentials.size(); ++index) {
        m_rowTitles[index]->setText(essentials[index].title);
        m_rowKeys[index]->setKeys(essentials[index].keys);
    }
    m_caption->setText(m_shortcuts.keyText(ShortcutAction::showShortcuts) + QStringLiteral(" any time"));
}

QList<QStringList> WelcomeCard::shownEssentialKeys() const {
    // Gives one entry per built row, read from the key caps themselves, even for a row whose key
    // list is empty.
    QList<QStringList> keys;
    for (const KeyCaps* row : m_rowKeys) {
        keys.append(row->keys());
    }
    return keys;
}

QString WelcomeCard::caption() const {
    return m_caption->text();
}
