// Markers and loops of a recording: adding and naming them, moving between markers, and how
// Delete, Cut, Crop and Paste move them, state by state through Undo and Redo.
#include <QtTest>

#include "core/audio/edithistory.h"
#include "core/practice/practicemarks.h"
#include "core/practice/practicemarkshistory.h"
#include "practicefixtures.h"

// Checks how markers and loops are added, found and moved by edits, with marks written as short
// text such as "a@500 x:0-3000". marksFromText builds them from a row, the code under test changes
// them, and describeMarks prints them for comparison. editOf turns words such as "delete 1000
// 2000" into a MarksEdit. editStates drives an EditHistory and a PracticeMarksHistory side by
// side; the two are tied by the state index alone, so an edit goes to the history first and to the
// marks after it.
class TestPracticeMarks : public QObject
{
    Q_OBJECT

private slots:
    void addingAndNaming();
    void markerMoves_data();
    void markerMoves();
    void edits_data();
    void edits();
    void editStates_data();
    void editStates();
};

void TestPracticeMarks::addingAndNaming()
{
    // Each add returns the index the new entry got. Markers are kept sorted by position, with
    // equal positions in the order of adding, so 1000 goes in front of 3000 and the second 3000
    // lands at index 2.
    PracticeMarks marks;
    QCOMPARE(marks.addMarker(3000, "c"), 0);
    QCOMPARE(marks.addMarker(1000, "a"), 0);
    QCOMPARE(marks.addMarker(3000, "c2"), 2); // after the one already there
    QCOMPARE(marks.addMarker(-5, "start"), 0);
    QCOMPARE(marks.addLoop("solo", 500, 2500), 0);
    // Loops stay in the order they were added, not by start: this one is cut to 0-400 and begins
    // before solo, yet gets index 1.
    QCOMPARE(marks.addLoop("negative start", -100, 400), 1);
    QCOMPARE(describeMarks(marks), QString("start@0 a@1000 c@3000 c2@3000 solo:500-2500 negative start:0-400"));

    // Nothing happens to a loop without length nor to an index that is not there.
    const PracticeMarks before = marks;
    QCOMPARE(marks.addLoop("empty", 700, 700), -1);
    QCOMPARE(marks.addLoop("reversed", 700, 600), -1);
    // Cut at 0, both ends meet and nothing is left, so this is refused like an empty loop.
    QCOMPARE(marks.addLoop("before the start", -700, -600), -1);
    // There are four markers and two loops at this point, so 4 and 2 are the first indexes past
    // the end.
    QVERIFY(!marks.renameMarker(4, "x"));
    QVERIFY(!marks.removeMarker(-1));
    QVERIFY(!marks.renameLoop(2, "x"));
    QVERIFY(!marks.removeLoop(2));
    QCOMPARE(describeMarks(marks), describeMarks(before));

    QVERIFY(marks.renameMarker(1, "intro"));
    QVERIFY(marks.removeMarker(3));
    QVERIFY(marks.renameLoop(0, "bridge"));
    QVERIFY(marks.removeLoop(1));
    QCOMPARE(describeMarks(marks), QString("start@0 intro@1000 c@3000 bridge:500-2500"));
    QVERIFY(marks != before);
}

void TestPracticeMarks::markerMoves_data()
{
    QTest::addColumn<qint64>("cursor");
    QTest::addColumn<qint64>("previous"); // -1: none
    QTest::addColumn<qint64>("next");

    // Markers at 0, 1000, 2000 and 3000; the tolerance is 10 ms.
    QTest::newRow("on the first marker") << qint64(0) << qint64(-1) << qint64(1000);
    QTest::newRow("between two") << qint64(1500) << qint64(1000) << qint64(2000);
    QTest::newRow("on a marker") << qint64(2000) << qint64(1000) << qint64(3000);
    // The 10 ms count as standing on the marker at 2000, so going back skips it and reaches 1000.
    QTest::newRow("just after a marker, within the tolerance") << qint64(2010) << qint64(1000) << qint64(3000);
    QTest::newRow("just before a marker, within the tolerance") << qint64(1990) << qint64(1000) << qint64(3000);
    QTest::newRow("just beyond the tolerance after") << qint64(2011) << qint64(2000) << qint64(3000);
    QTest::newRow("just beyond the tolerance before") << qint64(1989) << qint64(1000) << qint64(2000);
    QTest::newRow("on the last marker") << qint64(3000) << qint64(2000) << qint64(-1);
    QTest::newRow("after the last") << qint64(9000) << qint64(3000) << qint64(-1);
}

