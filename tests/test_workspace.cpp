// The workspace folder: its names, the cleanup at close, and a safe folder on a shared
// temp location.
#include <QtTest>

#include <QHash>
#include <QThreadPool>

#include <csignal>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/files/workspace.h"

namespace {

// These tests create files, links, pipes and processes in temporary folders and check which of
// them survive each workspace function. A work file's name starts with the id of its process, and
// that id decides who may remove it; age counts only for names without one. The cleanup functions
// take the time, the age lookup and the process check as arguments, so most rules are tested with
// invented values, and one test uses real child processes. The small helpers here look at links
// themselves and not at their targets, which the link tests depend on.
mode_t modeOf(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// lstat describes the link itself, so this is true for a dangling link as well, where a check that
// follows links finds nothing.
bool isSymLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Descriptors this process holds, and how many of them name a deleted file.
int openDescriptors(int *deleted = nullptr)
{
    // Each entry is a link to what the descriptor has open. QDir::System is needed to list those
    // whose target has no path on disk. Listing takes a descriptor of its own, so only differences
    // between two calls mean anything.
    const QFileInfoList fds = QDir("/proc/self/fd").entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    if (deleted) {
        *deleted = 0;
        // Linux adds this suffix to the target once the open file has lost its last name.
        for (const QFileInfo &fd : fds)
            *deleted += fd.symLinkTarget().endsWith(" (deleted)") ? 1 : 0;
    }
    return fds.size();
}

// Leaves a file of exactly one byte. Tests use that size and the "x" to see whether a file was
// left alone.
bool touch(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

// Reads the text as local time. Text in another form gives an invalid date, which the cleanup rule
// takes as an unknown age.
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, "yyyy-MM-dd HH:mm");
}

} // namespace

class TestWorkspace : public QObject
{
    Q_OBJECT

private slots:
    void names();
    void namesOfAnInstance();
    void cleanupRule_data();
    void cleanupRule();
    void cleanupWalk();
    void instancesByTheirProcesses();
    void creationTimeOfALinkIsItsOwn();
    void removeWorkFileNeverFollowsALink();
    void emptyFolderRemoval_data();
    void emptyFolderRemoval();
    void replacedFileIsFreedAfterItsName();
    void copyToWorkFile_data();
    void copyToWorkFile();
    void copyTellsAndStops_data();
    void copyTellsAndStops();
    void newFolderIsPrivate();
    void ownFolderIsClosedToOthers();
    void takenName_data();
    void takenName();
    void bothNamesTaken();
    void unwritableTempLocation();
};

// A replaced file's name goes at once and its content once released, off the caller's
// thread: no descriptor is left, and neither a link nor a failed step loses anything.
void TestWorkspace::replacedFileIsFreedAfterItsName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The states carry process id 1; the staged file is finished content waiting to take over a
    // state's name.
    const QString state = dir.filePath("1_0.wav"), staged = dir.filePath("1_o_0.wav");
    const QString target = dir.filePath("target.wav"), link = dir.filePath("1_1.wav");
    QVERIFY(touch(state) && touch(target) && QFile::link(target, link));
    {
        QFile f(staged);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("new") == 3);
    }
    // Releases still queued from earlier would close their descriptors during the counts below, so
    // the pool is emptied first.
    QThreadPool::globalInstance()->waitForDone();
    int deletedBefore = 0;
    const int before = openDescriptors(&deletedBefore);
    {
        const WorkFileRelease old(state);
        // The name disappears while the release object still holds the file open. That is why one
        // more descriptor is open, and why it counts as deleted.
        QVERIFY(removeWorkFile(state));
        int deleted = 0;
        QCOMPARE(openDescriptors(&deleted), before + 1);
        QCOMPARE(deleted, deletedBefore + 1);
        // A release of a link holds nothing.
        const WorkFileRelease ofALink(link);
        QCOMPARE(openDescriptors(), before + 1);
    }
    // Leaving the scope hands the closing to the thread pool, so the descriptor count is back to
    // its old value only once the pool is done.
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(openDescriptors(), before);

    // Into a free name, over a file, over a link (which goes as a link), from nothing.
    QVERIFY(touch(state));
    QVERIFY(replaceWorkFile(staged, state));
    // Three entries remain: the state, the target and the link. The staged file was moved, not
    // copied.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 3);
    QVERIFY(!QFileInfo::exists(staged));
    QVERIFY(QFile::copy(state, staged));
    QVERIFY(replaceWorkFile(staged, link));
    // The link's name now holds a regular file. The target keeps its single byte, so nothing was
    // written through the link.
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(target).size(), qint64(1));
    // The staged file was used up by the call before. The failure must leave the state in place,
    // which the loop at the end confirms by its content.
    QVERIFY(!replaceWorkFile(staged, state));
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(openDescriptors(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System), QStringList({"1_0.wav", "1_1.wav", "target.wav"}));
    for (const QString &path : {state, link}) {
        QFile now(path);
        QVERIFY(now.open(QIODevice::ReadOnly));
        QCOMPARE(now.readAll(), QByteArray("new"));
    }
}

