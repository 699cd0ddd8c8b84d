#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryFile>

#include <cstdio>

#include "savetarget.h"
#include "tooldialogs.h"

namespace {

// The save dialog asks before replacing a file about the name that will really be
// written, after the filter's extension has been added, not about the name as typed.
class SaveFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && !QFileInfo(files.first()).isDir()) {
            const QString target = saveTargetName(files.first(), selectedNameFilter());
            if (QFileInfo::exists(target)
                && QMessageBox::warning(this, windowTitle(),
                                        tr("%1 already exists.\nDo you want to replace it?")
                                            .arg(QFileInfo(target).fileName()),
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                       != QMessageBox::Yes)
                return;
        }
        QFileDialog::accept();
    }
};

} // namespace

void MainWindow::saveAs()
{
    if (!saveSourceMatchesControls())
        return;
    // Only the preview is there yet; what the user hears in full is still being rendered.
    if (snippetActive && !renderReady) {
        showMessage(QStringLiteral("Please wait"), QStringLiteral("Processing still in progress. Please wait a moment."));
        ui->lblPleaseWait->setVisible(true);
        ui->action_Save->setEnabled(false);
        return;
    }

    const QString suggestion = saveSuggestion(recentFiles, QDir::currentPath());
    SaveFileDialog dialog(this, QStringLiteral("Save file"), suggestion, saveNameFilters().join(QStringLiteral(";;")));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The replace question is the dialog's own, asked in accept() about the final name.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Save"));
    dialog.selectNameFilter(saveNameFilters().first());

    const int result = saveDialogRunner ? saveDialogRunner(&dialog) : dialog.exec();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;

    const QString target = saveTargetName(dialog.selectedFiles().first(), dialog.selectedNameFilter());
    const QString source = processedWavPath.isEmpty() ? currentWavPath : processedWavPath;
    if (!writeSaveTarget(source, target))
        showMessage(QStringLiteral("Error"), QStringLiteral("Error creating file."));
}

bool MainWindow::writeSaveTarget(const QString &source, const QString &target)
{
    // A file the user already has is replaced only by a complete new one, so the result
    // goes to a fresh name beside the target first. The converter will not write over an
    // existing file, so the name is reserved and freed again.
    QString temporary;
    {
        QTemporaryFile reserve(saveTempTemplate(target));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            return false;
        temporary = reserve.fileName();
    }
    QFile::remove(temporary);

    const bool written = isWavTarget(target) ? QFile::copy(source, temporary) : runFfmpeg(source, temporary, 0, 0);
    // rename() replaces the target in one step, and only a file, never a folder.
    if (written && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    QFile::remove(temporary);
    return false;
}
