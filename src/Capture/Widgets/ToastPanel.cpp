/*
 * Shows one message at a time in a capsule window that takes no focus, and passes button clicks
 * back to the toast that owns the message. Presenting fills the labels, sizes, shapes and places
 * the window, then fades it in from zero. A single opacity animation serves both directions, and
 * fading out leaves the window shown but fully transparent until `hide` is called. Placement also
 * consults a list, shared by the whole process, of panels to keep clear of.
 */
#include "Capture/Widgets/ToastPanel.h"

#include "Platform/Widgets/WindowShape.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// The empty band between the window's edge and the capsule. Layout, placement and painting all
// allow for it, so they must use the same value.
constexpr int toastOuterMargin = 12;
// Measured from the window's bottom edge, so the capsule itself ends 64 + 12 = 76 above the free
// area's bottom.
constexpr int toastBottomGap = 64;
// Between the capsule and a panel it keeps clear of.
constexpr int clearanceGap = 8;

// The guarded pointers turn null when a panel is destroyed, so panels need not unregister.
QList<QPointer<QWidget>>& panelsKeptClear() {
    static QList<QPointer<QWidget>> panels;
    return panels;
}

} // namespace

ToastPanel::ToastPanel(ToastHUD& toast)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint),
      m_toast(toast), m_symbol(new QLabel(this)), m_text(new QLabel(this)), m_button(new QPushButton(this)),
      m_fade(new QPropertyAnimation(this, "windowOpacity", this)) {
    setObjectName(QStringLiteral("vistrola.toast"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(toastOuterMargin + 16, toastOuterMargin + 10, toastOuterMargin + 16,
                               toastOuterMargin + 10);
    layout->setSpacing(10);
    // Ties the window to the layout's size hint, so it shrinks again when a shorter message
    // follows a long one.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_symbol);
    layout->addWidget(m_text);
    layout->addWidget(m_button);
    // Messages hold outside text (paths, a program's error): never read as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setObjectName(QStringLiteral("vistrola.toast.text"));
    QFont font = m_text->font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    m_text->setFont(font);
    m_button->setObjectName(QStringLiteral("vistrola.toast.button"));
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QPushButton::clicked, this, [this] { m_toast.performAction(); });
}

ToastPanel::~ToastPanel() = default;

QIcon ToastPanel::symbolIcon(const QString& symbol) {
    struct SymbolIcon {
        const char* symbol;
        const char* themeName;
        QStyle::StandardPixmap fallback;
    };
    static const SymbolIcon icons[] = {
        {"doc.on.clipboard.fill", "edit-paste", QStyle::SP_FileDialogDetailedView},
        {"checkmark.circle.fill", "emblem-ok", QStyle::SP_DialogApplyButton},
        {"exclamationmark.triangle.fill", "dialog-warning", QStyle::SP_MessageBoxWarning},
        {"rectangle.badge.plus", "document-new", QStyle::SP_FileIcon},
        {"info.circle", "dialog-information", QStyle::SP_MessageBoxInformation},
    };
    for (const SymbolIcon& icon : icons) {
        if (symbol == QLatin1String(icon.symbol)) {
            // The desktop theme's icon is preferred, and the style's is used where the theme has
            // none. A symbol not in the table falls through to the information icon below.
            return QIcon::fromTheme(QLatin1String(icon.themeName),
                                    QApplication::style()->standardIcon(icon.fallback));
        }
    }
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
}

void ToastPanel::present(const ToastMessage& message) {
    m_fade->stop();
    m_symbol->setPixmap(symbolIcon(message.symbol).pixmap(QSize(18, 18)));
    // Cutting the middle keeps both ends of a long path, including the file name. The metrics come
    // from the font set in the constructor.
    m_text->setText(m_text->fontMetrics().elidedText(message.text, Qt::ElideMiddle, maximumTextWidth));
    m_text->setToolTip(QString());
    // A hidden button takes no room in the layout, so this has to precede `adjustSize`.
    m_button->setVisible(message.actionTitle.has_value());
    m_button->setText(message.actionTitle.value_or(QString()));
    // The shape and the position are both worked out from the window's size, so the size must be
    // settled first.
    adjustSize();
    cutToShapeUnlessComposited(*this, capsule());
    place();
    setWindowOpacity(0);
    QWidget::show();
    raise();
    fadeTo(1, ToastHUD::fadeInMs);
}

void ToastPanel::fadeOut() {
    fadeTo(0, ToastHUD::fadeOutMs);
}

void ToastPanel::hide() {
    m_fade->stop();
    QWidget::hide();
}

void ToastPanel::fadeTo(double opacity, int milliseconds) {
    m_fade->stop();
    m_fade->setDuration(milliseconds);
    // Starts from the present opacity, so a fade-out that interrupts a fade-in at 0.4 goes down
    // from 0.4 without a jump.
    m_fade->setStartValue(windowOpacity());
    m_fade->setEndValue(opacity);
    m_fade->start();
}

void ToastPanel::place() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (!screen) {
        return;
    }
    const QRect free = screen->availableGeometry();
    // With the free area ending at 1040 and a window 60 high, the top is 1040 - 64 - 60 = 916. The
    // capsule then ends at 916 + 60 - 12 = 964, which is 76 above the edge.
    QPoint topLeft(free.center().x() - width() / 2, free.bottom() + 1 - toastBottomGap - height());
    // Each rise can only bring the capsule onto a panel higher up, so this ends.
    for (bool moved = true; moved;) {
        moved = false;
        // Tested without the outer band, so a panel under the window's clear margin does not push
        // the toast up.
        const QRect capsule =
            QRect(topLeft, size())
                .adjusted(toastOuterMargin, toastOuterMargin, -toastOuterMargin, -toastOuterMargin);
        for (const QPointer<QWidget>& panel : std::as_const(panelsKeptClear())) {
            if (!panel || !panel->isVisible()) {
                continue;
            }
            const QRect shown(panel->mapToGlobal(QPoint(0, 0)), panel->size());
            if (capsule.intersects(shown)) {
                // For a panel top at 900 and a capsule 36 high, the window goes to 900 - 8 - 36 -
                // 12 = 844. The capsule then spans 856 to 892, 8 above the panel.
                topLeft.setY(shown.top() - clearanceGap - capsule.height() - toastOuterMargin);
                moved = true;
                // The scan starts over after a rise, because the new place may cover a panel that
                // was already passed.
                break;
            }
        }
    }
    move(topLeft);
}

void ToastPanel::keepClearOf(QWidget* panel) {
    QList<QPointer<QWidget>>& panels = panelsKeptClear();
    // Drops destroyed panels on each registration, so the list does not grow with dead entries.
    // The check below keeps a panel from being listed twice.
    panels.removeIf([](const QPointer<QWidget>& kept) { return kept.isNull(); });
    if (!panels.contains(QPointer<QWidget>(panel))) {
        panels.append(panel);
    }
}

QPainterPath ToastPanel::capsule() const {
    const QRectF bounds =
        QRectF(rect()).adjusted(toastOuterMargin, toastOuterMargin, -toastOuterMargin, -toastOuterMargin);
    QPainterPath path;
    // A radius of half the height makes both ends semicircles. The same path cuts the window and
    // paints it, so the two outlines agree.
    path.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    return path;
}

void ToastPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = capsule();
    QColor fill = palette().color(QPalette::Window);
    fill.setAlphaF(0.96);
    painter.fillPath(path, fill);
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(0.08);
    painter.setPen(QPen(border, 1));
    // No brush is set, so this draws only the outline over the fill.
    painter.drawPath(path);
}
