#include "core/playback/playbacksession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMediaPlayer>

#include "core/playback/filterrender.h"
#include "core/session/recordingsession.h"

namespace {

QString temporaryCopyName()
{
    static int run = 0;
    return QDir::temp().filePath(QStringLiteral("tardivox-%1-filtered-%2.wav")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(++run));
}

} // namespace

void PlaybackSession::followFilters(const RecordingSession *recording)
{
    connect(recording, &RecordingSession::settingsChanged, this,
            [this](const SoundSettings &settings) { setFilters(settings.filters); });
    setFilters(recording->settings().filters);
}

void PlaybackSession::setFilters(const FilterSettings &filters)
{
    if (filters == fileFilters)
        return;
    fileFilters = filters;
    filterFailedFor.clear();
    refilter();
    removeSupersededWorkFiles();
}

PlaybackSession::PlayerFiles &PlaybackSession::filesOf(const QMediaPlayer *player)
{
    return player == wholePlayer ? wholeFiles : partFiles;
}

const PlaybackSession::PlayerFiles &PlaybackSession::filesOf(const QMediaPlayer *player) const
{
    return player == wholePlayer ? wholeFiles : partFiles;
}

QString PlaybackSession::playerFile(const QMediaPlayer *player) const
{
    return filesOf(player).played;
}

const PlaybackSession::FilteredCopy *PlaybackSession::readyCopy(const QString &source) const
{
    for (const FilteredCopy &copy : filteredCopies) {
        if (copy.source == source && copy.filters == fileFilters)
            return &copy;
    }
    return nullptr;
}

QString PlaybackSession::filteredCopyOf(const QString &path) const
{
    const FilteredCopy *copy = fileFilters.isNeutral() ? nullptr : readyCopy(path);
    return copy ? copy->path : QString();
}

QString PlaybackSession::fileFor(const QMediaPlayer *player, const QString &path) const
{
    // No filter, no copy: the file itself, sample for sample.
    if (liveOn || path.isEmpty() || fileFilters.isNeutral())
        return path;
    if (const FilteredCopy *copy = readyCopy(path))
        return copy->path;
    // Until the copy is made, a player already playing this file plays on what it had.
    const PlayerFiles &files = filesOf(player);
    return files.source == path && !files.played.isEmpty() ? files.played : path;
}

void PlaybackSession::refilter()
{
    QStringList wanted;
    if (!liveOn && !fileFilters.isNeutral()) {
        for (QMediaPlayer *player : {wholePlayer, partPlayer}) {
            const PlayerFiles &files = filesOf(player);
            if (!files.source.isEmpty())
                wanted << files.source;
        }
        // A finished render is filtered before it takes over.
        if (!now.path.isEmpty() && (!now.snippet || now.renderReady))
            wanted << now.path;
    }
    // What no player will play with these filters is not made.
    for (FilterRender *render : qAsConst(filterRenders)) {
        if (render->filters() != fileFilters || !wanted.contains(render->source()))
            render->cancel();
    }
    for (const QString &source : qAsConst(wanted)) {
        if (!readyCopy(source) && !filterFailedFor.contains(source))
            startFiltering(source);
    }
    for (QMediaPlayer *player : {wholePlayer, partPlayer}) {
        const PlayerFiles &files = filesOf(player);
        // A take-over under way keeps its render; the copy takes over after it.
        if (player == wholePlayer && takingOver())
            continue;
        if (!files.source.isEmpty() && fileFor(player, files.source) != files.played)
            swapPlayerFile(player);
    }
}

void PlaybackSession::startFiltering(const QString &source)
{
    for (const FilterRender *render : qAsConst(filterRenders)) {
        if (render->source() == source && render->filters() == fileFilters && !render->wasCancelled())
            return;
    }
    const QString destination = filteredNamer ? filteredNamer() : temporaryCopyName();
    addWorkFile(destination);
    auto *render = new FilterRender(source, destination, fileFilters);
    filterRenders.append(render);
    // Queued to this thread: the copy is taken up here, then the thread released.
    connect(render, &QThread::finished, this, [this, render] { filteringEnded(render); });
    render->start();
}

void PlaybackSession::filteringEnded(FilterRender *render)
{
    filterRenders.removeOne(render);
    if (render->succeeded() && render->filters() == fileFilters) {
        filteredCopies.append({render->source(), render->filters(), render->destination()});
    } else if (!render->wasCancelled() && render->filters() == fileFilters) {
        filterFailedFor << render->source();
        emit filteringFailed(render->source(), render->failureReason());
    }
    render->deleteLater();
    refilter();
    removeSupersededWorkFiles();
}

void PlaybackSession::swapPlayerFile(QMediaPlayer *player)
{
    const QString source = filesOf(player).source;
    const qint64 at = player->position();
    const bool paused = player->state() == QMediaPlayer::PausedState;
    const bool playing = player->state() == QMediaPlayer::PlayingState
        && player->mediaStatus() != QMediaPlayer::EndOfMedia;
    if (playing && player == activePlayer()) {
        // Where it was: the playhead waits until the new file plays on from there.
        startPlayerAt(player, source, double(at));
    } else {
        setPlayerFile(player, source);
        player->setPosition(at);
        if (paused)
            player->pause();
    }
    if (filesOf(player).played != source)
        emit filteredCopyHeard(filesOf(player).played);
}

QStringList PlaybackSession::filteredFilesInUse(const QStringList &sources) const
{
    // The copy a player has of a file still heard, even with the filters before: it plays
    // until the new copy takes over.
    QStringList used;
    for (const PlayerFiles *files : {&wholeFiles, &partFiles}) {
        if (files->played != files->source && sources.contains(files->source))
            used << files->played;
    }
    for (const FilteredCopy &copy : filteredCopies) {
        if (sources.contains(copy.source) && copy.filters == fileFilters)
            used << copy.path;
    }
    // A run writes its file until its end has been handled.
    for (const FilterRender *render : filterRenders)
        used << render->destination();
    return used;
}

void PlaybackSession::waitForFiltering()
{
    const QList<FilterRender *> renders = filterRenders;
    filterRenders.clear();
    for (FilterRender *render : renders) {
        disconnect(render, nullptr, this, nullptr);
        delete render; // cancels and waits
    }
}
