// What the transcript shows of each line in the window: Hide Text keeps every line's text
// out of the panel (and out of what a screen reader hears) until Reveal Line, a
// translation opened with File > Open Translation shows under the lines it overlaps, a
// broken translation is named by its file and line and leaves the one shown, and both
// come back with the recording's practice record.
#include <QtTest>

#include <QAccessible>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>

#include "gui/panels/transcriptpanel.h"
#include "gui/panels/transcriptrowdelegate.h"
#include "windowaccess.h"
#include "windowfixtures.h"

using Access = MainWindowTestAccess;

class TestLineTextWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void hiddenUntilRevealed();
    void translationUnderTheLines();
    void brokenTranslationKeepsTheShownOne_data();
    void brokenTranslationKeepsTheShownOne();
    void keptInThePracticeRecord();
    void siblingInAnotherLanguageOffered_data();
    void siblingInAnotherLanguageOffered();

private:
    QString recordingWithLines(const QString &name);

    QTemporaryDir dir;
};

namespace {

const QByteArray threeLines = "1\n00:00:00,500 --> 00:00:01,000\nfirst\n\n"
                              "2\n00:00:01,200 --> 00:00:02,000\n<i>second</i>\n\n"
                              "3\n00:00:02,400 --> 00:00:02,800\nthird\n";
// A little later than the lines, the second without a translation.
const QByteArray german = "1\n00:00:00,600 --> 00:00:01,100\nerste\n\n"
                          "2\n00:00:02,500 --> 00:00:02,900\ndritte\n";
const QStringList lineWords{"first", "second", "third"};

TranscriptPanel *panel(MainWindow &w) { return w.findChild<TranscriptPanel *>("transcriptPanel"); }

QAction *action(MainWindow &w, const char *name) { return w.findChild<QAction *>(name); }

// Every name and description the list's accessible tree gives.
void collectAccessibleTexts(QAccessibleInterface *node, QStringList *texts, int depth = 0)
{
    if (!node || depth > 4)
        return;
    *texts << node->text(QAccessible::Name) << node->text(QAccessible::Description);
    for (int i = 0; i < node->childCount(); ++i)
        collectAccessibleTexts(node->child(i), texts, depth + 1);
}

QStringList accessibleTexts(QWidget *list)
{
    QStringList texts;
    collectAccessibleTexts(QAccessible::queryAccessibleInterface(list), &texts);
    return texts;
}

// Each row's words as the panel shows them, its tooltip and what a screen reader hears.
QString rowTexts(QListWidgetItem *item)
{
    return QStringList{item->text(), item->toolTip(), item->data(Qt::AccessibleTextRole).toString()}.join(' ');
}

// The lines whose text the panel shows: x shown, - hidden.
QString shownRows(TranscriptPanel *p)
{
    QString shown;
    for (int i = 0; i < p->list()->count(); ++i) {
        QListWidgetItem *item = p->list()->item(i);
        const bool words = rowTexts(item).contains(lineWords.at(i));
        const bool hidden = item->text().contains(TranscriptPanel::hiddenText())
            && item->data(Qt::AccessibleDescriptionRole).toString() == "Hidden text";
        shown += words && !hidden ? 'x' : !words && hidden ? '-' : '?';
    }
    return shown;
}

// Chooses path in the file dialog the window opens next; false once it was not asked.
// Asked again at each look until the dialog has closed with it: one shown a moment ago
// may not take the file yet.
std::shared_ptr<bool> chooseInNextFileDialog(const QString &path)
{
    auto chosen = std::make_shared<bool>(false);
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, path, chosen] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(top);
            if (!dialog || !dialog->isVisible())
                continue;
            // As typed: selectFile() leaves the name field alone while it has the focus.
            if (auto *name = dialog->findChild<QLineEdit *>("fileNameEdit"))
                name->setText(path);
            else
                dialog->selectFile(path);
            // Through QDialog, whose accept() is public: the dialog takes the file as if Open were clicked.
            static_cast<QDialog *>(dialog)->accept();
            if (!dialog->isVisible()) {
                *chosen = true;
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
    });
    timer->start();
    return chosen;
}

// File > Open Translation... with path chosen in its dialog; the window active again.
bool openTranslationFromTheMenu(MainWindow &w, const QString &path)
{
    const auto chosen = chooseInNextFileDialog(path);
    w.findChild<QAction *>("actionOpenTranslation")->trigger();
    w.activateWindow();
    return *chosen && QTest::qWaitForWindowActive(&w);
}

} // namespace

void TestLineTextWindow::init()
{
    QVERIFY(dir.isValid());
    QVERIFY(fixtures::forgetPracticeRecords());
    QFile::remove(fixtures::configPath());
}

