// Where the lines come from: the file beside the recording or one the user opens, a video's
// own text streams, the practice record; the same for the translation under them.
#include "core/session/linepractice.h"

#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include "core/session/recordingsession.h"
#include "core/subtitles/subtitlefile.h"
#include "core/subtitles/subtitlesibling.h"

namespace {

// Containers that may hold text subtitle streams.
bool mayHoldSubtitleStreams(const QString &path)
{
    // QFileInfo::suffix() gives what follows the last dot, without the dot, so "Lesson.part1.MKV"
    // is looked up as "mkv". A path with no suffix, the empty one included, is not in the list.
    static const QStringList containers{"mkv", "mka", "webm", "mp4", "m4v", "m4a", "mov", "3gp"};
    return containers.contains(QFileInfo(path).suffix().toLower());
}

} // namespace

QString LinePractice::workFolder() const
{
    // Until setWorkFolder() has given a function, the stream readers get an empty path; calling an
    // empty std::function would throw.
    return m_workFolder ? m_workFolder() : QString();
}

void LinePractice::loadFor(const QString &recording)
{
    // All that belonged to the recording before goes first: the returns below would otherwise
    // leave its lines shown, and openSubtitleTrack() reads with m_streamOffsetMs.
    m_streams.clear();
    m_streamOffsetMs = 0.0;
    m_loadNote.clear();
    m_session->setTranscript(Transcript());
    m_session->setTranslation(Transcript());
    if (!recording.isEmpty()) {
        const QString sibling = findSiblingSubtitle(recording, QLocale().name());
        // A sibling that cannot be read does not end the search: openSubtitleFile() has told the
        // problem, and the recording's own streams are tried next.
        if (!sibling.isEmpty() && openSubtitleFile(sibling)) {
            offerSiblingTranslation(findSiblingTranslation(recording, sibling, QLocale().name()));
            return;
        }
    }
    // An empty recording ends here too, having no suffix, so no probe is run for it.
    if (!mayHoldSubtitleStreams(recording)) {
        emit streamsChanged();
        return;
    }
    const SubtitleProbe probe = probeSubtitleStreams(recording, workFolder());
    if (!probe.ok()) {
        // The recording itself opened; its subtitles are only missing.
        emit note(probe.error);
        emit streamsChanged();
        return;
    }
    // Streams and offset are kept before a track is opened, since openSubtitleTrack() and
    // openTranslationTrack() both pass the offset to the reader.
    m_streams = probe.streams;
    m_streamOffsetMs = probe.offsetMs;
    const int track = chooseSubtitleTrack(probe.streams, QLocale().name());
    // A translation is looked for only once subtitles are shown, and the choice is told which
    // track they took. Tracks count from 0 and the note from 1: track 2 is called "Text stream 3".
    if (track >= 0 && openSubtitleTrack(track)) {
        const int translation = chooseTranslationTrack(probe.streams, track, QLocale().name());
        if (translation >= 0 && openTranslationTrack(translation))
            emit note(tr("Text stream %1 is shown as the translation.").arg(translation + 1));
    }
    emit streamsChanged();
}

bool LinePractice::openSubtitleFile(const QString &path)
{
    const SubtitleLoad load = readSubtitleFile(path);
    if (!load.ok()) {
        emit problem(tr("Subtitles"), load.error);
        return false;
    }
    // A broken cue does not refuse the file: the lines that were read are still shown, and the
    // notice goes to a box. Any other notice is a status note, kept in m_loadNote so that
    // offerSiblingTranslation() can repeat it before its own.
    if (load.brokenCue)
        emit problem(tr("Subtitles"), load.notice);
    else if (!load.notice.isEmpty())
        emit note(m_loadNote = load.notice);
    // The absolute path becomes the transcript's source, which applyTranscriptOf() compares with
    // the path in the record; a relative one would not match and the file would be read again.
    m_session->setTranscript(Transcript(load.lines, QFileInfo(path).absoluteFilePath()));
    return true;
}

bool LinePractice::openSubtitleTrack(int track)
{
    // The path is the session's, not one passed in, so the session must already hold the recording
    // that loadFor() was called with.
    const QString recording = m_session->recordingPath();
    const SubtitleLoad load = readSubtitleStream(recording, track, m_streamOffsetMs, workFolder());
    if (!load.ok()) {
        emit problem(tr("Subtitles"), load.error);
        return false;
    }
    if (!load.notice.isEmpty())
        emit note(m_loadNote = load.notice);
    // The recording's own path with a track number marks lines as coming from a stream;
    // applyTranscriptOf() tells a stream from a file by that path.
    m_session->setTranscript(Transcript(load.lines, recording, track));
    return true;
}

