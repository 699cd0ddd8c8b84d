#ifndef TARDIVOX_WAVEDIT_H
#define TARDIVOX_WAVEDIT_H

#include <QByteArray>
#include <QtGlobal>

#include <functional>

#include "core/audio/wavfile.h"

// Byte arithmetic of the edits on a data chunk. Every offset is a multiple of the
// frame size, so an edit never splits a frame.

// Bytes [start, end) of a data chunk.
struct DataRange
{
    quint64 start = 0;
    quint64 end = 0;
    quint64 length() const { return end - start; }
};

// The share of a recording of durationMs that time ms stands for. Not clamped; 0 for an
// empty recording.
double recordingFraction(double ms, int durationMs);

// size x fraction truncated toward zero, then lowered to a multiple of frameBytes. A
// fraction below 0 counts as 0, one above 1 as 1.
quint64 frameAlignedOffset(quint64 size, double fraction, int frameBytes);

// The frames a selection covers in a data chunk of size bytes. The end never lies
// before the start.
DataRange selectionRange(quint64 size, double startFraction, double endFraction, int frameBytes);

// The file with bytes [start, end) of its data removed; riffSize drops by as much.
WavFile deleteRange(const WavFile &file, DataRange range);

// The file with only bytes [start, end) of its data kept; riffSize drops by the rest.
WavFile cropToRange(const WavFile &file, DataRange range);

// Clipboard payload: the 16-byte image of the file's WavFormat, then the bytes of range.
QByteArray clipboardPayload(const WavFile &file, DataRange range);

// A payload from the clipboard, which any program may have put there.
struct ClipboardAudio
{
    // At least the 16 bytes of the format image were there.
    bool hasHeader = false;
    WavFormat format;
    // The bytes after the header, cut to whole frames of format.
    QByteArray audio;
};
ClipboardAudio parseClipboardPayload(const QByteArray &payload);

// The file with audio inserted into its data at fraction (clamped to 0..1, frame
// aligned); riffSize grows by the bytes inserted. Audio is cut to whole frames of the
// file. False when the result would not fit memory.
bool insertAudio(const WavFile &file, double fraction, const QByteArray &audio, WavFile *result);

// What an edit of a file on disk came to.
enum class FileEdit { Done, ReadFailed, WriteFailed, Cancelled };

// Told the share of the new data written, 0 to 1, a block at a time; returning false stops
// the edit, which then comes to Cancelled and leaves target as it was.
using EditProgress = std::function<bool(double fraction)>;

// Delete (or, with crop, Crop) of the frames a selection covers, from the WAV file source
// into target, a block at a time, so that the samples are never held: the record read as
// readWavFile() would read it, its data joined. Each byte of the new data also goes to sink,
// with the record's headers (its data chunk empty). target is replaced only when whole.
using EditSink = std::function<void(const WavFile &headers, const char *bytes, qint64 n)>;
FileEdit editWavFile(const QString &source, const QString &target, double startFraction, double endFraction,
                     bool crop, const EditSink &sink, WavFile *headers,
                     const EditProgress &progress = EditProgress());

// Paste of audio into the WAV file source at fraction, as insertAudio() places it, into
// target the same way: the file's samples are never held, only audio.
FileEdit insertIntoWavFile(const QString &source, const QString &target, double fraction, const QByteArray &audio,
                           const EditSink &sink, WavFile *headers,
                           const EditProgress &progress = EditProgress());

#endif // TARDIVOX_WAVEDIT_H
