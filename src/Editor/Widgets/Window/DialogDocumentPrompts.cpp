/*
 * Asks the user about saving, opening, importing, confirming and restoring through modal dialogs,
 * and turns the button or files chosen into a plain result. Each question builds its dialog on the
 * stack, names it before showing it, blocks in exec() and then reads the outcome, with a dismissal
 * mapped to a cancel, empty or negative value. The restore question differs: leaving it without a
 * button has its own result, and the quit key also schedules the quit handler. Notices go to a
 * handler if there is one, else to a box that does not block.
 */
#include "Editor/Widgets/Window/DialogDocumentPrompts.h"

#include "Document/File/CanvasFile.h"
#include "Document/File/ImportableImageNames.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

QString pictureSuffixes() {
    return importableImageNamePatterns();
}

QString canvasFilter() {
    return QStringLiteral("Vistrola canvas (*.%1)").arg(QLatin1String(CanvasFile::fileExtension));
}

// A question that only its buttons answer: Escape, the window's close button and the quit key close
// it without an answer (a message box takes them for the button that rejects).
class QuestionOnlyButtonsAnswer : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // True after the dialog was closed with Ctrl+Q, which lets the caller tell that apart from
    // Escape; both leave clickedButton() null.
    bool quitAsked() const { return m_quitAsked; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool quit = QKeySequence(event->keyCombination()) == QKeySequence(Qt::CTRL | Qt::Key_Q);
        if (quit || event->matches(QKeySequence::Cancel)) {
            m_quitAsked = quit;
            // Rejecting the dialog directly records no clicked button. The base class would
            // instead click the button with the reject role, which in the restore question is a
            // real answer. Keys other than these go on to the base class, so Enter and Tab work as
            // usual.
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    // Skips QMessageBox's own handler on purpose: that one records the escape button as clicked
    // before closing, while QDialog's merely rejects.
    void closeEvent(QCloseEvent* event) override { QDialog::closeEvent(event); }

private:
    bool m_quitAsked = false;
};

} // namespace

void nameWindow(QWidget& window, const QString& name) {
    window.setObjectName(name);
    window.setWindowRole(name);
}