bool LinePractice::openTranslationFile(const QString &path)
{
    const SubtitleLoad load = readSubtitleFile(path);
    const QString name = QFileInfo(path).fileName();
    // Only a whole file is shown as the translation; the one shown until now stays.
    QString problemText = load.ok() ? (load.brokenCue ? load.notice : QString()) : load.error;
    // A file that reads well but has no lines would replace the translation with nothing, so it
    // counts as a problem like the others.
    if (problemText.isEmpty() && load.lines.isEmpty())
        problemText = tr("%1 holds no subtitle lines.").arg(name);
    if (!problemText.isEmpty()) {
        emit problem(tr("Translation"), tr("%1\nThe translation was not changed.").arg(problemText));
        return false;
    }
    if (!load.notice.isEmpty())
        emit note(load.notice);
    m_session->setTranslation(Transcript(load.lines, QFileInfo(path).absoluteFilePath()));
    return true;
}

bool LinePractice::openTranslationTrack(int track)
{
    const QString recording = m_session->recordingPath();
    const SubtitleLoad load = readSubtitleStream(recording, track, m_streamOffsetMs, workFolder());
    // Stricter than openSubtitleTrack(), which takes a stream without lines. The reason is a note
    // and not a box, as loadFor() also tries a translation track nobody asked for.
    if (!load.ok() || load.lines.isEmpty()) {
        emit note(load.ok() ? tr("Text stream %1 holds no lines.").arg(track + 1) : load.error);
        return false;
    }
    m_session->setTranslation(Transcript(load.lines, recording, track));
    return true;
}

void LinePractice::offerSiblingTranslation(const QString &path)
{
    if (path.isEmpty())
        return;
    // Offered, not asked for: one that cannot be read whole is only noted.
    const SubtitleLoad load = readSubtitleFile(path);
    const QString name = QFileInfo(path).fileName();
    if (!load.ok() || load.brokenCue || load.lines.isEmpty()) {
        // The read error comes first, then the broken cue, then the lack of lines, so the reason
        // told is the earliest one that applies.
        const QString why = !load.ok() ? load.error : load.brokenCue ? load.notice : tr("%1 holds no subtitle lines.").arg(name);
        emit note(tr("Not shown as the translation: %1").arg(why));
        return;
    }
    m_session->setTranslation(Transcript(load.lines, QFileInfo(path).absoluteFilePath()));
    // After what the subtitles' file had to say, if anything.
    const QString offered = tr("%1 is shown as the translation (File > Open Translation to choose another).").arg(name);
    emit note(m_loadNote.isEmpty() ? offered : m_loadNote + QLatin1Char(' ') + offered);
}

void LinePractice::applyRecord(const PracticeRecord &record)
{
    applyTranscriptOf(record);
    applyTranslationOf(record);
}

void LinePractice::applyTranscriptOf(const PracticeRecord &record)
{
    if (!record.lines.isEmpty()) {
        // Found or edited: the record holds them, whatever the file beside says now.
        m_session->setTranscript(Transcript::ownLines(record.lines, record.subtitlePath, record.subtitleTrack));
        // The line is an index into the lines just set, so it has to follow them.
        m_session->goToLine(record.line);
        return;
    }
    const Transcript &shown = m_session->transcript();
    if (record.subtitlePath.isEmpty())
        return;
    // Streams of one recording share its path, so the track has to match as well: with track 0
    // shown and track 1 in the record, the path alone would call them the same.
    const bool sameSource = shown.sourcePath() == record.subtitlePath && shown.track() == record.subtitleTrack;
    if (!sameSource) {
        // A file since moved or a stream no longer there leaves what was found at open.
        if (record.subtitlePath == m_session->recordingPath()) {
            // Only a track found by the probe is opened; when none matches, the loop does nothing
            // and no problem is told.
            for (const SubtitleStream &stream : m_streams) {
                if (stream.track == record.subtitleTrack)
                    openSubtitleTrack(stream.track);
            }
        } else if (QFileInfo(record.subtitlePath).isFile()) {
            openSubtitleFile(record.subtitlePath);
        }
    }
    if (m_session->transcript().sourcePath() == record.subtitlePath)
        m_session->goToLine(record.line);
}

void LinePractice::applyTranslationOf(const PracticeRecord &record)
{
    const Transcript &shown = m_session->translation();
    // Without a translation in the record, the one found at open stays; one already shown from the
    // same source is not read a second time.
    if (record.translationPath.isEmpty()
        || (shown.sourcePath() == record.translationPath && shown.track() == record.translationTrack))
        return;
    // A file since moved or a stream no longer there leaves none.
    if (record.translationPath == m_session->recordingPath()) {
        for (const SubtitleStream &stream : m_streams) {
            if (stream.track == record.translationTrack)
                openTranslationTrack(stream.track);
        }
    } else if (QFileInfo(record.translationPath).isFile()) {
        openTranslationFile(record.translationPath);
    }
}
