#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <limits>
#include <utility>

#include "core/audio/clipboardformat.h"
#include "core/audio/edithistory.h"
#include "core/audio/editjob.h"
#include "core/audio/sharedaudio.h"
#include "core/audio/wavedit.h"
#include "core/audio/wavfile.h"

namespace {

// The most a selection can hold for the clipboard, with room for the format's bytes.
constexpr qint64 maxClipboardBytes = std::numeric_limits<int>::max() - 1024;

} // namespace

void MainWindow::copySelection()
{
    if (recordingSession->hasSelection())
        copySpan(recordingSession->selectionStartMs(), recordingSession->selectionEndMs());
}

void MainWindow::copySpan(double startMs, double endMs)
{
    const double startFraction = recordingFraction(startMs, recordingSession->lengthMs());
    const double endFraction = recordingFraction(endMs, recordingSession->lengthMs());

    // Only the selected frames are read: the recording may be far larger than memory.
    WavFile headers;
    QVector<WavDataSpan> spans;
    QFile in(currentWavPath);
    if (!in.open(QIODevice::ReadOnly) || !readWavHeaders(in, &headers, &spans))
        return;
    const int frame = headers.frameBytes();
    const DataRange range = selectionRange(quint64(wavDataBytes(spans)), startFraction, endFraction, frame);
    if (range.length() > quint64(maxClipboardBytes)) {
        showMessage(tr("Error"), tr("The selection is too large to copy."));
        return;
    }
    QByteArray samples;
    if (!readWavFrames(in, spans, frame, qint64(range.start) / frame, qint64(range.length()) / frame, &samples)) {
        showMessage(tr("Error"), tr("Error reading temp (wav) file."));
        return;
    }
    auto *mime = new QMimeData;
    mime->setData(clipboardMimeType(), headers.format().toBytes() + samples);
    // Other programs take a WAV file; a large one is left out, as every program that looks
    // at the clipboard might take it in whole.
    if (qint64(samples.size()) + 1024 <= maxSharedWavBytes) {
        const QByteArray wav = sharedWavImage(headers, samples);
        for (const QString &type : sharedWavMimeTypes())
            mime->setData(type, wav);
    }
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

void MainWindow::pasteAtCursor()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime)
        return;
    // Another instance's audio comes with its format, which must match; other programs'
    // comes as a file, converted when it must be.
    if (mime->hasFormat(clipboardMimeType())) {
        pastePrivateAudio(mime->data(clipboardMimeType()));
        return;
    }
    pasteSharedAudio(*mime);
}

void MainWindow::pastePrivateAudio(const QByteArray &payload)
{
    if (payload.isEmpty())
        return;
    // Any program can put data under this format: it is checked before anything changes.
    const ClipboardAudio clip = parseClipboardPayload(payload);

    WavFile file;
    QVector<WavDataSpan> spans;
    const bool readable = readWavHeaders(currentWavPath, &file, &spans);
    const bool fits = readable && clip.hasHeader && clip.format == file.format();
    // Audio of the right format but not one whole frame of it: nothing to paste.
    if (fits && clip.audio.isEmpty())
        return;
    if (!readable || !fits) {
        prepareForEdit();
        showMessage(tr("Error"),
                    !readable ? tr("Error reading temp (wav) file.")
                              : tr("Source and destination audio formats do not match."));
        return;
    }
    EditRequest request;
    request.kind = EditRequest::Kind::Insert;
    request.audio = clip.audio;
    insertClipboardAudio(request);
}

void MainWindow::insertClipboardAudio(EditRequest request)
{
    request.startFraction = recordingFraction(recordingSession->cursorMs(), recordingSession->lengthMs());
    const int oldDurationMs = recordingSession->lengthMs();
    const double atMs = recordingSession->cursorMs();

    // The samples go from the state file to the next one a block at a time, as for Delete.
    EditStep step;
    step.label = pasteLabel();
    step.marksEdit = [this, atMs, oldDurationMs] {
        const double inserted = recordingSession->lengthMs() - oldDurationMs;
        return marksEditOf(MarksEdit::Kind::Insert, atMs, atMs + inserted);
    };
    startEdit(std::move(request), step);
}

void MainWindow::clipboardChanged()
{
    // The list of formats is enough: the audio may be large, and another program serves
    // it only when it is asked for, which is when the user pastes.
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    bool offered = mime && (mime->hasFormat(clipboardMimeType()) || mime->hasFormat(sharedUriListMimeType()));
    for (const QString &type : sharedWavMimeTypes())
        offered = offered || (mime && mime->hasFormat(type));
    actionState.clipboardHasAudio = offered;
    updateActions();
}