void TestWorkspace::names()
{
    QCOMPARE(workspaceFolderName(), QString("TRDVX"));
    // A name is made of process id, infix and state number. The infix sets derived files apart
    // from the edit state, which has a plain underscore.
    QCOMPARE(workFileBaseName(5120, "_", 2), QString("5120_2.wav"));
    QCOMPARE(workFileBaseName(5120, "_s_", 2), QString("5120_s_2.wav"));
    QCOMPARE(workFileBaseName(5120, "_ps_", 2), QString("5120_ps_2.wav"));
    QCOMPARE(workFileBaseName(5120, "_p_", 2), QString("5120_p_2.wav"));
    QCOMPARE(workFileBaseName(812, "_ps_", 0), QString("812_ps_0.wav"));
}

void TestWorkspace::namesOfAnInstance()
{
    WorkFileNames names(5120);
    QCOMPARE(names.processId(), qint64(5120));
    const QString folder = names.folder();
    // An instance uses the folder that prepareWorkspaceFolder() chooses, so all instances of one
    // user meet in the same place.
    QCOMPARE(folder, prepareWorkspaceFolder());
    QCOMPARE(names.editStateFileName(2), folder + "/5120_2.wav");
    QCOMPARE(names.workFileName("_s_", 0), folder + "/5120_s_0.wav");
    // A processing run's file is new whatever its infix and state: the run counts on.
    QCOMPARE(names.freshWorkFileName("_ps_", 0), folder + "/5120_ps_0-1.wav");
    QCOMPARE(names.freshWorkFileName("_p_", 0), folder + "/5120_p_0-2.wav");
    // The number after the dash rises with each call, across infixes and states. A new run
    // therefore gets no name that an earlier run may still be using.
    QCOMPARE(names.freshWorkFileName("_p_", 3), folder + "/5120_p_3-3.wav");
    // Another instance counts its own runs.
    QCOMPARE(WorkFileNames(812).freshWorkFileName("_p_", 0), folder + "/812_p_0-1.wav");
}

