#ifndef TARDIVOX_OPENJOB_H
#define TARDIVOX_OPENJOB_H

#include <QString>

#include "core/files/backgroundjob.h"
#include "core/files/stagedsource.h"

class QThread;

// Stages a recording's file (stagedsource.h) on a thread of its own, so that the window
// answers its user meanwhile, telling how far it is (of the file) and stopping when told
// to; once it has ended, result() says what became of it. A job that is cancelled, fails, or goes before its result is
// taken leaves no staged file behind.
class OpenJob : public BackgroundJob
{
    Q_OBJECT

public:
    OpenJob(const QString &path, const QString &staged, QObject *parent = nullptr);
    ~OpenJob() override;

    QString path() const { return sourcePath; }
    QString stagedPath() const { return staged; }

    void start();

    const StagedSource &result() const { return outcome; }
    // The staged file is the caller's from now on: the job no longer removes it.
    void takeResult() { taken = true; }

private:
    void ended();

    QString sourcePath;
    QString staged;
    QThread *worker = nullptr;
    StagedSource outcome;
    bool taken = false;
};

#endif // TARDIVOX_OPENJOB_H
