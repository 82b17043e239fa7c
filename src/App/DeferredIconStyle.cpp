#include "App/DeferredIconStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <optional>

namespace {

// Stands in for one standard icon of a style and asks the style for it on first use.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget)
        : m_style(style), m_which(which), m_widget(widget) {
        if (option != nullptr) {
            m_option = *option;
        }
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // Asked often just to lay a button out: the styles give every standard icon, so only one that
    // was made answers from what it holds.
    bool isNull() override { return m_icon ? m_icon->isNull() : m_which >= QStyle::SP_CustomBase; }
    QString key() const override { return QStringLiteral("vistrola.deferred"); }
    QIconEngine* clone() const override {
        auto* copy = new DeferredIconEngine(m_style, m_which, m_option ? &*m_option : nullptr, m_widget);
        copy->m_icon = m_icon;
        return copy;
    }

private:
    QIcon& icon() {
        if (!m_icon) {
            m_icon =
                m_style ? m_style->standardIcon(m_which, m_option ? &*m_option : nullptr, m_widget) : QIcon();
        }
        return *m_icon;
    }

    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QPointer<const QWidget> m_widget;
    std::optional<QStyleOption> m_option;
    std::optional<QIcon> m_icon;
};

} // namespace

DeferredIconStyle::DeferredIconStyle(const QString& key) : QProxyStyle(key) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                      const QWidget* widget) const {
    // A plain option (the widget's state, direction and palette) is kept for later; one of the
    // richer kinds carries more than the engine keeps, so such a rare call is answered at once.
    if (option != nullptr && option->type != QStyleOption::SO_Default) {
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
    return QIcon(new DeferredIconEngine(baseStyle(), standardIcon, option, widget));
}

void DeferredIconStyle::install() {
    const QString key = QApplication::style()->name();
    if (!QStyleFactory::keys().contains(key, Qt::CaseInsensitive)) {
        return;
    }
    QApplication::setStyle(new DeferredIconStyle(key));
}