void TestWorkspace::cleanupRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDateTime>("created");
    // The time is passed in, so the rows about midnight do not depend on the clock of the machine.
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QList<qint64>>("running"); // the processes that exist besides this one (12)
    QTest::addColumn<bool>("removed");

    const QDateTime noon = at("2026-03-10 12:00");
    const QList<qint64> none;
    QTest::newRow("own, made now") << "12_0.wav" << noon << noon << none << true;
    QTest::newRow("own snippet, time unknown") << "12_s_3.wav" << QDateTime() << noon << none << true;
    // The id and underscore in front are enough; what follows need not look like a name the
    // program would give.
    QTest::newRow("own, any suffix") << "12_junk" << noon << noon << none << true;
    // Another instance's files: kept while it runs, however old; gone with it, however new.
    QTest::newRow("running, made days ago") << "123_0.wav" << at("2026-03-01 08:00") << noon << QList<qint64>{123}
                                            << false;
    QTest::newRow("running, past midnight") << "99_p_1.wav" << at("2026-03-09 23:59") << at("2026-03-10 00:01")
                                            << QList<qint64>{99} << false;
    // A file made a minute ago is removed, since an ended process cannot come back for it. The age
    // has no say here.
    QTest::newRow("gone, made a minute ago") << "123_0.wav" << at("2026-03-10 11:59") << noon << none << true;
    QTest::newRow("gone, time unknown") << "7_ps_2.wav" << QDateTime() << noon << QList<qint64>{123} << true;
    QTest::newRow("gone, its part file") << "7_3.wav.part" << noon << noon << none << true;
    // The underscore belongs to the prefix. Comparing digits alone would make process 12 delete
    // the files of process 123.
    QTest::newRow("prefix 12 is not 123") << "123_0.wav" << noon << noon << QList<qint64>{123} << false;
    QTest::newRow("dot file, old") << ".keep" << at("2020-01-01 00:00") << noon << none << false;
    QTest::newRow("dot file with an id of no process") << ".7_0.wav" << at("2020-01-01 00:00") << noon << none
                                                         << false;
    // Names that no instance made: by their age, as before.
    QTest::newRow("no id, day before") << "notes.txt" << at("2026-03-09 23:59") << at("2026-03-10 00:01") << none
                                       << true;
    QTest::newRow("no id, same day") << "notes.txt" << at("2026-03-10 00:01") << at("2026-03-10 23:59") << none
                                     << false;
    QTest::newRow("no id, from the future") << "x_0.wav" << at("2026-03-11 12:00") << noon << none << false;
    // Without an owner or an age there is no ground for removal, so the file stays.
    QTest::newRow("no id, time unknown") << "x_0.wav" << QDateTime() << noon << none << false;
    QTest::newRow("own number without underscore") << "12.wav" << noon << noon << none << false;
    QTest::newRow("id 0 is no process") << "0_0.wav" << noon << noon << none << false;
    // The number does not fit a process id, so the name counts as one without an owner. As it was
    // made the same day, it is kept.
    QTest::newRow("id too large for a process") << "99999999999_0.wav" << noon << noon << none << false;
}

void TestWorkspace::cleanupRule()
{
    QFETCH(QString, name);
    QFETCH(QDateTime, created);
    QFETCH(QDateTime, now);
    QFETCH(QList<qint64>, running);
    QFETCH(bool, removed);
    QList<qint64> asked;
    // Notes each id it is asked about, so that the test can see the questions as well as the
    // verdict.
    const auto alive = [&](qint64 pid) {
        asked << pid;
        return pid == 12 || running.contains(pid);
    };
    QCOMPARE(removedAtClose(name, 12, created, now, alive), removed);
    // An id of 0 must be sorted out before the process check: kill() would take it for the
    // caller's own process group and report it as running.
    QVERIFY(!asked.contains(0));
}

