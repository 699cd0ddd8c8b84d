#ifndef TARDIVOX_PRACTICEKEEPER_H
#define TARDIVOX_PRACTICEKEEPER_H

#include <QObject>
#include <QString>

#include <functional>

#include "core/practice/practicerecord.h"
#include "core/practice/practicestore.h"

class QTimer;
template <typename T>
class QFutureWatcher;

// The practice record of the recording a session has open: read when it is opened, saved
// within a moment of each change by the user off the caller's thread, merged with what
// another instance wrote meanwhile, and saved at once before another is opened or at close.
// A recording never practised with leaves no record behind.
class PracticeKeeper : public QObject
{
    Q_OBJECT

public:
    // current: the record as the session holds it now.
    explicit PracticeKeeper(std::function<PracticeRecord()> current, QObject *parent = nullptr);
    ~PracticeKeeper() override;

    // The record of recordingPath, in the data folder (the one holding config.ini), as it is
    // on disk. Saves of the one before stop; changes count again once begin() is called.
    PracticeRecordFile open(const QString &dataFolder, const QString &recordingPath);
    // What the session holds now is what later changes are changes from.
    void begin(const PracticeRecordFile &file);

    // Another recording is shown, whose record is not open yet: nothing is saved meanwhile.
    void forget();

    // The user changed something: the record is saved once the changes pause.
    void changed();
    // Saves now what there is to save, once a save under way has finished. False, with the
    // reason, when nothing could be written; without reason the failure is announced.
    bool saveNow(QString *reason = nullptr);
    // No save runs on and none starts.
    void stop();
    // A save is due or under way.
    bool savePending() const;

    QString recordingPath() const { return m_recording; }
    QString folder() const;

signals:
    // For the status bar: a record not saved, or read only in part.
    void note(const QString &text);

private:
    bool toSave(const PracticeRecord &ours) const;
    void startSave();
    // Waits for the save under way, if any, and takes its result.
    void finishSave();
    void saved(const PracticeSaveResult &result, const PracticeRecord &ours, bool sayFailure);

    std::function<PracticeRecord()> m_current;
    QString m_dataFolder;
    // The recording it is the record of: no other's is written with it.
    QString m_recording;
    // The recording open() read the record of.
    QString m_opened;
    PracticeRecord m_base;
    PracticeRecordFile m_known;
    // The user practised since the recording was opened.
    bool m_practised = false;
    // Between open() and begin(): what the record sets is no change.
    bool m_opening = false;
    // Said already, for this recording.
    bool m_notAFileSaid = false;
    bool m_failureSaid = false;
    // Restarted by each change.
    QTimer *m_timer = nullptr;
    // The save under way, and the record it writes.
    QFutureWatcher<PracticeSaveResult> *m_saving = nullptr;
    PracticeRecord m_savingOurs;
    // A change came while it ran: another save follows it.
    bool m_saveAgain = false;
};

#endif // TARDIVOX_PRACTICEKEEPER_H