SaveChangesChoice DialogDocumentPrompts::askToSaveChanges(const QString& message,
                                                          const QString& informative) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Vistrola"), message, QMessageBox::NoButton,
                    m_window);
    nameWindow(box, QStringLiteral("vistrola.saveChanges"));
    box.setInformativeText(informative);
    QPushButton* save = box.addButton(QStringLiteral("Save"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Don\u2019t Save"), QMessageBox::DestructiveRole);
    // As the one button with the reject role, this is what Qt takes for Escape and the window's
    // close button, so both end up as cancel.
    box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.exec();
    // The result of exec() has no useful meaning for custom buttons, so the answer is found by
    // comparing button pointers. Whatever is neither save nor discard counts as cancel, the choice
    // that loses nothing.
    if (box.clickedButton() == save) {
        return SaveChangesChoice::save;
    }
    return box.clickedButton() == discard ? SaveChangesChoice::discard : SaveChangesChoice::cancel;
}

QStringList DialogDocumentPrompts::chooseFilesToOpen(const QString& message) {
    QFileDialog dialog(m_window, message);
    nameWindow(dialog, QStringLiteral("vistrola.open"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // The dialog starts with the first filter, so canvases and pictures are offered together until
    // the user narrows the list.
    dialog.setNameFilters({QStringLiteral("Canvases and pictures (*.%1 %2)")
                               .arg(QLatin1String(CanvasFile::fileExtension), pictureSuffixes()),
                           canvasFilter(), QStringLiteral("Pictures (%1)").arg(pictureSuffixes())});
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QStringList DialogDocumentPrompts::choosePicturesToImport() {
    QFileDialog dialog(m_window, QStringLiteral("Import Images"));
    nameWindow(dialog, QStringLiteral("vistrola.import"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilter(QStringLiteral("Pictures (%1)").arg(pictureSuffixes()));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

std::optional<QString> DialogDocumentPrompts::chooseSaveLocation(const QString& suggestedPath) {
    QFileDialog dialog(m_window, QStringLiteral("Save"));
    nameWindow(dialog, QStringLiteral("vistrola.saveAs"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(canvasFilter());
    // The extension is added inside the dialog, so its overwrite question covers the final name.
    dialog.setDefaultSuffix(QLatin1String(CanvasFile::fileExtension));
    // The suggestion is split in two: "/tmp/plan.x" opens the dialog in "/tmp" with "plan.x"
    // filled in. The directory is set first so that the bare name is taken relative to it. A
    // suggestion without a directory resolves against the current one.
    dialog.setDirectory(QFileInfo(suggestedPath).absolutePath());
    dialog.selectFile(QFileInfo(suggestedPath).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

bool DialogDocumentPrompts::confirm(const QString& id, const QString& message, const QString& informative,
                                    const QString& accept, const QString& reject) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Vistrola"), message, QMessageBox::NoButton,
                    m_window);
    nameWindow(box, id);
    box.setInformativeText(informative);
    QPushButton* yes = box.addButton(accept, QMessageBox::AcceptRole);
    box.addButton(reject, QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.exec();
    // Escape and closing the window click the reject button, so they give false just as that
    // button does.
    return box.clickedButton() == yes;
}

RestoreChoice DialogDocumentPrompts::askToRestore(const QString& message, const QString& informative) {
    QuestionOnlyButtonsAnswer box(QMessageBox::Question, QStringLiteral("Vistrola"), message,
                                  QMessageBox::NoButton, m_window);
    nameWindow(box, QStringLiteral("vistrola.restoreSession"));
    box.setInformativeText(informative);
    QPushButton* restore = box.addButton(QStringLiteral("Restore"), QMessageBox::AcceptRole);
    QPushButton* startFresh = box.addButton(QStringLiteral("Start Fresh"), QMessageBox::RejectRole);
    box.setDefaultButton(restore);
    box.exec();
    // The quit handler runs from the event loop, after this function has returned its answer, and
    // not inside the caller that is still waiting for it. No button was clicked in this case, so
    // the return value is none. The window serves as context, which drops the call if the window
    // is destroyed first; without a window the application takes that part.
    if (box.quitAsked() && m_quit) {
        QObject* context = m_window ? static_cast<QObject*>(m_window.data()) : QCoreApplication::instance();
        QTimer::singleShot(0, context, m_quit);
    }
    if (box.clickedButton() == restore) {
        return RestoreChoice::restore;
    }
    // The third result, none, covers Escape, the close button and the quit key, so a dismissal is
    // not mistaken for a wish to start fresh.
    return box.clickedButton() == startFresh ? RestoreChoice::startFresh : RestoreChoice::none;
}

namespace {

void showMessage(QWidget* window, QMessageBox::Icon icon, const QString& id, const QString& message,
                 const QString& informative) {
    QMessageBox box(icon, QStringLiteral("Vistrola"), message, QMessageBox::Ok, window);
    nameWindow(box, id);
    box.setInformativeText(informative);
    box.exec();
}

} // namespace

void DialogDocumentPrompts::showAlert(const QString& message, const QString& informative) {
    showMessage(m_window, QMessageBox::Warning, QStringLiteral("vistrola.alert"), message, informative);
}

void DialogDocumentPrompts::showInformation(const QString& message, const QString& informative) {
    showMessage(m_window, QMessageBox::Information, QStringLiteral("vistrola.information"), message,
                informative);
}

void DialogDocumentPrompts::showNotice(const QString& text) {
    if (m_notice) {
        m_notice(text);
        return;
    }
    // Asks nothing, so it blocks nothing: it stays until dismissed while work goes on.
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Vistrola"), text, QMessageBox::Ok,
                                m_window);
    nameWindow(*box, QStringLiteral("vistrola.notice"));
    // The box outlives this function, so it lives on the heap and deletes itself when closed; if
    // the window goes first, it is deleted as the window's child.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}