void TestWorkspace::cleanupWalk()
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    QVERIFY(dir.isValid() && outside.isValid());
    const QString w = dir.path();
    const QString target = outside.filePath("target.wav");
    QVERIFY(touch(target));

    const QStringList own = {"12_0.wav", "12_s_0.wav", "12_ps_0.wav", "12_p_0.wav", "12_5.wav"};
    const QStringList running = {"123_0.wav", "99_p_1.wav"};
    const QStringList gone = {"8_0.wav", "8_s_0.wav"};
    const QStringList unnamedToday = {"today.txt"};
    const QStringList unnamedOld = {"old.txt"};
    for (const QString &name : own + running + gone + unnamedToday + unnamedOld + QStringList{".keep"})
        QVERIFY(touch(w + "/" + name));
    QVERIFY(QDir(w).mkdir("old folder"));
    QVERIFY(touch(w + "/old folder/inner.wav"));
    // It carries the prefix of this process but is a folder, and the walk must leave folders
    // alone, whoever they belong to.
    QVERIFY(QDir(w).mkdir("12_folder"));
    QVERIFY(QFile::link(target, w + "/12_link.wav"));
    // Process 77 does not run according to the check below, so this link has to go at start
    // already.
    QVERIFY(QFile::link(target, w + "/77_link of a gone instance.wav"));

    // One minute past midnight, so that files of 23:59 count as made the day before and those of
    // 00:00 as made today.
    const QDateTime now = at("2026-03-10 00:01");
    QHash<QString, QDateTime> times;
    for (const QString &name : running + unnamedToday)
        times.insert(name, at("2026-03-10 00:00"));
    for (const QString &name : gone + unnamedOld + QStringList{".keep", "old folder"})
        times.insert(name, at("2026-03-09 23:59"));
    QStringList asked;
    // Names that are not in the table get the current time. Each lookup is recorded for the checks
    // at the end.
    const auto creationTime = [&](const QString &path) {
        const QString name = QFileInfo(path).fileName();
        asked << name;
        return times.value(name, now);
    };
    // Processes 8 and 77 are missing here, which makes their files leftovers.
    const auto alive = [](qint64 pid) { return pid == 12 || pid == 123 || pid == 99; };

    // At start, what others left; this process's files stay.
    removeLeftWorkFiles(w, 12, now, creationTime, alive);
    QStringList left = QDir(w).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                         QDir::Name);
    // The files of 8, the link of 77 and old.txt are gone. In this order '3' comes before '_', so
    // 123_0.wav stands ahead of 12_0.wav.
    QCOMPARE(left, (QStringList{".keep", "123_0.wav", "12_0.wav", "12_5.wav", "12_folder", "12_link.wav",
                                "12_p_0.wav", "12_ps_0.wav", "12_s_0.wav", "99_p_1.wav", "old folder", "today.txt"}));

    // At close, this process's own as well.
    cleanWorkspace(w, 12, now, creationTime, alive);
    left = QDir(w).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // Compared with the first list, the five files of process 12 and its link have gone as well;
    // its folder stays.
    QCOMPARE(left, (QStringList{".keep", "123_0.wav", "12_folder", "99_p_1.wav", "old folder", "today.txt"}));
    QVERIFY(QFile::exists(w + "/old folder/inner.wav"));
    QVERIFY(QFile::exists(target)); // links go, never what they point to
    // A folder is passed over before its age matters, so the lookup must not even be called for
    // it.
    QVERIFY(!asked.contains("old folder"));
    // The age of an instance's file is never looked up.
    for (const QString &name : asked)
        QVERIFY2(workFileOwner(name) == 0, qPrintable(name));
}

