/*
 * Carries out the export commands for one document and passes their outcome to replaceable service
 * functions. The panel route goes from presentExportPanel through a confirmed path to
 * exportChosenFile, while quickExport writes straight away; both finish in report. Copy results
 * take another way, arriving as signals of the document. The document is held weakly, so each
 * command first checks that it still exists.
 */
#include "Capture/Widgets/ExportCommands.h"

#include "Capture/CanvasExport.h"
#include "Capture/CapturePreferences.h"
#include "Capture/ExportNaming.h"
#include "Capture/Widgets/ExportAccessory.h"
#include "Capture/Widgets/ExportPanel.h"
#include "Document/Document/CanvasDocument.h"
#include "Platform/Clipboard.h"

#include <QMessageBox>
#include <QTimer>

ExportCommands::Services ExportCommands::defaultServices(QWidget* window) {
    Services services;
    services.clipboard = &Clipboard::shared();
    services.saved = [](const QString&) {};
    // The alert keeps the bare window pointer, so the window must live as long as these services
    // are used. exec() returns once the box is closed.
    services.alert = [window](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::Ok, window);
        box.setObjectName(QStringLiteral("vistrola.exportFailed"));
        box.setWindowRole(box.objectName());
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(text);
        box.exec();
    };
    services.now = [] { return QDateTime::currentDateTime(); };
    services.window = window;
    return services;
}

ExportCommands::ExportCommands(CanvasDocument& document, Services services, QObject* parent)
    : QObject(parent), m_document(&document), m_services(std::move(services)) {
    connect(&document, &CanvasDocument::canvasCopied, this, [this] {
        // Calling an empty std::function throws, and the default services leave `copied` empty,
        // hence the check.
        if (m_services.copied) {
            m_services.copied();
        }
    });
    connect(&document, &CanvasDocument::canvasCopyFailed, this, [this](const QString& reason) {
        if (m_services.alert) {
            m_services.alert(copyFailedTitle(), reason);
        }
    });
}

QString ExportCommands::copyFailedTitle() {
    return QStringLiteral("Couldn\u2019t copy the canvas");
}

// Needs `now` to be set, since the suggested name is built from the time. The preferences supply
// only the starting format and quality.
void ExportCommands::presentExportPanel() {
    if (!m_document || m_document->elements().isEmpty()) {
        return;
    }
    const ExportFormat format = exportFormatPreference();
    auto* panel =
        new ExportPanel(format, jpegQualityPreference(), exportFileNameForFormat(format, m_services.now()),
                        exportFolderPath(), m_services.window);
    // The panel deletes itself on closing, which also clears this weak pointer.
    m_panel = panel;
    // The choices are read now and captured by value, because the panel may be gone when the timer
    // fires. With `this` as the timer's context, nothing runs if the commands are destroyed first.
    connect(panel, &QFileDialog::fileSelected, this, [this, panel](const QString& path) {
        const ExportFormat chosen = panel->accessory().format();
        const double quality = panel->accessory().quality();
        // After the panel has closed, as the platform's completion would run.
        QTimer::singleShot(0, this,
                           [this, path, chosen, quality] { exportChosenFile(path, chosen, quality); });
    });
    panel->show();
    panel->raise();
    panel->activateWindow();
}

void ExportCommands::exportChosenFile(const QString& chosenPath, ExportFormat panelFormat, double quality) {
    // Checked again because the document can disappear while the panel is open.
    if (!m_document || chosenPath.isEmpty()) {
        return;
    }
    // The target supplies both path and format, so the format written may differ from the one
    // chosen in the panel.
    const ExportTarget target = exportTargetForChosenPath(chosenPath, panelFormat);
    const ExportResult result =
        writeExport(*m_document, target.path, target.format, quality,
                    m_services.clipboard ? *m_services.clipboard : Clipboard::shared());
    report(result.path, result.failure);
}

void ExportCommands::quickExport() {
    if (!m_document) {
        return;
    }
    // The leading :: selects the free function; without it the name would find this method.
    const ExportResult result = ::quickExport(
        *m_document, m_services.now(), m_services.clipboard ? *m_services.clipboard : Clipboard::shared());
    report(result.path, result.failure);
}

// A failure takes precedence over a path. When both are empty nothing is reported, and on success
// `saved` runs before `exported` is emitted.
void ExportCommands::report(const QString& path, const QString& failure) {
    if (!failure.isEmpty()) {
        if (m_services.alert) {
            m_services.alert(exportFailedTitle(), failure);
        }
        return;
    }
    if (path.isEmpty()) {
        return;
    }
    if (m_services.saved) {
        m_services.saved(path);
    }
    Q_EMIT exported(path);
}