void TestPracticeMarks::markerMoves()
{
    QFETCH(qint64, cursor);
    QFETCH(qint64, previous);
    QFETCH(qint64, next);

    // The text is out of order, so the moves have to go by position and not by the order of
    // writing.
    const PracticeMarks marks = marksFromText("c@2000 a@0 d@3000 b@1000");
    const auto positionAt = [&](int index) { return index < 0 ? qint64(-1) : marks.markers().at(index).positionMs; };
    QCOMPARE(positionAt(marks.previousMarker(cursor)), previous);
    QCOMPARE(positionAt(marks.nextMarker(cursor)), next);
}

void TestPracticeMarks::edits_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("after");

    // Delete (and Cut) of [1000, 2000).
    QTest::newRow("delete: markers") << "a@500 b@1000 c@1500 d@2000 e@2500" << "delete 1000 2000" << "a@500 d@1000 e@1500";
    QTest::newRow("delete: loop before") << "x:0-1000" << "delete 1000 2000" << "x:0-1000";
    QTest::newRow("delete: loop after") << "x:2000-3000" << "delete 1000 2000" << "x:1000-2000";
    QTest::newRow("delete: loop the range itself") << "x:1000-2000" << "delete 1000 2000" << "";
    QTest::newRow("delete: loop inside") << "x:1200-1800" << "delete 1000 2000" << "";
    QTest::newRow("delete: loop over the start") << "x:500-1500" << "delete 1000 2000" << "x:500-1000";
    // The start inside the range falls to 1000, and the end moves back by the 1000 removed, from
    // 2500 to 1500.
    QTest::newRow("delete: loop over the end") << "x:1500-2500" << "delete 1000 2000" << "x:1000-1500";
    QTest::newRow("delete: loop around") << "x:500-2500" << "delete 1000 2000" << "x:500-1500";
    // z vanishes and the others keep their places, so y stays in front of x though it starts
    // later.
    QTest::newRow("delete: loops keep their order") << "y:2500-3000 x:500-1500 z:1200-1300"
        << "delete 1000 2000" << "y:1500-2000 x:500-1000";
    QTest::newRow("delete: empty range") << "a@1000 x:500-1500" << "delete 1000 1000" << "a@1000 x:500-1500";

    // Crop to [1000, 2000).
    QTest::newRow("crop: markers") << "a@500 b@1000 c@1500 d@2000" << "crop 1000 2000" << "b@0 c@500";
    QTest::newRow("crop: loop before") << "x:0-1000" << "crop 1000 2000" << "";
    QTest::newRow("crop: loop over the start") << "x:500-1500" << "crop 1000 2000" << "x:0-500";
    QTest::newRow("crop: loop inside") << "x:1200-1800" << "crop 1000 2000" << "x:200-800";
    QTest::newRow("crop: loop over the end") << "x:1500-2500" << "crop 1000 2000" << "x:500-1000";
    QTest::newRow("crop: loop around") << "x:500-2500" << "crop 1000 2000" << "x:0-1000";
    QTest::newRow("crop: loop after") << "x:2000-2500" << "crop 1000 2000" << "";

    // Paste of 500 ms at 1000.
    QTest::newRow("insert: markers") << "a@999 b@1000 c@2000" << "insert 1000 500" << "a@999 b@1500 c@2500";
    // An end at the paste position stays while a start there moves, as the next row shows, so the
    // pasted sound joins neither loop.
    QTest::newRow("insert: loop ending there") << "x:0-1000" << "insert 1000 500" << "x:0-1000";
    QTest::newRow("insert: loop starting there") << "x:1000-2000" << "insert 1000 500" << "x:1500-2500";
    QTest::newRow("insert: loop around") << "x:500-1500" << "insert 1000 500" << "x:500-2000";
    QTest::newRow("insert: nothing") << "a@1000 x:500-1500" << "insert 1000 0" << "a@1000 x:500-1500";
}

namespace {

// Needs three words parted by single spaces. A first word other than delete or crop makes an
// Insert.
MarksEdit editOf(const QString &edit)
{
    const QStringList words = edit.split(' ');
    MarksEdit out;
    out.kind = words.at(0) == "delete" ? MarksEdit::Kind::Delete
             : words.at(0) == "crop"   ? MarksEdit::Kind::Crop
                                       : MarksEdit::Kind::Insert;
    // Delete and crop give the end itself, but an insert gives a length: "insert 1000 500" becomes
    // startMs 1000 and endMs 1500.
    out.startMs = words.at(1).toLongLong();
    // An insert is written "insert <at> <length>".
    out.endMs = words.at(2).toLongLong() + (out.kind == MarksEdit::Kind::Insert ? out.startMs : 0);
    return out;
}

PracticeMarks edited(const PracticeMarks &marks, const QString &edit)
{
    return editOf(edit).apply(marks);
}

} // namespace

void TestPracticeMarks::edits()
{
    QFETCH(QString, before);
    QFETCH(QString, edit);
    QFETCH(QString, after);

    const PracticeMarks marks = marksFromText(before);
    QCOMPARE(describeMarks(edited(marks, edit)), after);
    QCOMPARE(describeMarks(marks), describeMarks(marksFromText(before))); // a copy is edited
}