void TestWorkspace::instancesByTheirProcesses()
{
    // One child that has ended and been reaped, one that runs until the test is over.
    const pid_t ended = ::fork();
    // The child leaves by _exit(), so it runs none of the test program's exit handlers and flushes
    // no buffer it shares with the parent.
    if (ended == 0)
        ::_exit(0);
    QVERIFY(ended > 0);
    // An ended child keeps its id until it is waited for and would still count as existing. Only
    // after this call is the process really gone.
    QCOMPARE(::waitpid(ended, nullptr, 0), ended);
    // Creating the object forks. The destructor kills and reaps the child even when a failed check
    // leaves the test early; in the child itself pid is 0, so it signals nobody.
    struct Child {
        pid_t pid = ::fork();
        ~Child()
        {
            if (pid > 0 && ::kill(pid, SIGKILL) == 0)
                ::waitpid(pid, nullptr, 0);
        }
    } running;
    // Only the child gets here. It sleeps until it is killed and must not go on into the rest of
    // the test.
    if (running.pid == 0) {
        ::pause();
        ::_exit(0);
    }
    QVERIFY(running.pid > 0);
    QVERIFY(processAlive(running.pid));
    QVERIFY(!processAlive(ended));
    QVERIFY(processAlive(1)); // someone else's process, for a user other than root
    QVERIFY(processAlive(::getpid()));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString w = dir.path();
    const QString self = QString::number(::getpid());
    const QString endedId = QString::number(ended);
    const QString runningId = QString::number(running.pid);
    // Files of this process, of the ended child, of the running child and of process 1, so that
    // each kind of owner is present.
    for (const QString &name : {self + "_0.wav", self + "_1.wav", self + "_p_1.wav", endedId + "_0.wav",
                                endedId + "_p_2.wav", runningId + "_0.wav", QString("1_0.wav")})
        QVERIFY(touch(w + "/" + name));
    // As if made long ago: the age of an instance's files plays no part.
    const auto longAgo = [](const QString &) { return at("2000-01-01 00:00"); };
    const QDateTime now = QDateTime::currentDateTime();
    const auto names = [&] {
        QStringList list = QDir(w).entryList(QDir::Files | QDir::Hidden | QDir::System);
        list.sort();
        return list;
    };
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };

    // An opened recording replaces the old one's states and renders.
    removeOwnWorkFilesExcept(w, ::getpid(), self + "_0.wav");
    // Only this process's other files are gone. What the ended child left is not the concern of
    // this call and stays until the next one.
    QCOMPARE(names(), sorted({"1_0.wav", endedId + "_0.wav", endedId + "_p_2.wav", runningId + "_0.wav",
                              self + "_0.wav"}));
    removeLeftWorkFiles(w, ::getpid(), now, longAgo);
    // No process check is passed from here on, so the real one decides: the ended child's files
    // go, while those of the running child and of process 1 stay.
    QCOMPARE(names(), sorted({"1_0.wav", runningId + "_0.wav", self + "_0.wav"}));
    cleanWorkspace(w, ::getpid(), now, longAgo);
    QCOMPARE(names(), sorted({"1_0.wav", runningId + "_0.wav"}));
}

void TestWorkspace::creationTimeOfALinkIsItsOwn()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("target.wav");
    QVERIFY(touch(target));
    const struct timeval old[2] = {{946684800, 0}, {946684800, 0}}; // 2000-01-01
    // Sets the modification time of the target back, so that following the link could yield a date
    // decades away from that of the link itself.
    QVERIFY(::utimes(QFile::encodeName(target).constData(), old) == 0);
    const QString link = dir.filePath("link.wav");
    QVERIFY(QFile::link(target, link));

    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY(fileCreationTime(link).secsTo(now) < 3600);
    QVERIFY(fileCreationTime(link).daysTo(now) < 2);
    // A missing file gives an invalid time, the same "unknown" that the cleanup rule has rows for.
    QVERIFY(!fileCreationTime(dir.filePath("missing.wav")).isValid());
    // The target itself: its birth today where the file system keeps one, else its modification in 2000.
    const QDateTime targetTime = fileCreationTime(target);
    QVERIFY(targetTime.daysTo(now) < 2 || targetTime.date().year() == 2000);
}

void TestWorkspace::removeWorkFileNeverFollowsALink()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("precious.wav");
    QVERIFY(touch(target));
    const QString link = dir.filePath("12_0.wav");
    QVERIFY(QFile::link(target, link));
    QVERIFY(removeWorkFile(link));
    QVERIFY(!isSymLink(link));
    QVERIFY(QFile::exists(target));
    // Success means that the name is free afterwards, so a file that was not there counts as
    // removed.
    QVERIFY(removeWorkFile(dir.filePath("never there.wav")));
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    // A folder is refused even when it is empty; removing folders has a function of its own.
    QVERIFY(!removeWorkFile(dir.filePath("sub")));
}

void TestWorkspace::emptyFolderRemoval_data()
{
    // left: what is in the folder ("link" makes the folder a link to an empty one).
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("removed");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("another instance's file") << "1_0.wav" << false;
    QTest::newRow("a hidden file") << ".keep" << false;
    // The slash at the end tells the test to make a folder of that name and not a file.
    QTest::newRow("a subfolder") << "sub/" << false;
    QTest::newRow("a link to an empty folder") << "link" << false;
}

