/*
 * Shows a list of menu rows as a tray icon with a context menu and reports the chosen row by id
 * and index. setItems clears the menu and fills it again, going down into submenus by recursion,
 * so nothing from the previous list is carried over. The icon picture is loaded apart from the
 * rows, when the item is first made visible.
 */
#include "App/Tray/TrayItem.h"

#include "Inspector/Widgets/StyleSymbol.h"
#include "Platform/ApplicationId.h"

#include <QCursor>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {

// The theme's icon, else our drawing of the same thing, so the menu shows icons on every desktop.
QIcon trayMenuIcon(const QString& iconName) {
    static const QHash<QString, QString> drawnSymbols{
        {QStringLiteral("edit-select"), QStringLiteral("viewfinder")},
        {QStringLiteral("window-new"), QStringLiteral("macwindow")},
        {QStringLiteral("video-display"), QStringLiteral("display")},
        {QStringLiteral("document-edit"), QStringLiteral("rectangle.and.pencil.and.ellipsis")},
        {QStringLiteral("document-open-recent"), QStringLiteral("clock.arrow.circlepath")},
        {QStringLiteral("preferences-system"), QStringLiteral("gearshape")},
        {QStringLiteral("application-exit"), QStringLiteral("power")},
    };
    // An icon name missing from the table yields an empty symbol name as the fallback.
    return themedStyleSymbolIcon(iconName, drawnSymbols.value(iconName));
}

} // namespace

TrayItem::TrayItem(QObject* parent) : QObject(parent) {
    m_icon.setToolTip(QStringLiteral("Vistrola"));
    m_icon.setContextMenu(&m_menu);
    connect(&m_menu, &QMenu::aboutToShow, this, &TrayItem::menuAboutToShow);
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Trigger is a plain click on the icon; the context menu set above covers the right click.
        // A menu that is already open is not popped up again.
        if (reason == QSystemTrayIcon::Trigger && !m_menu.isVisible()) {
            m_menu.popup(QCursor::pos());
        }
    });
}

int MenuThumbnailStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                    const QWidget* widget) const {
    // Menus draw their icons at the small icon size; a capture's picture may take up to 48 points.
    return metric == PM_SmallIconSize ? 48 : QProxyStyle::pixelMetric(metric, option, widget);
}

void TrayItem::setItems(const QList<TrayMenuItem>& items) {
    m_menu.clear();
    fill(m_menu, items);
}

void TrayItem::setVisible(bool visible) {
    // Made when first shown: reading the picture file loads every image plugin, which a start
    // without the item in the tray need not wait for.
    if (visible && m_icon.icon().isNull()) {
        m_icon.setIcon(QIcon::fromTheme(QLatin1String(applicationId),
                                        QIcon(QStringLiteral(":/icons/app.vistrola.Vistrola.png"))));
    }
    m_icon.setVisible(visible);
}

void TrayItem::fill(QMenu& menu, const QList<TrayMenuItem>& items) {
    for (const TrayMenuItem& item : items) {
        switch (item.kind) {
        case TrayMenuItem::Kind::separator:
            menu.addSeparator();
            break;
        case TrayMenuItem::Kind::text:
            menu.addAction(item.title)->setEnabled(false);
            break;
        case TrayMenuItem::Kind::submenu: {
            QMenu* submenu = menu.addMenu(trayMenuIcon(item.iconName), item.title);
            submenu->setEnabled(item.enabled);
            const auto hasThumbnail = [](const TrayMenuItem& child) { return !child.thumbnail.isNull(); };
            if (std::any_of(item.children.begin(), item.children.end(), hasThumbnail)) {
                // Only submenus with at least one picture get the larger icon size. setStyle takes
                // no ownership, so m_thumbnailStyle is declared before m_menu and is destroyed
                // after the submenus that use it.
                submenu->setStyle(&m_thumbnailStyle);
            }
            fill(*submenu, item.children);
            break;
        }
        case TrayMenuItem::Kind::command: {
            QAction* action = menu.addAction(trayMenuIcon(item.iconName), item.title);
            if (!item.thumbnail.isNull()) {
                // Scaled to device pixels and then marked with the ratio, so it stays sharp at its
                // menu size: 48 by 27 points at a ratio of 2 becomes 96 by 54 pixels, drawn as 48
                // by 27.
                QPixmap picture = QPixmap::fromImage(
                    item.thumbnail.scaled((item.thumbnailSize * menu.devicePixelRatioF()).toSize(),
                                          Qt::KeepAspectRatio, Qt::SmoothTransformation));
                picture.setDevicePixelRatio(menu.devicePixelRatioF());
                action->setIcon(QIcon(picture));
            }
            action->setEnabled(item.enabled);
            // Shown beside the title; the menu has no window where the key could act.
            action->setShortcut(item.key);
            action->setShortcutContext(Qt::WidgetShortcut);
            // The id and index are copied into the handler, because the list of items need not
            // live as long as the menu.
            connect(action, &QAction::triggered, this,
                    [this, id = item.id, index = item.index] { Q_EMIT chosen(id, index); });
            break;
        }
        }
    }
}