QString TestLineTextWindow::recordingWithLines(const QString &name)
{
    const QString recording = dir.filePath(name + ".wav");
    if (!fixtures::writeWav8k(recording, 3.0) || !wavbytes::writeBytes(dir.filePath(name + ".srt"), threeLines))
        return QString();
    return recording;
}

void TestLineTextWindow::hiddenUntilRevealed()
{
    const QString recording = recordingWithLines("hidden");
    QVERIFY(!recording.isEmpty());
    MainWindow w;
    QVERIFY(fixtures::openShown(w, recording));
    TranscriptPanel *p = panel(w);
    QCOMPARE(shownRows(p), QString("xxx"));
    QTest::keyClick(&w, Qt::Key_H);
    QVERIFY(action(w, "actionHideText")->isChecked());
    QCOMPARE(shownRows(p), QString("---"));
    for (const QString &text : accessibleTexts(p->list())) {
        for (const QString &word : lineWords)
            QVERIFY2(!text.contains(word), qPrintable(text));
    }
    // R shows the line the cursor is in, and only that one.
    Access::recordingSession(w)->setCursorMs(1500.0);
    QTest::keyClick(&w, Qt::Key_R);
    QCOMPARE(shownRows(p), QString("-x-"));
    QVERIFY(accessibleTexts(p->list()).filter("second").size() >= 1);
    QTest::keyClick(&w, Qt::Key_R);
    QCOMPARE(shownRows(p), QString("-x-"));
    // Off shows all; on again hides all, the one revealed too.
    QTest::keyClick(&w, Qt::Key_H);
    QCOMPARE(shownRows(p), QString("xxx"));
    action(w, "actionHideText")->trigger();
    QCOMPARE(shownRows(p), QString("---"));
    // Hidden rows stay hidden when the panel is shown again.
    QTest::keyClick(&w, Qt::Key_F8);
    QTest::keyClick(&w, Qt::Key_F8);
    QCOMPARE(shownRows(p), QString("---"));
}

void TestLineTextWindow::translationUnderTheLines()
{
    const QString recording = recordingWithLines("talk");
    QVERIFY(!recording.isEmpty());
    QVERIFY(wavbytes::writeBytes(dir.filePath("talk.de.srt"), german));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, recording));
    const auto chosen = chooseInNextFileDialog(dir.filePath("talk.de.srt"));
    QTest::keySequence(&w, QKeySequence("Ctrl+Shift+T"));
    QVERIFY(*chosen);
    // The keys go to the window again.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    RecordingSession *session = Access::recordingSession(w);
    QCOMPARE(session->translation().sourcePath(), dir.filePath("talk.de.srt"));
    QListWidget *rows = panel(w)->list();
    const auto translationOf = [rows](int row) {
        return rows->item(row)->data(TranscriptRowDelegate::translationRole).toString();
    };
    QCOMPARE(QStringList({translationOf(0), translationOf(1), translationOf(2)}), QStringList({"erste", "", "dritte"}));
    // The line's text stays the row's; the translation is heard with it.
    QVERIFY(rows->item(0)->text().endsWith("first"));
    QVERIFY(rows->item(0)->data(Qt::AccessibleTextRole).toString().contains("erste"));
    // Under the text: a row with a translation takes more room.
    QTRY_VERIFY(rows->visualItemRect(rows->item(0)).height() > rows->visualItemRect(rows->item(1)).height());
    // Hidden text leaves the translation.
    QTest::keyClick(&w, Qt::Key_H);
    QCOMPARE(translationOf(2), QString("dritte"));
    QVERIFY(!rowTexts(rows->item(2)).contains("third"));
}

void TestLineTextWindow::brokenTranslationKeepsTheShownOne_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");

    QTest::newRow("a broken cue") << "broken.de.srt"
                                  << QByteArray("1\n00:00:00,500 --> 00:00:01,000\neins\n\n"
                                                "2\n00:00:01,200 to 00:00:02,000\nzwei\n")
                                  << "broken.de.srt, line 6";
    QTest::newRow("no subtitle file") << "notes.txt" << QByteArray("just some notes\n") << "notes.txt is not a subtitle file";
    QTest::newRow("no lines") << "empty.vtt" << QByteArray("WEBVTT\n\n") << "empty.vtt holds no subtitle lines";
}