void TestWorkspace::emptyFolderRemoval()
{
    QFETCH(QString, left);
    QFETCH(bool, removed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("TRDVX");
    const QString target = dir.filePath("elsewhere");
    if (left == "link") {
        QVERIFY(QDir().mkdir(target));
        QVERIFY(QFile::link(target, folder));
    } else {
        QVERIFY(QDir().mkdir(folder));
        if (left.endsWith('/'))
            QVERIFY(QDir(folder).mkdir(left));
        else if (!left.isEmpty())
            QVERIFY(touch(folder + "/" + left));
    }
    QCOMPARE(removeWorkspaceFolderIfEmpty(folder), removed);
    // QFileInfo::exists() follows links and would report a dangling one as missing, so the link
    // itself is checked too.
    QCOMPARE(QFileInfo::exists(folder) || isSymLink(folder), !removed);
    if (left == "link") {
        // An empty folder behind a link is no reason to remove either: both the link and its
        // target must remain.
        QVERIFY(isSymLink(folder));
        QVERIFY(QFileInfo(target).isDir());
    } else if (!removed) {
        QVERIFY(QFileInfo::exists(folder + "/" + left));
    }
}

void TestWorkspace::copyToWorkFile_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("targetThere");
    QTest::addColumn<bool>("copied");
    QTest::newRow("file") << "in.wav" << false << true;
    QTest::newRow("empty file") << "empty.wav" << false << true;
    QTest::newRow("target there") << "in.wav" << true << false;
    QTest::newRow("missing source") << "missing.wav" << false << false;
    QTest::newRow("folder") << "sub" << false << false;
    // A link as the source is followed: the copy has the content of the file and is a regular file
    // itself.
    QTest::newRow("link to the file") << "link.wav" << false << true;
    // Neither waited for nor read without end.
    QTest::newRow("named pipe") << "pipe.wav" << false << false;
    QTest::newRow("link to a device") << "null.wav" << false << false;
}

void TestWorkspace::copyToWorkFile()
{
    QFETCH(QString, source);
    QFETCH(bool, targetThere);
    QFETCH(bool, copied);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Larger than one round of the buffer, and not a whole number of them.
    QByteArray bytes(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    // The shifted term adds one for each 4096 bytes, so neighbouring blocks differ and a block
    // copied twice or left out would show.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 31 + (i >> 12));
    QFile in(dir.filePath("in.wav"));
    QVERIFY(in.open(QIODevice::WriteOnly) && in.write(bytes) == bytes.size());
    in.close();
    // touch() writes one byte, so the file is cut back to nothing afterwards.
    QVERIFY(touch(dir.filePath("empty.wav")) && QFile::resize(dir.filePath("empty.wav"), 0));
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    QVERIFY(QFile::link(dir.filePath("in.wav"), dir.filePath("link.wav")));
    // Opening a pipe for reading normally waits for a writer, and here none comes, so a plain open
    // would hang the test.
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe.wav")).constData(), 0600) == 0);
    // /dev/null rather than /dev/zero: a copy of it ends, should it ever be made.
    QVERIFY(QFile::link("/dev/null", dir.filePath("null.wav")));
    const QString target = dir.filePath("12_0.wav");
    if (targetThere)
        QVERIFY(touch(target));

    // The leading colons are needed: inside this class the bare name means the test slot, not the
    // function under test.
    QCOMPARE(::copyToWorkFile(dir.filePath(source), target), copied);
    QFile out(target);
    if (copied) {
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), source == "empty.wav" ? QByteArray() : bytes);
        // The copy is readable and writable for its owner alone, whatever the permissions of the
        // source.
        QCOMPARE(modeOf(target), mode_t(0600));
    } else if (targetThere) {
        QVERIFY(out.open(QIODevice::ReadOnly));
        // An existing target makes the copy fail and keeps its content, so a work file cannot be
        // overwritten by accident.
        QCOMPARE(out.readAll(), QByteArray("x"));
    } else {
        QVERIFY(!out.exists());
    }
    QCOMPARE(QFileInfo(dir.filePath("in.wav")).size(), qint64(bytes.size()));
}

