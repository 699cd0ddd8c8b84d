#include "core/session/editcontroller.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <cerrno>
#include <limits>
#include <utility>

#include "core/audio/clipboardformat.h"
#include "core/audio/edithistory.h"
#include "core/audio/sharedaudio.h"
#include "core/audio/wavedit.h"
#include "core/audio/wavfile.h"
#include "core/session/recordingsession.h"

namespace {

// The most a selection can hold for the clipboard, with room for the format's bytes.
constexpr qint64 maxClipboardBytes = std::numeric_limits<int>::max() - 1024;

} // namespace

void EditController::copyToClipboard(double startMs, double endMs)
{
    if (QMimeData *mime = copySpan(startMs, endMs))
        QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

QMimeData *EditController::copySpan(double startMs, double endMs)
{
    const double startFraction = recordingFraction(startMs, m_session->lengthMs());
    const double endFraction = recordingFraction(endMs, m_session->lengthMs());

    // Only the selected frames are read: the recording may be far larger than memory.
    WavFile headers;
    QVector<WavDataSpan> spans;
    QFile in(m_hooks.shownFile());
    if (!in.open(QIODevice::ReadOnly) || !readWavHeaders(in, &headers, &spans))
        return nullptr;
    const int frame = headers.frameBytes();
    const DataRange range = selectionRange(quint64(wavDataBytes(spans)), startFraction, endFraction, frame);
    if (range.length() > quint64(maxClipboardBytes)) {
        emit failed(tr("The selection is too large to copy."));
        return nullptr;
    }
    QByteArray samples;
    if (!readWavFrames(in, spans, frame, qint64(range.start) / frame, qint64(range.length()) / frame, &samples)) {
        emit failed(tr("Error reading temp (wav) file."));
        return nullptr;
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
    return mime;
}

bool EditController::offersAudio(const QMimeData *mime)
{
    if (!mime)
        return false;
    bool offered = mime->hasFormat(clipboardMimeType()) || mime->hasFormat(sharedUriListMimeType());
    for (const QString &type : sharedWavMimeTypes())
        offered = offered || mime->hasFormat(type);
    return offered;
}

void EditController::paste(const QMimeData *mime)
{
    if (!mime)
        return;
    // Another instance's audio comes with its format, which must match; other programs'
    // comes as a file, converted when it must be.
    if (mime->hasFormat(clipboardMimeType())) {
        pastePrivate(mime->data(clipboardMimeType()));
        return;
    }
    pasteShared(*mime);
}

void EditController::pastePrivate(const QByteArray &payload)
{
    if (payload.isEmpty())
        return;
    // Any program can put data under this format: it is checked before anything changes.
    const ClipboardAudio clip = parseClipboardPayload(payload);

    WavFile file;
    QVector<WavDataSpan> spans;
    const bool readable = readWavHeaders(m_hooks.shownFile(), &file, &spans);
    const bool fits = readable && clip.hasHeader && clip.format == file.format();
    // Audio of the right format but not one whole frame of it: nothing to paste.
    if (fits && clip.audio.isEmpty())
        return;
    if (!readable || !fits) {
        emit aboutToLoad();
        emit failed(!readable ? tr("Error reading temp (wav) file.")
                              : tr("Source and destination audio formats do not match."));
        return;
    }
    EditRequest request;
    request.kind = EditRequest::Kind::Insert;
    request.audio = clip.audio;
    insert(request);
}

void EditController::insert(EditRequest request)
{
    request.startFraction = recordingFraction(m_session->cursorMs(), m_session->lengthMs());
    const int oldDurationMs = m_session->lengthMs();
    const double atMs = m_session->cursorMs();

    // The samples go from the state file to the next one a block at a time, as for Delete.
    Step step;
    step.label = pasteLabel();
    step.marksEdit = [this, atMs, oldDurationMs] {
        const double inserted = m_session->lengthMs() - oldDurationMs;
        return marksEditOf(MarksEdit::Kind::Insert, atMs, atMs + inserted);
    };
    start(std::move(request), step);
}

void EditController::failPaste(const QString &reason)
{
    emit failed(tr("The audio on the clipboard cannot be pasted: %1.").arg(reason));
}
