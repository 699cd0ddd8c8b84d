// The File Info dialog: its form and flags, one paragraph per tag line, and
// the handler that opens it with the tags collected from LIST chunks.
#include <QtTest>

#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "gui/dialogs/fileinfodialog.h"
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"
#include "wavbytes.h"
#include "windowaccess.h"
#include "core/audio/wavfile.h"

using namespace wavbytes;
using Access = MainWindowTestAccess;

// Checks the File Info dialog in three independent steps. The first builds it with no lines and
// walks its layout tree down to the text box and button box; the second feeds it awkward strings
// and closes it by its button. The third goes through the main window: tag chunks are added to the
// recording session, which turns them into padded lines, and the menu action must show those same
// lines in a modal dialog.
class TestFileInfo : public QObject
{
    Q_OBJECT

private slots:
    void dialogForm();
    void linesAndClose();
    void collectAndShow();
};

void TestFileInfo::dialogForm()
{
    FileInfoDialog dialog({});
    QCOMPARE(dialog.objectName(), QString("FileInfoDialog"));
    QCOMPARE(dialog.windowTitle(), QString("File Info"));
    // Compared as a whole, so one extra flag, such as a close button hint, fails as surely as a
    // missing one.
    QCOMPARE(dialog.windowFlags(), Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    QCOMPARE(dialog.size(), QSize(600, 281));
    QCOMPARE(dialog.minimumSize(), QSize(400, 281));
    QCOMPARE(dialog.maximumSize(), QSize(1024, 420));
    QCOMPARE(dialog.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(dialog.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    // qobject_cast gives null for another layout type, so each cast is verified before its pointer
    // is used.
    auto *outer = qobject_cast<QVBoxLayout *>(dialog.layout());
    QVERIFY(outer);
    QCOMPARE(outer->objectName(), QString("verticalLayout_2"));
    QCOMPARE(outer->count(), 1);
    auto *inner = qobject_cast<QVBoxLayout *>(outer->itemAt(0)->layout());
    QVERIFY(inner);
    QCOMPARE(inner->objectName(), QString("verticalLayout"));
    QCOMPARE(inner->count(), 2);

    auto *text = qobject_cast<QTextEdit *>(inner->itemAt(0)->widget());
    QVERIFY(text);
    QCOMPARE(text->objectName(), QString("textEdit"));
    QCOMPARE(inner->itemAt(0)->alignment(), Qt::AlignTop);
    QCOMPARE(text->font().family(), QString("Courier New"));
    QCOMPARE(text->font().pointSize(), 10);
    QCOMPARE(text->lineWrapMode(), QTextEdit::NoWrap);
    QVERIFY(text->isReadOnly());
    QVERIFY(!text->acceptRichText());
    QVERIFY(text->placeholderText().isEmpty());
    QCOMPARE(text->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(text->minimumSize(), QSize(0, 0));

    auto *buttons = qobject_cast<QDialogButtonBox *>(inner->itemAt(1)->widget());
    QVERIFY(buttons);
    QCOMPARE(buttons->objectName(), QString("buttonBox"));
    QCOMPARE(inner->itemAt(1)->alignment(), Qt::AlignBottom);
    QCOMPARE(buttons->orientation(), Qt::Horizontal);
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Close);
}

void TestFileInfo::linesAndClose()
{
    // Labels are padded to 18 characters: "Comments: " is 10 plus 8 spaces, "Title: " is 7 plus
    // 11. With 40 times 10 digits the line is 418 characters long.
    const QString longLine = "Comments: " + QString(8, ' ') + QString("0123456789").repeated(40);
    const QStringList lines{"Title: " + QString(11, ' ') + "Song", "<untitled> & <b>not bold</b>", longLine};
    FileInfoDialog dialog(lines);
    auto *text = dialog.findChild<QTextEdit *>("textEdit");
    QCOMPARE(text->document()->blockCount(), 3);
    // Text taken as HTML would lose its tags here, so equality proves the markup stays literal.
    QCOMPARE(text->toPlainText(), lines.join('\n'));

    // The dialog must be on screen before the scroll range is read, since the layout gives the
    // text box its final width only then.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A long line scrolls sideways instead of wrapping.
    QVERIFY(text->horizontalScrollBar()->maximum() > 0);
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// Lines of every LIST chunk in order; View File Info shows them modally in a
// dialog of the main window.
void TestFileInfo::collectAndShow()
{
    MainWindow w;
    RecordingSession *session = Access::recordingSession(w);
    session->clearInfoLines();
    // ISFT adds no line: of these two tags only INAM appears in the expected list.
    session->addInfoList(infoList({{"INAM", "One"}, {"ISFT", "Lavf"}}));
    session->addInfoList(infoList({{"IART", "Two"}}));
    const QStringList expected{"Title: " + QString(11, ' ') + "One", "Artist: " + QString(10, ' ') + "Two"};
    QCOMPARE(session->infoLines(), expected);

    QString shown;
    bool modal = false;
    QWidget *parent = nullptr;
    // The second run starts after a dialog has already been used, which is what the count at the
    // end depends on.
    for (int run = 0; run < 2; ++run) {
        // Queued before the trigger because trigger() returns only when the modal dialog closes.
        // The timer fires inside the dialog's own event loop, copies what is needed into the
        // locals and rejects the dialog, which lets trigger() return.
        QTimer::singleShot(0, &w, [&] {
            FileInfoDialog *dialog = w.findChild<FileInfoDialog *>();
            QVERIFY(dialog);
            shown = dialog->findChild<QTextEdit *>("textEdit")->toPlainText();
            modal = dialog->isModal() && dialog->isVisible();
            parent = dialog->parentWidget();
            dialog->reject();
        });
        // A disabled action ignores trigger(), so it is enabled by hand, no file being open.
        Access::ui(w)->action_View_File_Info->setEnabled(true);
        Access::ui(w)->action_View_File_Info->trigger();
        QCOMPARE(shown, expected.join('\n'));
        QVERIFY(modal);
        QCOMPARE(parent, static_cast<QWidget *>(&w));
    }
    // Each use makes a new dialog; only the last one is kept.
    QCOMPARE(w.findChildren<FileInfoDialog *>().size(), 1);
}

QTEST_MAIN(TestFileInfo)
#include "test_fileinfo.moc"