void TestWorkspace::copyTellsAndStops_data()
{
    QTest::addColumn<int>("stopAfter");
    // The number of reports is never -1, so the callback returns true throughout and the copy runs
    // to its end.
    QTest::newRow("never stopped") << -1;
    QTest::newRow("stopped at the first word") << 1;
    QTest::newRow("stopped at the second word") << 2;
}

void TestWorkspace::copyTellsAndStops()
{
    QFETCH(int, stopAfter);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Several of the pieces it is told in, and not a whole number of them.
    QByteArray bytes(20 * 1024 * 1024 + 17, Qt::Uninitialized);
    // The shifted term adds one for each 64 KiB, which keeps neighbouring pieces of the copy
    // distinguishable.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + (i >> 16));
    QFile in(dir.filePath("in.wav"));
    QVERIFY(in.open(QIODevice::WriteOnly) && in.write(bytes) == bytes.size());
    in.close();
    const QString target = dir.filePath("12_o_0.wav");

    QList<qint64> told;
    const bool copied = ::copyToWorkFile(dir.filePath("in.wav"), target, [&](qint64 bytesCopied) {
        told.append(bytesCopied);
        // Returning false asks the copy to stop. With stopAfter at 2 the first report returns true
        // and the second false.
        return told.size() != stopAfter;
    });
    // Saved at once, because the checks that follow may make system calls that change errno.
    const int error = errno;
    QVERIFY(!told.isEmpty());
    // The callback gets the running total and not the size of the last piece, so the values must
    // rise.
    for (int i = 1; i < told.size(); ++i)
        QVERIFY(told.at(i) > told.at(i - 1));
    if (stopAfter < 0) {
        QVERIFY(copied);
        QCOMPARE(told.last(), qint64(bytes.size()));
        // With at least three reports, the row that stops at the second one really breaks off
        // before the end.
        QVERIFY(told.size() >= 3);
        QFile out(target);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), bytes);
    } else {
        QVERIFY(!copied);
        // This code sets a stop by the caller apart from a real read or write error. No further
        // report may come after the refusal, and the partial target must be gone.
        QCOMPARE(error, ECANCELED);
        QCOMPARE(told.size(), stopAfter);
        QVERIFY(!QFileInfo::exists(target));
    }
}

void TestWorkspace::newFolderIsPrivate()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString expected = temp.path() + "/TRDVX";
    QCOMPARE(prepareWorkspaceFolder(temp.path(), ::geteuid()), expected);
    // The temp location may be shared with other users, so nobody else gets access to the folder,
    // not even to list it.
    QCOMPARE(modeOf(expected), mode_t(0700));
    // Two instances of one user share it.
    QCOMPARE(prepareWorkspaceFolder(temp.path(), ::geteuid()), expected);
    // The platform's temp location is the default.
    QCOMPARE(prepareWorkspaceFolder(), QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/TRDVX");
}

void TestWorkspace::ownFolderIsClosedToOthers()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString folder = temp.path() + "/TRDVX";
    QVERIFY(QDir(temp.path()).mkdir("TRDVX"));
    // The folder starts out open to everyone. As it belongs to the caller it is taken over and its
    // mode narrowed to 0700, with the files in it kept.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    QVERIFY(touch(folder + "/5_0.wav"));
    QCOMPARE(prepareWorkspaceFolder(temp.path(), ::geteuid()), folder);
    QCOMPARE(modeOf(folder), mode_t(0700));
    QVERIFY(QFile::exists(folder + "/5_0.wav"));
}

