// The markers and loops as the marks editor changes them, without a window: which entry of
// each list is chosen as the marks change under it, what choosing and stepping through the
// loops does to the selection and the cursor, and what saving a loop asks.
#include <QtTest>

#include "core/session/markseditor.h"
#include "core/session/recordingsession.h"

namespace {

constexpr double lengthMs = 10000.0;

// Loops "a" 1000-2000, "b" 3000-4000, "c" 5000-6000.
PracticeMarks threeLoops()
{
    PracticeMarks marks;
    marks.addLoop("a", 1000, 2000);
    marks.addLoop("b", 3000, 4000);
    marks.addLoop("c", 5000, 6000);
    return marks;
}

} // namespace

class TestMarksEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void chosenLoopFollowsTheMarks_data();
    void chosenLoopFollowsTheMarks();
    void stepLoopGoesRound_data();
    void stepLoopGoesRound();
    void chosenLoopPlaysOrPlacesTheCursor();
    void saveLoopAsksForAName();
    void markersAtTheCursor();

private:
    std::unique_ptr<RecordingSession> session;
    std::unique_ptr<MarksEditor> editor;
    bool playing = false;
    QList<double> seeks;
    QStringList names;
};

void TestMarksEditor::init()
{
    session = std::make_unique<RecordingSession>();
    session->setLengthMs(lengthMs);
    editor = std::make_unique<MarksEditor>(session.get());
    playing = false;
    seeks.clear();
    names.clear();
    editor->setHooks({[] { return true; }, [this] { return playing; }, [this](double ms) { seeks << ms; }});
    editor->setNameAsker([this](const QString &, const QString &, QString *name) {
        if (names.isEmpty())
            return false;
        *name = names.takeFirst();
        return true;
    });
}

void TestMarksEditor::chosenLoopFollowsTheMarks_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("expected");
    QTest::newRow("a later one goes") << 0 << 2 << 0;
    QTest::newRow("an earlier one goes: the place stays") << 2 << 0 << 1;
    QTest::newRow("the last one chosen goes") << 2 << 2 << 1;
}

void TestMarksEditor::chosenLoopFollowsTheMarks()
{
    QFETCH(int, chosen);
    QFETCH(int, removed);
    QFETCH(int, expected);
    QCOMPARE(editor->chosenLoop(), -1);
    session->setMarks(threeLoops());
    QCOMPARE(editor->chosenLoop(), 0);
    editor->chooseLoop(chosen);
    QSignalSpy shown(editor.get(), &MarksEditor::marksShown);
    editor->removeMark(true, removed);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(editor->chosenLoop(), expected);
    // Stepping goes on from the entry shown, never from one that is gone.
    editor->stepLoop(1);
    QCOMPARE(editor->chosenLoop(), (expected + 1) % 2);
    // None left: none chosen, and nothing to step through.
    editor->removeMark(true, 0);
    editor->removeMark(true, 0);
    QCOMPARE(editor->chosenLoop(), -1);
    editor->stepLoop(1);
    QCOMPARE(editor->chosenLoop(), -1);
}

void TestMarksEditor::stepLoopGoesRound_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("by");
    QTest::addColumn<double>("startMs");
    QTest::newRow("next") << 0 << 1 << 3000.0;
    QTest::newRow("next from the last") << 2 << 1 << 1000.0;
    QTest::newRow("previous from the first") << 0 << -1 << 5000.0;
    QTest::newRow("previous") << 1 << -1 << 1000.0;
}

void TestMarksEditor::stepLoopGoesRound()
{
    QFETCH(int, chosen);
    QFETCH(int, by);
    QFETCH(double, startMs);
    session->setMarks(threeLoops());
    // Chosen in the list without acting on it, as the user leaves a list.
    editor->setChosen(true, chosen);
    QSignalSpy chosenLoop(editor.get(), &MarksEditor::loopChosen);
    editor->stepLoop(by);
    QCOMPARE(chosenLoop.count(), 1);
    QCOMPARE(session->selectionStartMs(), startMs);
    QCOMPARE(session->selectionEndMs(), startMs + 1000.0);
    QCOMPARE(editor->chosenLoop(), chosenLoop.first().first().toInt());
}

void TestMarksEditor::chosenLoopPlaysOrPlacesTheCursor()
{
    PracticeMarks marks = threeLoops();
    marks.addLoop("past the end", 8000, 12000);
    session->setMarks(marks);

    editor->chooseLoop(1);
    QCOMPARE(session->cursorMs(), 3000.0);
    QVERIFY(seeks.isEmpty());

    // Playing, it plays from the loop's start at once; the cursor follows the playhead.
    playing = true;
    editor->chooseLoop(3);
    QCOMPARE(seeks, QList<double>{8000.0});
    QCOMPARE(session->cursorMs(), 3000.0);
    QCOMPARE(session->selectionEndMs(), lengthMs);

    // No such loop: nothing changes.
    editor->chooseLoop(4);
    QCOMPARE(editor->chosenLoop(), 3);
    QCOMPARE(seeks.size(), 1);
}

void TestMarksEditor::saveLoopAsksForAName()
{
    QSignalSpy notes(editor.get(), &MarksEditor::note);
    editor->saveLoop();
    QCOMPARE(notes.count(), 1);
    QVERIFY(session->marks().isEmpty());

    session->setMarks(threeLoops());
    session->setSelection(7000.0, 6500.0);
    // No name given: nothing saved.
    editor->saveLoop();
    QCOMPARE(session->marks().loops().size(), 3);
    names << "coda";
    editor->saveLoop();
    QCOMPARE(session->marks().loops().size(), 4);
    QCOMPARE(session->marks().loops().last(), (PracticeLoop{"coda", 6500, 7000}));
    QCOMPARE(editor->chosenLoop(), 3);
    QCOMPARE(notes.count(), 1);
}

void TestMarksEditor::markersAtTheCursor()
{
    session->setCursorMs(4000.0);
    editor->addMarker();
    session->setCursorMs(1000.0);
    editor->addMarker();
    QCOMPARE(session->marks().markers().size(), 2);
    QCOMPARE(session->marks().markers().at(0), (PracticeMarker{1000, "Marker 2"}));

    editor->moveToMarker(true);
    QCOMPARE(seeks, QList<double>{4000.0});
    QCOMPARE(editor->chosenMarker(), 1);
    // None after the cursor's: nothing moves.
    session->setCursorMs(4000.0);
    editor->moveToMarker(true);
    QCOMPARE(seeks.size(), 1);

    // Without a recording there is nowhere to put one.
    editor->setHooks({[] { return false; }, [] { return false; }, [](double) {}});
    editor->addMarker();
    QCOMPARE(session->marks().markers().size(), 2);
}

QTEST_GUILESS_MAIN(TestMarksEditor)
#include "test_markseditor.moc"
