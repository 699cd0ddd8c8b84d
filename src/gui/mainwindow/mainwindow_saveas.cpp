#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include "core/filters/filteredwav.h"
#include "core/processing/savetarget.h"
#include "core/view/controlmapping.h"
#include "gui/dialogs/jobprogress.h"
#include "gui/dialogs/tooldialogs.h"

namespace {

// The save dialog saves exactly the name typed, in the folder shown. QFileDialog itself
// would split the text at double quotes (its list of several files); the dialog also asks
// before replacing a file about the name that will really be written, after the filter's
// extension has been added, not about the name as typed.
class SaveFileDialog : public QFileDialog
{
public:
    SaveFileDialog(QWidget *parent, const QString &caption, const QString &suggestion, const QString &filter)
        : QFileDialog(parent, caption, suggestion, filter)
    {
        setFileMode(QFileDialog::AnyFile);
        setOption(QFileDialog::DontUseNativeDialog, true);
        // The Save button is made here: it is looked up only after.
        setAcceptMode(QFileDialog::AcceptSave);
        // The replace question is the dialog's own, asked in accept() about the final name.
        setOption(QFileDialog::DontConfirmOverwrite, true);
        setLabelText(QFileDialog::Accept, tr("Save"));
        nameEdit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        saveButton = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        if (saveButton)
            saveButton->installEventFilter(this);
    }

    // The file to write once the dialog has been accepted.
    QString target() const { return chosenTarget; }

    // QFileDialog disables Save for a name with a double quote, which it cannot split into
    // a list; such a name is saved as it is.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == saveButton && event->type() == QEvent::EnabledChange && !saveButton->isEnabled()
            && nameEdit && nameEdit->text().contains(QLatin1Char('"')))
            saveButton->setEnabled(true);
        return QFileDialog::eventFilter(watched, event);
    }

    void accept() override
    {
        const QString typed = nameEdit ? nameEdit->text() : QString();
        if (typed.isEmpty())
            return;
        const QString path = typedSavePath(directory().absolutePath(), typed, QDir::homePath());
        if (QFileInfo(path).isDir()) {
            setDirectory(path);
            nameEdit->clear();
            return;
        }
        const QString target = saveTargetName(path, selectedNameFilter());
        if (QFileInfo::exists(target)
            && QMessageBox::warning(this, windowTitle(),
                                    tr("%1 already exists.\nDo you want to replace it?")
                                        .arg(QFileInfo(target).fileName()),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                   != QMessageBox::Yes)
            return;
        chosenTarget = target;
        // Not QFileDialog::accept(): it would act on the split list of names.
        QDialog::accept();
    }

private:
    QLineEdit *nameEdit = nullptr;
    QPushButton *saveButton = nullptr;
    QString chosenTarget;
};

} // namespace

bool MainWindow::heardReadyToSave()
{
    // The render of settings changed a moment ago starts now.
    if (session->isLive())
        session->takeLiveSettle();
    const SoundSettings shown = recordingSession->settings();
    PlaybackSession::SaveSource source = session->saveSource(shown);
    if (source == PlaybackSession::SaveSource::AwaitRender) {
        // A cancelled wait leaves all as it was.
        if (!waitForSaveRender())
            return false;
        source = session->saveSource(shown);
    }
    if (!session->heardSettings().soundsLike(shown)) {
        showMessage(tr("Error"),
                    tr("Nothing was saved: no processed recording matches the speed, pitch and processor "
                       "shown. Set them again to process it, then save."));
        return false;
    }
    // Only the preview is there, and no render of the whole is on its way (it failed).
    if (source != PlaybackSession::SaveSource::Ready) {
        showMessage(tr("Please wait"), tr("Processing still in progress. Please wait a moment."));
        // The label says the full render is on its way; it goes when the render ends.
        ui->lblPleaseWait->setVisible(session->isRendering());
        actionState.saveRefused = true;
        updateActions();
        return false;
    }
    return true;
}

