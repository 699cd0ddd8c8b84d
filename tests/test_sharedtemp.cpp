// The workspace folder's name in the shared temp location is predictable. Another user
// who made it first, or planted a symbolic link under it, must get none of our files
// and must not make us write anywhere else. Run as root, the test makes a real second
// user for that; otherwise the other owner is simulated through the folder check itself.
#include "robustfixtures.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "core/files/workspace.h"

using namespace robust;

class TestSharedTemp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void takenByAnotherUser_data();
    void takenByAnotherUser();
    void simulatedOwner();

private:
    bool runAsOther(const QByteArray &script);

    QString userName;
    uid_t otherUid = 0;
    gid_t otherGid = 0;
    bool haveOther = false;
    QString wav;
    QTemporaryDir dir;
};

static QString sbinTool(const QString &name)
{
    return QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
}

static struct stat lstatOf(const QString &path)
{
    struct stat st = {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

void TestSharedTemp::initTestCase()
{
    QVERIFY(dir.isValid());
    wav = dir.filePath("take.wav");
    QVERIFY(writeWav16(wav, 2));
    // The other user must reach the shared folder inside the test's temp location.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);

    if (::geteuid() != 0 || sbinTool("useradd").isEmpty())
        return;
    userName = QStringLiteral("trdvx%1").arg(QCoreApplication::applicationPid());
    if (QProcess::execute(sbinTool("useradd"), {"-M", "-U", "-s", "/usr/sbin/nologin", userName}) != 0)
        return;
    const struct passwd *pw = ::getpwnam(qPrintable(userName));
    QVERIFY(pw);
    otherUid = pw->pw_uid;
    otherGid = pw->pw_gid;
    haveOther = otherUid != 0;
}

void TestSharedTemp::cleanupTestCase()
{
    if (!userName.isEmpty())
        QProcess::execute(sbinTool("userdel"), {userName});
}

bool TestSharedTemp::runAsOther(const QByteArray &script)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(otherGid) != 0 || ::setuid(otherUid) != 0)
            ::_exit(126);
        ::execl("/bin/sh", "sh", "-c", script.constData(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void TestSharedTemp::takenByAnotherUser_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("their folder, open to all") << "folder";
    QTest::newRow("their link to a folder of ours") << "link to ours";
    QTest::newRow("their link to a folder of theirs") << "link to theirs";
    QTest::newRow("their dangling link") << "dangling";
}

void TestSharedTemp::takenByAnotherUser()
{
    if (!haveOther)
        QSKIP("needs root and useradd to make a second user; simulatedOwner covers the check");
    QFETCH(QString, kind);

    // A temp location shared by everyone, as /tmp is.
    QTemporaryDir shared(dir.filePath("shared-XXXXXX"));
    QVERIFY(shared.isValid());
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
    const QString trdvx = shared.filePath("TRDVX");
    const QString ours = dir.filePath("ours-" + kind);
    QVERIFY(QDir().mkpath(ours));
    const QByteArray q = "'" + QFile::encodeName(shared.path()) + "'";

    QByteArray script;
    if (kind == "folder")
        script = "mkdir -m 0777 " + q + "/TRDVX && echo theirs > " + q + "/TRDVX/1_0.wav";
    else if (kind == "link to ours")
        script = "ln -s '" + QFile::encodeName(ours) + "' " + q + "/TRDVX";
    else if (kind == "link to theirs")
        script = "mkdir -m 0777 " + q + "/theirs && ln -s " + q + "/theirs " + q + "/TRDVX";
    else
        script = "ln -s " + q + "/nothing " + q + "/TRDVX";
    QVERIFY(runAsOther(script));
    QCOMPARE(lstatOf(trdvx).st_uid, otherUid);

    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    QString workspace;
    {
        MainWindow w;
        QVERIFY(openShown(w, wav));
        select(w, 0.2, 0.4);
        Access::ui(w)->action_Delete_Selection->trigger();
        QCOMPARE(Access::recordingSession(w)->editState(), 1);
        workspace = fixtures::tempFolder(w);
        QVERIFY(QFile::exists(fixtures::editStateFileName(w, 1)));
        // Ours: a real folder beside theirs, closed to everyone else.
        QCOMPARE(workspace, trdvx + "-" + QString::number(::geteuid()));
        const struct stat st = lstatOf(workspace);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_uid, ::geteuid());
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
        QVERIFY(w.close());
    }
    qputenv("TMPDIR", savedTmp);
    // Ours held only our files: it went with them.
    QVERIFY(!QFileInfo::exists(workspace) && !QFileInfo(workspace).isSymLink());

    // Theirs: untouched, and nothing of ours went through it.
    QCOMPARE(lstatOf(trdvx).st_uid, otherUid);
    if (kind == "folder") {
        QCOMPARE(lstatOf(trdvx).st_mode & 07777, mode_t(0777));
        QCOMPARE(QDir(trdvx).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"1_0.wav"});
        QCOMPARE(wavbytes::readBytes(trdvx + "/1_0.wav"), QByteArray("theirs\n"));
    } else {
        QVERIFY(S_ISLNK(lstatOf(trdvx).st_mode));
        QVERIFY(QDir(ours).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        if (kind == "link to theirs")
            QVERIFY(QDir(shared.filePath("theirs")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        if (kind == "dangling")
            QVERIFY(!QFileInfo::exists(shared.filePath("nothing")) && !QFileInfo(shared.filePath("nothing")).isSymLink());
    }
    QStringList top = QDir(shared.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    top.sort();
    QStringList expected = {"TRDVX"};
    if (kind == "link to theirs")
        expected << "theirs";
    expected.sort();
    QCOMPARE(top, expected);
}

void TestSharedTemp::simulatedOwner()
{
    // A folder made by this process counts as another user's when the check is asked
    // for a different owner: it is neither used nor written into.
    QTemporaryDir shared(dir.filePath("simulated-XXXXXX"));
    QVERIFY(shared.isValid());
    const QString trdvx = shared.filePath("TRDVX");
    QVERIFY(QDir().mkdir(trdvx));
    QVERIFY(::chmod(QFile::encodeName(trdvx).constData(), 0777) == 0);
    const uid_t someoneElse = ::geteuid() + 4242;
    const QString folder = prepareWorkspaceFolder(shared.path(), someoneElse);
    QVERIFY(folder != trdvx);
    QVERIFY(!folder.startsWith(trdvx + "/"));
    QCOMPARE(lstatOf(trdvx).st_mode & 07777, mode_t(0777));
    QVERIFY(QDir(trdvx).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

QTEST_MAIN(TestSharedTemp)
#include "test_sharedtemp.moc"
