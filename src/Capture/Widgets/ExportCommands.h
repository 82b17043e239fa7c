#pragma once

#include "Capture/ExportFormat.h"
#include "Capture/Widgets/ExportPanel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>

class CanvasDocument;
class Clipboard;
class QWidget;

// Export… and Quick Export for the open canvas. Export… opens the export panel and returns at
// once; the file is written when the panel is confirmed, in the format its extension names.
// Quick Export writes into the export folder at once. Both do nothing for a canvas without
// elements; a written file is reported through `saved`, every failure in an "Export failed" alert.
// Copy Canvas, wherever the document is asked for it, is reported through `copied`, or in an alert
// that says why nothing was copied.
class ExportCommands : public QObject {
    Q_OBJECT

public:
    struct Services {
        Clipboard* clipboard = nullptr;
        // "Saved to …" with a way to reveal the file.
        std::function<void(const QString& path)> saved;
        // "Copied to clipboard".
        std::function<void()> copied;
        // A modal warning with a title and an informative text.
        std::function<void(const QString& title, const QString& text)> alert;
        std::function<QDateTime()> now;
        // The window the panel belongs to.
        QWidget* window = nullptr;
    };
    // The shared clipboard, a warning message box and the current time; `saved` and `copied` do
    // nothing.
    static Services defaultServices(QWidget* window);

    ExportCommands(CanvasDocument& document, Services services, QObject* parent = nullptr);

    // The title of the alert after a Copy Canvas that copied nothing.
    static QString copyFailedTitle();

    void presentExportPanel();
    void quickExport();
    // What a confirmed panel does with the chosen path and the panel's choices.
    void exportChosenFile(const QString& chosenPath, ExportFormat panelFormat, double quality);

    // The panel on screen, if any; tests drive it.
    ExportPanel* panel() const { return m_panel; }

Q_SIGNALS:
    void exported(const QString& path);

private:
    void report(const QString& path, const QString& failure);

    QPointer<CanvasDocument> m_document;
    Services m_services;
    QPointer<ExportPanel> m_panel;
};