void TestWorkspace::takenName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a folder") << "link";
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("plain file") << "file";
    QTest::newRow("folder of another user") << "foreign";
}

void TestWorkspace::takenName()
{
    QFETCH(QString, kind);
    QTemporaryDir temp;
    QTemporaryDir elsewhere;
    QVERIFY(temp.isValid() && elsewhere.isValid());
    const QString shared = temp.path() + "/TRDVX";
    // QTemporaryDir makes its folders private. A different mode here would reveal a change of
    // permissions that went through the link.
    QVERIFY(::chmod(QFile::encodeName(elsewhere.path()).constData(), 0755) == 0);

    if (kind == "link") {
        QVERIFY(QFile::link(elsewhere.path(), shared));
    } else if (kind == "dangling") {
        // The link points to nothing. Creating the folder through it would place it in elsewhere,
        // which is checked to be empty at the end.
        QVERIFY(QFile::link(elsewhere.filePath("nothing"), shared));
    } else if (kind == "file") {
        QVERIFY(touch(shared));
    } else {
        // Giving a folder to another user takes root rights, so this row is skipped for anyone
        // else.
        if (::geteuid() != 0)
            QSKIP("needs root to make a folder of another user");
        QVERIFY(QDir(temp.path()).mkdir("TRDVX"));
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0777) == 0);
        QVERIFY(::chown(QFile::encodeName(shared).constData(), 65534, 65534) == 0);
    }

    // The fallback adds the user id to the name; for user 1000 it is TRDVX-1000. Each user thus
    // gets a name apart from the others.
    const QString personal = shared + "-" + QString::number(::geteuid());
    QCOMPARE(prepareWorkspaceFolder(temp.path(), ::geteuid()), personal);
    QCOMPARE(modeOf(personal), mode_t(0700));
    QVERIFY(!isSymLink(personal));
    // The second call finds the fallback already there and has to accept it, as another instance
    // of the same user would.
    QCOMPARE(prepareWorkspaceFolder(temp.path(), ::geteuid()), personal);
    // What the taken name points to is left as it was.
    QCOMPARE(modeOf(elsewhere.path()), mode_t(0755));
    QVERIFY(QDir(elsewhere.path()).isEmpty());
    // A folder of another user is passed over without trying to narrow its permissions, even when
    // root could do so.
    if (kind == "foreign")
        QCOMPARE(modeOf(shared), mode_t(0777));
}

void TestWorkspace::bothNamesTaken()
{
    QTemporaryDir temp;
    QTemporaryDir elsewhere;
    QVERIFY(temp.isValid() && elsewhere.isValid());
    const QString shared = temp.path() + "/TRDVX";
    const QString personal = shared + "-" + QString::number(::geteuid());
    QVERIFY(QFile::link(elsewhere.path(), shared));
    QVERIFY(QFile::link(elsewhere.path(), personal));

    const QString folder = prepareWorkspaceFolder(temp.path(), ::geteuid());
    // With both fixed names taken, the folder gets a further ending after the personal name, with
    // the same private mode.
    QVERIFY(folder != shared && folder != personal);
    QVERIFY(folder.startsWith(personal + "-"));
    QCOMPARE(modeOf(folder), mode_t(0700));
    QVERIFY(!isSymLink(folder));
    // Asking again must give the same folder and not another new one, or the files of one process
    // would be spread over several folders.
    QCOMPARE(prepareWorkspaceFolder(temp.path(), ::geteuid()), folder);
    QVERIFY(QDir(elsewhere.path()).isEmpty());
}

void TestWorkspace::unwritableTempLocation()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString missing = temp.filePath("no such folder");
    // When nothing can be created, the usual path is still returned, so a result is no proof that
    // the folder exists. The missing parent is not created either.
    QCOMPARE(prepareWorkspaceFolder(missing, ::geteuid()), missing + "/TRDVX");
    QVERIFY(!QFile::exists(missing));
}

QTEST_GUILESS_MAIN(TestWorkspace)
#include "test_workspace.moc"
