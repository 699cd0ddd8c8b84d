#include "gui/mainwindow/mainwindow.h"

#include "gui/dialogs/fileinfodialog.h"
#include "core/audio/infolines.h"
#include "core/audio/wavfile.h"

void MainWindow::collectInfoLines(const WavChunk &chunk)
{
    infoLines.append(infoLinesFromList(chunk.data()));
    infoTags.append(infoTagsFromList(chunk.data()));
}

void MainWindow::showFileInfo()
{
    // One dialog at a time: the previous one is no longer shown.
    delete fileInfoDialog;
    fileInfoDialog = new FileInfoDialog(infoLines, this);
    fileInfoDialog->exec();
}
