/*
 * Fills a floating card from a release note, once, in the constructor; nothing is rebuilt
 * afterwards. Each of the note's items becomes a row of a painted dot and a wrapped label. The
 * card keeps its own copy of the note, so the caller's may go away once construction ends.
 * Dismissal goes both to the base card and to the "Got it" button.
 */
#include "Editor/Widgets/Onboarding/WhatsNewCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The 4-point accent dot before each point, 6 points below the top of its line.
class ReleaseNoteDot : public QWidget {
public:
    // Ten high because the dot is drawn from 6 to 10; a shorter widget would clip it.
    explicit ReleaseNoteDot(QWidget* parent) : QWidget(parent) { setFixedSize(4, 10); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawEllipse(QRectF(0, 6, 4, 4));
    }
};

} // namespace

// `dismiss` is copied or read here, not moved, so it can still be moved into the button's
// connection at the end.
WhatsNewCard::WhatsNewCard(const ReleaseNote& note, std::function<void()> dismiss, QWidget* parent)
    : FloatingCard(EditorGlyph::sparkles, 360, dismiss, parent), m_note(note) {
    setObjectName(QStringLiteral("vistrola.whatsNewCard"));
    const QString heading = QStringLiteral("What's new in ") + note.version;
    setAccessibleName(heading);
    titleLabel()->setText(heading);
    subtitleLabel()->setText(note.title);
    subtitleLabel()->setTextFormat(Qt::PlainText);
    closeButton()->setAccessibleName(QStringLiteral("Dismiss what's new"));

    contentLayout()->addSpacing(12);
    auto* items = new QVBoxLayout;
    items->setSpacing(6);
    // The text column: the panel's width less the padding, the dot and its spacing.
    const int textWidth = 360 - 2 * 16 - 4 - 7;
    // A note without items simply leaves this column empty.
    for (const QString& item : note.items) {
        auto* row = new QHBoxLayout;
        row->setSpacing(7);
        row->addWidget(new ReleaseNoteDot(this), 0, Qt::AlignTop);
        auto* text = new QLabel(item, this);
        // Note text is shown literally, so anything that looks like markup is not interpreted.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        // 360 - 32 - 4 - 7 = 317. The fixed width settles where lines wrap, and with it the
        // label's height; a change to the card's width or the row spacing must be carried into
        // that sum.
        text->setFixedWidth(textWidth);
        QFont font = text->font();
        font.setPixelSize(12);
        text->setFont(font);
        row->addWidget(text, 1, Qt::AlignTop);
        items->addLayout(row);
    }
    contentLayout()->addLayout(items);

    contentLayout()->addSpacing(12);
    m_gotIt = new QPushButton(QStringLiteral("Got it"), this);
    m_gotIt->setObjectName(QStringLiteral("vistrola.whatsNewCard.gotIt"));
    QFont buttonFont = m_gotIt->font();
    buttonFont.setPixelSize(11);
    buttonFont.setWeight(QFont::DemiBold);
    m_gotIt->setFont(buttonFont);
    m_gotIt->setDefault(true);
    // The check allows a card made without a callback, as calling an empty std::function throws.
    connect(m_gotIt, &QPushButton::clicked, this, [dismiss = std::move(dismiss)] {
        if (dismiss) {
            dismiss();
        }
    });
    contentLayout()->addWidget(m_gotIt, 0, Qt::AlignLeft);
}
