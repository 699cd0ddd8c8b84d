#ifndef TARDIVOX_WORKSPACE_H
#define TARDIVOX_WORKSPACE_H

#include <QDateTime>
#include <QString>

#include <functional>

#include <sys/types.h>

// The folder name of the workspace inside the temp location.
QString workspaceFolderName(); // "TRDVX"

// Makes sure the workspace folder exists and is private to `owner`, and returns its path
// (no trailing slash). The shared "TRDVX" is used when it is a real folder of the owner;
// one that belongs to someone else or is a symbolic link is never entered: then the
// per-user folder "TRDVX-<uid>" beside it is used. A new folder gets owner-only
// permissions. The path is returned even when the folder could not be made; the writer
// that then fails reports it.
QString prepareWorkspaceFolder(const QString &tempLocation, uid_t owner);

// The same for the current user in the platform's temp location.
QString prepareWorkspaceFolder();

// A work file name: process id, infix ("_", "_s_", "_ps_" or "_p_"), edit state, ".wav".
QString workFileBaseName(qint64 processId, const QString &infix, int n);

// The names of one instance's work files in the workspace folder.
class WorkFileNames
{
public:
    explicit WorkFileNames(qint64 processId = 0) : pid(processId) {}

    qint64 processId() const { return pid; }
    // The workspace folder, made ready as prepareWorkspaceFolder() does.
    QString folder() const;
    // "<folder>/<pid><infix><n>.wav"
    QString workFileName(const QString &infix, int n) const;
    // The file of edit state n (infix "_").
    QString editStateFileName(int n) const;
    // A name of state n that no earlier call gave: "<folder>/<pid><infix><n>-<run>.wav",
    // the run counting up from 1 over every infix and state, so that no run writes over
    // a file an earlier one made.
    QString freshWorkFileName(const QString &infix, int n);

private:
    qint64 pid = 0;
    int run = 0;
};

// True while a process with that id exists, whoever it belongs to. A process id that is
// in use again by another program counts as alive: its files are kept rather than lost.
bool processAlive(qint64 pid);

using ProcessAliveCheck = std::function<bool(qint64 pid)>;

// The id of the instance that made a work file: the digits before the first "_" of its
// name; 0 when the name has no such id.
qint64 workFileOwner(const QString &name);

// Whether the cleanup removes the entry `name`. This process's files go whatever their
// age; entries starting with "." are never touched; another instance's files go once its
// process no longer exists, whatever their age; any other file goes once a local midnight
// lies between its creation and `now`.
bool removedAtClose(const QString &name, qint64 processId, const QDateTime &created, const QDateTime &now,
                    const ProcessAliveCheck &alive = processAlive);

// Creation time of a file: the birth time where the file system records one, else the
// modification time. A symbolic link is taken for itself, never for its target.
QDateTime fileCreationTime(const QString &path);

using CreationTimeSource = std::function<QDateTime(const QString &path)>;

// Removes what removedAtClose() says from the flat folder. Subfolders are left in place,
// symbolic links are removed as links, failures are ignored.
void cleanWorkspace(const QString &folder, qint64 processId, const QDateTime &now,
                    const CreationTimeSource &creationTime = fileCreationTime,
                    const ProcessAliveCheck &alive = processAlive);

// The same at start, for what other instances left behind: this process's files are not
// touched (another window of this process may be using them).
void removeLeftWorkFiles(const QString &folder, qint64 processId, const QDateTime &now,
                         const CreationTimeSource &creationTime = fileCreationTime,
                         const ProcessAliveCheck &alive = processAlive);

// Removes the workspace folder itself once nothing is left in it: a file of another
// instance (or anything else) keeps it. rmdir() refuses a folder that is not empty and a
// symbolic link, so neither a file nor a link's target is ever touched. True when removed.
bool removeWorkspaceFolderIfEmpty(const QString &folder);

// Removes this process's files from the folder except the one named `kept`: what belonged
// to a recording that has been replaced.
void removeOwnWorkFilesExcept(const QString &folder, qint64 processId, const QString &kept);

// Removes a work file before it is written again. A symbolic link in its place is removed
// as a link. True when nothing is left under that name.
bool removeWorkFile(const QString &path);

// Holds a work file's content while its name is removed or replaced, and frees it on a
// worker thread when it goes out of scope. The kernel frees a file's blocks in the call
// that drops the last reference to it: for a long recording on a disk mounted with
// discard, a third of a second that the window would otherwise wait. Holds nothing when
// there is no regular file under the name (a link is removed as a link, at once).
class WorkFileRelease
{
public:
    explicit WorkFileRelease(const QString &path);
    ~WorkFileRelease();
    WorkFileRelease(const WorkFileRelease &) = delete;
    WorkFileRelease &operator=(const WorkFileRelease &) = delete;

private:
    int handle = -1;
};

// removeWorkFile(), the blocks freed as WorkFileRelease frees them.
bool removeWorkFileSoon(const QString &path);

// Renames the work file from to to, replacing what is there, which is freed as
// removeWorkFileSoon() frees it. Never by a rename over an existing file: ext4 then writes
// out the whole new file first (its guard for programs that replace files without
// syncing them), a third of a second for a long recording that is gone at close anyway.
// What was there is moved aside first and back if the rename fails, so a failure leaves
// both names as they were, and errno says why. A link in either place is moved as a link; a folder at to
// is left in place, and the call fails.
bool replaceWorkFile(const QString &from, const QString &to);

// Copies source into the new work file target, which must not exist yet, the way cp does:
// in the kernel where it can, else through a buffer. Unlike QFile::copy it does not wait
// for the copy to reach the disk, which for a long recording takes longer than the copy
// itself; a work file is gone when the program closes anyway. Only a regular file is
// copied, and it is opened without waiting, so a named pipe never holds the program up.
// False, with no target left and errno saying why, on any failure. progress is told the
// bytes copied so far, a few MiB at a time; returning false stops the
// copy, which then fails with ECANCELED.
using CopyProgress = std::function<bool(qint64 copiedBytes)>;
bool copyToWorkFile(const QString &source, const QString &target, const CopyProgress &progress = CopyProgress());

// The same from a file already open for reading, from its first byte whatever its offset.
bool copyToWorkFile(int sourceHandle, const QString &target, const CopyProgress &progress = CopyProgress());

#endif // TARDIVOX_WORKSPACE_H