void TestLineTextWindow::brokenTranslationKeepsTheShownOne()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    const QString recording = recordingWithLines("keep");
    QVERIFY(!recording.isEmpty());
    QVERIFY(wavbytes::writeBytes(dir.filePath("keep.de.srt"), german));
    QVERIFY(wavbytes::writeBytes(dir.filePath(fileName), bytes));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, recording));
    RecordingSession *session = Access::recordingSession(w);
    QVERIFY(openTranslationFromTheMenu(w, dir.filePath("keep.de.srt")));
    const Transcript before = session->translation();
    QCOMPARE(before.size(), 2);
    QSignalSpy changed(session, &RecordingSession::translationChanged);
    QVERIFY(!Access::messageBox(w).isVisible());
    QVERIFY(openTranslationFromTheMenu(w, dir.filePath(fileName)));
    QTRY_VERIFY(Access::messageBox(w).isVisible());
    QVERIFY2(Access::messageBox(w).text().contains(said), qPrintable(Access::messageBox(w).text()));
    QVERIFY(session->translation() == before);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(session->translatedText(0), QString("erste"));
}

void TestLineTextWindow::keptInThePracticeRecord()
{
    const QString recording = recordingWithLines("kept");
    QVERIFY(!recording.isEmpty());
    QVERIFY(wavbytes::writeBytes(dir.filePath("kept.de.srt"), german));
    {
        MainWindow w;
        QVERIFY(fixtures::openShown(w, recording));
        QVERIFY(openTranslationFromTheMenu(w, dir.filePath("kept.de.srt")));
        QTest::keyClick(&w, Qt::Key_H);
        action(w, "actionRevealAfterPlayed")->trigger();
        QCOMPARE(Access::recordingSession(w)->revealMode(), RecordingSession::RevealMode::AfterPlayed);
        w.close();
    }
    {
        MainWindow again;
        QVERIFY(fixtures::openShown(again, recording));
        RecordingSession *session = Access::recordingSession(again);
        QCOMPARE(session->translation().sourcePath(), dir.filePath("kept.de.srt"));
        QCOMPARE(session->translatedText(2), QString("dritte"));
        QVERIFY(session->hideText());
        QCOMPARE(shownRows(panel(again)), QString("---"));
        QVERIFY(action(again, "actionHideText")->isChecked());
        QVERIFY(action(again, "actionRevealAfterPlayed")->isChecked());
        QVERIFY(!action(again, "actionRevealOnRequest")->isChecked());
        // Back to Reveal Line only, text shown.
        action(again, "actionRevealOnRequest")->trigger();
        QTest::keyClick(&again, Qt::Key_H);
        again.close();
    }
    // The translation since removed: none, and nothing to say about it.
    QVERIFY(QFile::remove(dir.filePath("kept.de.srt")));
    MainWindow last;
    QVERIFY(fixtures::openShown(last, recording));
    RecordingSession *session = Access::recordingSession(last);
    QVERIFY(session->translation().isEmpty());
    QVERIFY(!session->hideText());
    QCOMPARE(session->revealMode(), RecordingSession::RevealMode::OnRequest);
    QVERIFY(action(last, "actionRevealOnRequest")->isChecked());
    QVERIFY(!Access::messageBox(last).isVisible());
}

void TestLineTextWindow::siblingInAnotherLanguageOffered_data()
{
    QTest::addColumn<QString>("otherName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("translation"); // empty: none
    QTest::addColumn<QString>("said");

    QTest::newRow("German beside") << "offer.de.srt" << german << "offer.de.srt" << "offer.de.srt is shown as the translation";
    QTest::newRow("not a language") << "offer.forced.srt" << german << "" << "";
    QTest::newRow("broken: noted only") << "offer.fr.srt" << QByteArray("1\n00:00:00,500 -> 00:00:01,000\nun\n")
                                        << "" << "Not shown as the translation: offer.fr.srt, line 2";
}

void TestLineTextWindow::siblingInAnotherLanguageOffered()
{
    QFETCH(QString, otherName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, translation);
    QFETCH(QString, said);
    QTemporaryDir own;
    QVERIFY(fixtures::writeWav8k(own.filePath("offer.wav"), 3.0));
    QVERIFY(wavbytes::writeBytes(own.filePath("offer.srt"), threeLines));
    QVERIFY(wavbytes::writeBytes(own.filePath(otherName), bytes));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, own.filePath("offer.wav")));
    RecordingSession *session = Access::recordingSession(w);
    QCOMPARE(QFileInfo(session->transcript().sourcePath()).fileName(), QString("offer.srt"));
    QCOMPARE(QFileInfo(session->translation().sourcePath()).fileName(), translation);
    QVERIFY(!Access::messageBox(w).isVisible());
    const QString status = w.statusBar()->currentMessage();
    QVERIFY2(said.isEmpty() ? !status.contains("translation") : status.contains(said), qPrintable(status));
}

QTEST_MAIN(TestLineTextWindow)
#include "test_linetextwindow.moc"
