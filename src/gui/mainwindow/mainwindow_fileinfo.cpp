#include "gui/mainwindow/mainwindow.h"

#include "gui/dialogs/fileinfodialog.h"
#include "core/audio/infolines.h"
#include "core/audio/wavfile.h"

void MainWindow::showFileInfo()
{
    // One dialog at a time: the previous one is no longer shown.
    delete fileInfoDialog;
    fileInfoDialog = new FileInfoDialog(recordingSession->infoLines(), this);
    fileInfoDialog->exec();
}