void MainWindow::saveAs()
{
    if (!heardReadyToSave())
        return;

    // The recording heard, not the most recent file: that one may have been passed over at
    // start for the demo. The demo, beside the program, is offered where it was started.
    const QString recordingPath = recordingSession->recordingPath();
    QString suggestion = saveSuggestion(recordingPath, startDirectory);
    if (!config.lastFolder.isEmpty() && !recordingPath.isEmpty())
        suggestion = dialogFolder() + QLatin1Char('/') + QFileInfo(suggestion).fileName();
    const QString target = chooseSaveTarget(tr("Save file"), suggestion, saveNameFilters());
    if (target.isEmpty())
        return;
    const QString source = session->heardPath().isEmpty() ? currentWavPath : session->heardPath();
    rememberFolder(target);
    QString reason;
    if (!writeSaveTarget(source, target, &reason)) {
        showMessage(tr("Error"), tr("Error creating file.\n%1\n%2").arg(QDir::toNativeSeparators(target), reason));
        return;
    }
    editsSaved();
    statusBar()->showMessage(tr("Saved \"%1\"").arg(QFileInfo(target).fileName()));
}

QString MainWindow::chooseSaveTarget(const QString &caption, const QString &suggestion, const QStringList &filters)
{
    SaveFileDialog dialog(this, caption, suggestion, filters.join(QStringLiteral(";;")));
    dialog.selectNameFilter(filters.first());
    const int result = saveDialogRunner ? saveDialogRunner(&dialog) : dialog.exec();
    return result == QDialog::Accepted ? dialog.target() : QString();
}

bool MainWindow::waitForSaveRender()
{
    QProgressDialog progress(this);
    progress.setWindowTitle(tr("Save As"));
    progress.setLabelText(tr("Rendering the recording at %1 %…").arg(session->renderSettings().speed));
    progress.setCancelButtonText(tr("Cancel"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    // Busy until the tool writes samples: a conversion or a study pass may come first.
    progress.setRange(0, 0);
    auto follow = [this, &progress] {
        const int percent = session->renderProgress();
        if (percent < 0)
            return;
        if (progress.maximum() == 0)
            progress.setRange(0, 100);
        progress.setValue(percent);
    };
    QTimer poll;
    poll.setInterval(200);
    connect(&poll, &QTimer::timeout, &progress, follow);
    follow();
    poll.start();

    bool rendered = false;
    connect(session, &PlaybackSession::renderSucceeded, &progress, [&] {
        rendered = true;
        progress.accept();
    });
    // A failure has been shown by renderFailed(); a render killed for another gives way.
    connect(session, &PlaybackSession::renderFailed, &progress, [&](const QString &, const QString &, bool current) {
        if (current)
            progress.reject();
    });
    connect(session, &PlaybackSession::workingChanged, &progress, [&](bool working) {
        if (!working && !rendered)
            progress.reject();
    });
    // The render may have ended while the dialog was being made.
    if (!session->isRendering())
        return false;
    const int result = saveProgressRunner ? saveProgressRunner(&progress) : progress.exec();
    return rendered && result == QDialog::Accepted;
}

bool MainWindow::writeSaveTarget(const QString &heard, const QString &target, QString *reason)
{
    // What is heard is the processed sound through the filters: so is what is saved.
    const FilterSettings filters = recordingSession->settings().filters;
    QString source = heard;
    QString filtered;
    // The player's copy, when it has been made with these filters, is that sound already.
    const QString ready = session->filters() == filters ? session->filteredCopyOf(heard) : QString();
    if (!ready.isEmpty()) {
        source = ready;
    } else if (!filters.isNeutral()) {
        filtered = workspace.freshWorkFileName(QStringLiteral("_f_"), 0);
        const ProgressJob job = [&](const std::function<void(double)> &progress, const std::atomic_bool &cancel,
                                    QString *why) {
            return writeFilteredWav({heard, filtered, filters, progress, &cancel}, why);
        };
        if (!runJobWithProgress(this, tr("Save As"), tr("Filtering the sound…"), job, saveProgressRunner, reason))
            return false;
        source = filtered;
    }
    const bool copy = isWavTarget(target);
    const bool written = writeTargetSafely(
        target,
        [&](const QString &temporary, QString *why) {
            return copy ? copyFileReporting(source, temporary, why) : runFfmpeg(source, temporary, 0, 0, why);
        },
        reason);
    if (!filtered.isEmpty())
        QFile::remove(filtered);
    return written;
}
