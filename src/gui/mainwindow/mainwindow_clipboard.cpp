#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "core/audio/clipboardformat.h"
#include "core/audio/edithistory.h"
#include "core/audio/wavedit.h"
#include "core/audio/wavfile.h"

namespace {

QByteArray clipboardPayloadData()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return mime ? mime->data(clipboardMimeType()) : QByteArray();
}

} // namespace

void MainWindow::copySelection()
{
    if (!view.hasSelection())
        return;
    const double startFraction = recordingFraction(view.selectionStartMs, durationMs);
    const double endFraction = recordingFraction(view.selectionEndMs, durationMs);

    WavFile file;
    if (!readWavFile(currentWavPath, &file))
        return;

    const DataRange range = selectionRange(file.dataChunk().size(), startFraction, endFraction, file.frameBytes());
    auto *mime = new QMimeData;
    mime->setData(clipboardMimeType(), clipboardPayload(file, range));
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

void MainWindow::pasteAtCursor()
{
    const double cursorFraction = recordingFraction(view.cursorMs, durationMs);

    const QByteArray payload = clipboardPayloadData();
    if (payload.isEmpty())
        return;
    // Any program can put data under this format: it is checked before anything changes.
    const ClipboardAudio clip = parseClipboardPayload(payload);

    // Edits leave the current state file as it is, so it is read once, before them.
    WavFile file;
    const bool readable = readWavFile(currentWavPath, &file);
    const bool fits = readable && clip.hasHeader && clip.format == file.format();
    // Audio of the right format but not one whole frame of it: nothing to paste.
    if (fits && clip.audio.isEmpty())
        return;

    const int oldDurationMs = durationMs;
    const double cursorMs = prepareForEdit();

    if (!readable) {
        showMessage(QStringLiteral("Error"), QStringLiteral("Error reading temp (wav) file."));
        return;
    }
    if (!fits) {
        showMessage(QStringLiteral("Error"), QStringLiteral("Source and destination audio formats do not match."));
        return;
    }

    WavFile pasted;
    if (!insertAudio(file, cursorFraction, clip.audio, &pasted)) {
        showMessage(QStringLiteral("Error"), QStringLiteral("Error writing temp (wav) file."));
        return;
    }
    if (!commitEditState(pasted, pasteLabel()))
        return;
    recordMarksEdit(MarksEdit::Kind::Insert, cursorMs, cursorMs + (durationMs - oldDurationMs));

    view.cursorMs = qMin(cursorMs, double(durationMs));
    soundEditedState();
}

void MainWindow::clipboardChanged()
{
    // The list of formats is enough: the audio may be large, and another program serves
    // it only when it is asked for, which is when the user pastes.
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    actionState.clipboardHasAudio = mime && mime->hasFormat(clipboardMimeType());
    updateActions();
}
