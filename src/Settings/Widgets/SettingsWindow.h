#pragma once

#include <QString>
#include <QWidget>

class Preferences;
class QLabel;
class QTabWidget;

// The settings window ("vistrola.settings"): a tab bar over one page per area. Whoever builds the
// window adds the pages in the order they show; each page writes its preferences the moment a control
// changes, so the window has no Apply or Cancel and closing it loses nothing. A page that shows
// command keys follows the shortcut store itself, so captions change without reopening. Close
// (Ctrl+W) and Escape close it.
class SettingsWindow : public QWidget {
    Q_OBJECT

public:
    explicit SettingsWindow(QWidget* parent = nullptr);

    // Adds `page` at the end of the tab bar under `title`, with the freedesktop icon `iconName`
    // (nothing shows when the theme has none). The window owns the page; returns its index.
    int addTab(QWidget* page, const QString& title, const QString& iconName);
    QTabWidget& tabs() const { return *m_tabs; }
    // Shows the window, or brings it to the front when it is open already.
    void present();
    // When a setting changed in this window cannot be kept, a line under the tabs says so, once
    // a session.
    void sayWhenSettingsAreNotKept(Preferences& preferences);
    // That line; hidden until it has something to say.
    QLabel& unkeptNotice() const { return *m_unkept; }

private:
    QTabWidget* m_tabs;
    QLabel* m_unkept;
};