void TestPracticeMarks::editStates_data()
{
    QTest::addColumn<QString>("start");
    // Each step is an edit ("delete", "crop", "insert"), "undo", "redo", or "mark <name> <ms>"
    // (a marker added to the state shown), followed by the marks then shown.
    QTest::addColumn<QStringList>("steps");
    // The marks of the last state shown, placed back on the recording as opened.
    QTest::addColumn<QString>("onRecording");

    const QString start = "a@500 b@1500 c@2500 x:0-3000";
    // The second undo and the second redo have nowhere to go and leave the state as it is. Placed
    // back on the recording, c at 1500 gains the 1000 removed before it and gives 2500, while b,
    // deleted in this state, does not return.
    QTest::newRow("delete, undo, redo") << start << QStringList{
        "delete 1000 2000", "a@500 c@1500 x:0-2000",
        "undo", start,
        "undo", start,
        "redo", "a@500 c@1500 x:0-2000",
        "redo", "a@500 c@1500 x:0-2000",
    } << "a@500 c@2500 x:0-3000";
    // The paste moves c back to 2500 but does not bring b back; b shows again once undo reaches
    // the state that still has it.
    QTest::newRow("cut, then paste back in place") << start << QStringList{
        "delete 1000 2000", "a@500 c@1500 x:0-2000",
        "insert 1000 1000", "a@500 c@2500 x:0-3000",
        "undo", "a@500 c@1500 x:0-2000",
        "undo", start,
    } << start;
    QTest::newRow("an edit after undo drops the redo tail") << start << QStringList{
        "crop 1000 3000", "b@500 c@1500 x:0-2000",
        "undo", start,
        "insert 0 1000", "a@1500 b@2500 c@3500 x:1000-4000",
        "redo", "a@1500 b@2500 c@3500 x:1000-4000",
        "undo", start,
    } << start;
    // Undo shows the marks of the state before the delete, which never had the new marker; redo
    // finds it again. On the recording it stands at 1000 + 1000 = 2000.
    QTest::newRow("a marker belongs to the state it was added in") << start << QStringList{
        "delete 0 1000", "b@500 c@1500 x:0-2000",
        "mark new 1000", "b@500 new@1000 c@1500 x:0-2000",
        "undo", start,
        "redo", "b@500 new@1000 c@1500 x:0-2000",
    } << "b@1500 new@2000 c@2500 x:0-3000";
    // The paste fills 1000-1400, so the marker at 1200 has no place on the recording and is left
    // out. The one at 2000 goes back by 400 to 1600, then forward by the 1000 cropped off the
    // front to 2600. The loop's 0-2400 becomes 0-2000 and then 1000-3000.
    QTest::newRow("back through a crop and a paste") << start << QStringList{
        "crop 1000 3000", "b@500 c@1500 x:0-2000",
        "insert 1000 400", "b@500 c@1900 x:0-2400",
        "mark pasted 1200", "b@500 pasted@1200 c@1900 x:0-2400",
        "mark late 2000", "b@500 pasted@1200 c@1900 late@2000 x:0-2400",
    } << "b@1500 c@2500 late@2600 x:1000-3000";
}

void TestPracticeMarks::editStates()
{
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    QFETCH(QString, onRecording);

    // The marks kept beside the edit history, one copy per state, as the window keeps them.
    EditHistory history;
    PracticeMarksHistory marks;
    marks.reset(marksFromText(start));
    // Steps come in pairs, the action and then the marks expected after it.
    for (int i = 0; i < steps.size(); i += 2) {
        const QString &step = steps.at(i);
        if (step == "undo") {
            history.index = history.undoTarget();
        } else if (step == "redo") {
            history.index = history.redoTarget();
        } else if (step.startsWith("mark ")) {
            const QStringList words = step.split(' ');
            // A copy of this state's marks is changed and put back under the same index, so the
            // other states keep theirs.
            PracticeMarks shown = marks.at(history.index);
            shown.addMarker(words.at(2).toLongLong(), words.at(1));
            marks.set(history.index, shown);
        } else {
            // This has to come first: it moves the index to the new state, and recordEdit then
            // fills that state from the marks before it.
            history.record(step);
            marks.recordEdit(history.index, editOf(step));
        }
        QVERIFY2(describeMarks(marks.at(history.index)) == steps.at(i + 1),
            qPrintable(QString("after \"%1\": %2").arg(step, describeMarks(marks.at(history.index)))));
    }
    // A state past the last is none: the redo tail went with a later edit.
    QVERIFY(marks.at(history.labels.size() + 1).isEmpty());
    QCOMPARE(describeMarks(marks.onRecording(history.index)), onRecording);
}

QTEST_APPLESS_MAIN(TestPracticeMarks)
#include "test_practicemarks.moc"
