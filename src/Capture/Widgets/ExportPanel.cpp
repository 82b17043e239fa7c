/*
 * Extends Qt's file dialog with a format row and keeps three things in step: the row, the selected
 * file type and the extension of the typed name. A change in the row arrives as a signal, a change
 * of file type through filterSelected, and both end in formatChanged. m_offered holds the formats
 * in the same order as the dialog's filters, so an index into one is valid for the other.
 */
#include "Capture/Widgets/ExportPanel.h"

#include "Capture/ExportNaming.h"
#include "Capture/Widgets/ExportAccessory.h"

#include <QGridLayout>
#include <QLineEdit>

namespace {

// Builds text such as "PNG (*.png)". Selecting a filter works by its exact text, so offering and
// selecting both have to use this function.
QString nameFilter(ExportFormat format) {
    QString patterns = QStringLiteral("*.") + exportFormatFileExtension(format);
    if (format == ExportFormat::jpeg) {
        patterns += QStringLiteral(" *.jpeg");
    }
    return exportFormatTitle(format) + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

} // namespace

ExportPanel::ExportPanel(ExportFormat format, double quality, const QString& suggestedName,
                         const QString& folder, QWidget* parent)
    : QFileDialog(parent) {
    setObjectName(QStringLiteral("vistrola.exportPanel"));
    // Tools that drive the program from outside find its windows by role.
    setWindowRole(objectName());
    setWindowTitle(QStringLiteral("Export"));
    // The layout and the name field used below are found only in Qt's own dialog, not in a native
    // one.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setAttribute(Qt::WA_DeleteOnClose);
    setDirectory(folder);
    // All writable formats in their usual order, whatever the preferred one.
    offerFormats(writableExportFormats());
    selectNameFilter(nameFilter(format));
    setTypedName(suggestedName);

    m_accessory = new ExportAccessory(format, quality, this);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        // Goes into a new last row; the column span of -1 stretches it to the right edge.
        grid->addWidget(m_accessory, grid->rowCount(), 0, 1, -1);
    }
    connect(m_accessory, &ExportAccessory::formatChanged, this, &ExportPanel::formatChanged);
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
        const qsizetype index = nameFilters().indexOf(filter);
        // Leaves out a type whose format is already current, which would otherwise rewrite the
        // name for nothing.
        if (index >= 0 && index < m_offered.size() && m_offered[index] != m_accessory->format()) {
            // setFormat emits no formatChanged, so the panel's own update is called by hand on the
            // next line.
            m_accessory->setFormat(m_offered[index]);
            formatChanged(m_offered[index]);
        }
    });
}

QString ExportPanel::typedName() const {
    // Qt's dialog names its name field "fileNameEdit".
    if (const auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        return field->text();
    }
    return QString();
}

void ExportPanel::setTypedName(const QString& name) {
    if (auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        field->setText(name);
    } else {
        selectFile(name);
    }
}

void ExportPanel::offerFormats(const QList<ExportFormat>& formats) {
    m_offered = formats;
    QStringList filters;
    for (const ExportFormat offered : formats) {
        filters.append(nameFilter(offered));
    }
    setNameFilters(filters);
}

void ExportPanel::formatChanged(ExportFormat format) {
    // Read the name first and write it back last: Qt may change the typed extension itself when
    // another filter is selected. The filters must be replaced before one is selected, as the
    // selection looks among those on offer.
    const QString name = exportNameForFormat(typedName(), format);
    offerFormats(exportFormatsLeadingWith(format));
    selectNameFilter(nameFilter(format));
    setTypedName(name);
}
