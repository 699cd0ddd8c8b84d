/*
 * Saves the practice record of the open recording a moment after it changes. changed() starts a
 * timer, startSave() then writes on a worker thread, and saveNow() writes at once on the caller's.
 * A save carries the state now, the state last known saved (m_base) and the file as last known
 * (m_known); a successful one renews the last two. open() and then begin() start a recording, and
 * changes reported between them are ignored.
 */
#include "core/session/practicekeeper.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent>

namespace {

// The record is written this long after the last of a run of changes.
constexpr int saveDelayMs = 500;

} // namespace

PracticeKeeper::PracticeKeeper(std::function<PracticeRecord()> current, QObject *parent)
    : QObject(parent)
    , m_current(std::move(current))
    , m_timer(new QTimer(this))
{
    // Starting a running QTimer restarts it, so a run of changes ends in one timeout.
    m_timer->setSingleShot(true);
    m_timer->setInterval(saveDelayMs);
    connect(m_timer, &QTimer::timeout, this, &PracticeKeeper::startSave);
}

PracticeKeeper::~PracticeKeeper()
{
    // Waits for a write under way but starts none: changes still waiting for the timer need
    // saveNow() before this.
    stop();
}

QString PracticeKeeper::folder() const
{
    return practiceFolder(m_dataFolder);
}

PracticeRecordFile PracticeKeeper::open(const QString &dataFolder, const QString &recordingPath)
{
    // The record of the recording shown before was saved before it was replaced.
    stop();
    // Empty until begin(), which keeps toSave() from writing anything while the new recording is
    // being set up; m_opened holds the path meanwhile.
    m_recording.clear();
    m_opening = true;
    m_dataFolder = dataFolder;
    PracticeRecordFile file;
    if (!recordingPath.isEmpty())
        file = readPracticeRecord(dataFolder, recordingPath);
    m_opened = recordingPath;
    return file;
}

void PracticeKeeper::begin(const PracticeRecordFile &file)
{
    if (file.capped) {
        emit note(tr("Only the first %L1 markers and %L2 loops of \"%3\" were read.")
                      .arg(practiceMarkerCap)
                      .arg(practiceLoopCap)
                      .arg(QFileInfo(m_opened).fileName()));
    }
    m_recording = m_opened;
    m_known = file;
    m_practised = false;
    m_notAFileSaid = false;
    m_failureSaid = false;
    m_saveAgain = false;
    m_opening = false;
    // What the owner holds now is what later changes are measured against, so the record read has
    // to be applied before begin(), or applying it would look like a change.
    m_base = m_current();
}

void PracticeKeeper::forget()
{
    stop();
    m_recording.clear();
}

void PracticeKeeper::changed()
{
    if (m_opening || m_recording.isEmpty())
        return;
    m_practised = true;
    m_timer->start();
}

bool PracticeKeeper::savePending() const
{
    return m_timer->isActive() || m_saving;
}

bool PracticeKeeper::toSave(const PracticeRecord &ours) const
{
    if (m_recording.isEmpty() || ours == m_base)
        return false;
    // A record in use keeps the cursor too; none is made, nor one ignored replaced, for it alone.
    if (m_known.state == PracticeRecordFile::State::Valid)
        return true;
    // With the cursor put back to its old place, a state that differs in nothing else equals
    // m_base: moving from 1000 to 5000 ms alone makes no record.
    PracticeRecord practised = ours;
    practised.cursorMs = m_base.cursorMs;
    return m_practised && practised != m_base;
}

void PracticeKeeper::startSave()
{
    // One write at a time: the next needs the m_base and m_known that this one will leave, so it
    // is only remembered and started when this one is done.
    if (m_saving) {
        m_saveAgain = true;
        return;
    }
    const PracticeRecord ours = m_current();
    if (!toSave(ours))
        return;
    const PracticeSave save{ours, m_base, m_known};
    auto *watcher = new QFutureWatcher<PracticeSaveResult>(this);
    m_saving = watcher;
    // The user may change more during the write. Only what was handed over may become m_base, or
    // the later changes would pass for saved.
    m_savingOurs = ours;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        // finishSave took it already.
        if (m_saving != watcher)
            return;
        // Cleared before startSave() below, which would otherwise find a write under way and only
        // set m_saveAgain again.
        m_saving = nullptr;
        saved(watcher->result(), m_savingOurs, true);
        if (m_saveAgain) {
            m_saveAgain = false;
            startSave();
        }
    });
    // The future is set after the connection, so a write that ends quickly is still heard. The
    // worker gets copies of its arguments, which later edits do not touch.
    watcher->setFuture(QtConcurrent::run(&storePracticeRecord, m_dataFolder, m_recording, save));
}

void PracticeKeeper::finishSave()
{
    QFutureWatcher<PracticeSaveResult> *watcher = m_saving;
    if (!watcher)
        return;
    // Cleared first, so that the finished signal still to come only deletes the watcher and the
    // result is not taken twice.
    m_saving = nullptr;
    watcher->waitForFinished();
    saved(watcher->result(), m_savingOurs, true);
}

void PracticeKeeper::saved(const PracticeSaveResult &result, const PracticeRecord &ours, bool sayFailure)
{
    const QString name = QFileInfo(m_recording).fileName();
    switch (result.state) {
    case PracticeSaveResult::State::Saved:
        // m_base moves on only here. After a failure the state still differs from it, so the next
        // change or saveNow() tries again.
        m_base = ours;
        m_known = result.file;
        m_failureSaid = false;
        break;
    case PracticeSaveResult::State::NotAFile:
        if (!m_notAFileSaid) {
            emit note(tr("The loops, markers and settings of \"%1\" are not saved: %2 is %3.")
                          .arg(name, QDir::toNativeSeparators(practiceRecordPath(m_dataFolder, m_recording)),
                               result.reason));
        }
        m_notAFileSaid = true;
        break;
    case PracticeSaveResult::State::NoRecording:
        break;
    case PracticeSaveResult::State::Failed:
        if (sayFailure && !m_failureSaid) {
            emit note(tr("The loops, markers and settings of \"%1\" could not be saved in %2: %3.")
                          .arg(name, QDir::toNativeSeparators(folder()), result.reason));
            m_failureSaid = true;
        }
        break;
    }
}

bool PracticeKeeper::saveNow(QString *reason)
{
    m_timer->stop();
    // The write under way ends first, so that toSave() compares with what it left. A repeat it was
    // asked for is dropped, as the save below takes the newest state.
    finishSave();
    m_saveAgain = false;
    if (m_recording.isEmpty())
        return true;
    const PracticeRecord ours = m_current();
    if (!toSave(ours))
        return true;
    const PracticeSave save{ours, m_base, m_known};
    const PracticeSaveResult result = storePracticeRecord(m_dataFolder, m_recording, save);
    // A caller that takes the reason tells the failure itself, so no note is sent then.
    saved(result, ours, !reason);
    if (result.state != PracticeSaveResult::State::Failed)
        return true;
    if (reason)
        *reason = result.reason;
    return false;
}

void PracticeKeeper::stop()
{
    m_timer->stop();
    if (QFutureWatcher<PracticeSaveResult> *watcher = m_saving) {
        m_saving = nullptr;
        // Disconnected before the wait, so the result of a recording being left does not reach
        // saved(). The handler that would delete the watcher is gone with it, hence the
        // deleteLater() here.
        watcher->disconnect(this);
        watcher->waitForFinished();
        watcher->deleteLater();
    }
}
