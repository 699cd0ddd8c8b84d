// The recording's session: what its setters keep of what they are given, and that each
// real change is announced once and a value already held not at all; the edit stack and the
// marks each of its states keeps.
#include <QtTest>

#include <cmath>
#include <limits>

#include "core/session/recordingsession.h"

// Drives a RecordingSession through its setters and checks both the value it then holds and the
// signals it sent. Signals reach the spies during the call, so counts can be compared right after
// it without waiting. One group of tests covers plain values: settings, cursor, selection, and the
// loop that is derived from selection and switch. The other covers the edit stack, where the state
// shown decides which marks are current and whether the saved state is on view. Each test makes
// its own session, and those using positions set the length first, because positions are limited
// to it.
class TestRecordingSession : public QObject
{
    Q_OBJECT

private slots:
    void settingsKept_data();
    void settingsKept();
    void settingsAnnouncedOncePerChange();
    void setSoundKeepsTheVolume();
    void cursorWithinTheLength_data();
    void cursorWithinTheLength();
    void selectionNormalised_data();
    void selectionNormalised();
    void shorterLengthMovesCursorAndSelection();
    void loopFollowsSelectionAndSwitch();
    void editStackAndMarksAnnounced();
    void editStateWithinTheStack_data();
    void editStateWithinTheStack();
    void savedStateFollowsTheStack();
};

namespace {
// Fills the fields as given, without limits, so the same helper can build out-of-range input and
// the expected result. The limits apply only once a session takes the settings.
SoundSettings sound(int speed, double pitch, int method, int volume)
{
    SoundSettings settings;
    settings.speed = speed;
    settings.pitch = pitch;
    settings.method = method;
    settings.volume = volume;
    return settings;
}
} // namespace

void TestRecordingSession::settingsKept_data()
{
    QTest::addColumn<SoundSettings>("given");
    QTest::addColumn<SoundSettings>("kept");
    // A NaN compares false with everything, so limiting by comparisons alone could let it through;
    // the row below expects 0 instead.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("within the limits") << sound(57, 1.5, 2, 40) << sound(57, 1.5, 2, 40);
    // Values a slider could not stop at must not be snapped to its steps.
    QTest::newRow("between slider positions") << sound(102, 0.3, 1, 75) << sound(102, 0.3, 1, 75);
    QTest::newRow("speed below") << sound(0, 0.0, 1, 75) << sound(25, 0.0, 1, 75);
    QTest::newRow("speed above") << sound(250, 0.0, 1, 75) << sound(200, 0.0, 1, 75);
    QTest::newRow("pitch above") << sound(100, 30.0, 1, 75) << sound(100, 12.0, 1, 75);
    QTest::newRow("pitch below") << sound(100, -30.0, 1, 75) << sound(100, -12.0, 1, 75);
    // Rounded to two decimals: 1.264 is 126.4 hundredths, which becomes 126, so 1.26.
    QTest::newRow("pitch to the hundredth") << sound(100, 1.264, 1, 75) << sound(100, 1.26, 1, 75);
    QTest::newRow("pitch of a cent") << sound(100, -0.01, 1, 75) << sound(100, -0.01, 1, 75);
    QTest::newRow("pitch below a cent") << sound(100, 0.004, 1, 75) << sound(100, 0.0, 1, 75);
    // Rounding a small negative value can give -0.0, so this row is the one that puts the sign
    // check in settingsKept() to work.
    QTest::newRow("pitch nearly 0") << sound(100, -0.0005, 1, 75) << sound(100, 0.0, 1, 75);
    QTest::newRow("pitch not a number") << sound(100, nan, 1, 75) << sound(100, 0.0, 1, 75);
    // An unknown method falls back to 1; it is not limited to the nearest known value, which would
    // give 2.
    QTest::newRow("unknown processor") << sound(100, 0.0, 3, 75) << sound(100, 0.0, 1, 75);
    QTest::newRow("volume above") << sound(100, 0.0, 1, 150) << sound(100, 0.0, 1, 100);
    QTest::newRow("volume below") << sound(100, 0.0, 1, -5) << sound(100, 0.0, 1, 0);
}

void TestRecordingSession::settingsKept()
{
    QFETCH(SoundSettings, given);
    QFETCH(SoundSettings, kept);
    RecordingSession session;
    session.setSettings(given);
    const SoundSettings held = session.settings();
    QCOMPARE(held.speed, kept.speed);
    // This comparison takes -0.0 and 0.0 as equal, so the sign needs a check of its own.
    QCOMPARE(held.pitch, kept.pitch);
    // -0 would be shown as "-0" in the pitch field.
    QVERIFY(!std::signbit(held.pitch) || held.pitch != 0.0);
    QCOMPARE(held.method, kept.method);
    QCOMPARE(held.volume, kept.volume);
}

void TestRecordingSession::settingsAnnouncedOncePerChange()
{
    RecordingSession session;
    QSignalSpy spy(&session, &RecordingSession::settingsChanged);
    // The settings a new session holds, given again: no change.
    QVERIFY(!session.setSettings(SoundSettings()));
    // 0.004 rounds to the 0 already held: whether something changed is decided after rounding, not
    // on the raw argument.
    QVERIFY(!session.setPitch(0.004));
    QCOMPARE(spy.count(), 0);

    QVERIFY(session.setSpeed(60));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<SoundSettings>().speed, 60);
    // The signal carries the new settings first and the old ones second; 100 is the speed a new
    // session starts with.
    QCOMPARE(spy.at(0).at(1).value<SoundSettings>().speed, 100);

    // Clamped to what is held already.
    QVERIFY(session.setSpeed(300));
    QVERIFY(!session.setSpeed(200));
    QVERIFY(!session.setSpeed(999));
    // Only the step from 60 to 200 counted; 200 and 999 both end at the 200 already held.
    QCOMPARE(spy.count(), 2);
    // 7 falls back to method 1, which is still the one held, so nothing changes.
    QVERIFY(!session.setMethod(7));
    QVERIFY(session.setMethod(2));
    QVERIFY(!session.setMethod(2));
    QVERIFY(session.setVolume(30));
    QVERIFY(!session.setVolume(30));
    // The four are speed 60, speed 200, method 2 and volume 30.
    QCOMPARE(spy.count(), 4);
    // Each signal carries the whole settings, so the one sent for the volume also shows the speed
    // and method set earlier.
    const SoundSettings last = spy.last().at(0).value<SoundSettings>();
    QCOMPARE(last.speed, 200);
    QCOMPARE(last.method, 2);
    QCOMPARE(last.volume, 30);
}

void TestRecordingSession::setSoundKeepsTheVolume()
{
    RecordingSession session;
    session.setVolume(20);
    // What was heard (a job's settings) comes with a volume of its own, which is not the user's.
    QVERIFY(session.setSound(sound(50, -2.0, 2, 90)));
    // The 90 passed to setSound() is ignored and the 20 set before stays.
    QCOMPARE(session.settings().volume, 20);
    QCOMPARE(session.settings().speed, 50);
    QSignalSpy spy(&session, &RecordingSession::settingsChanged);
    // Differs from what is held in the volume alone, which setSound() leaves out of the comparison
    // too.
    QVERIFY(!session.setSound(sound(50, -2.0, 2, 10)));
    QCOMPARE(spy.count(), 0);
}

void TestRecordingSession::cursorWithinTheLength_data()
{
    QTest::addColumn<double>("given");
    QTest::addColumn<double>("kept");
    QTest::newRow("within") << 2500.0 << 2500.0;
    QTest::newRow("before the start") << -10.0 << 0.0;
    QTest::newRow("after the end") << 9000.0 << 6000.0;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
}

void TestRecordingSession::cursorWithinTheLength()
{
    QFETCH(double, given);
    QFETCH(double, kept);
    RecordingSession session;
    session.setLengthMs(6000.0);
    // A starting place that no row ends at, so each row is a real move and must be announced
    // exactly once. It is set before the spy exists and is not counted.
    session.setCursorMs(1000.0);
    QSignalSpy spy(&session, &RecordingSession::cursorMoved);
    session.setCursorMs(given);
    QCOMPARE(session.cursorMs(), kept);
    QCOMPARE(spy.count(), 1);
    // Where it was, for the plots' columns to redraw.
    QCOMPARE(spy.at(0), QVariantList({kept, 1000.0}));
    // The raw value is given again: -10 becomes 0, which is already held, so the second call must
    // stay silent.
    session.setCursorMs(given);
    QCOMPARE(spy.count(), 1);
}

void TestRecordingSession::selectionNormalised_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("keptStart");
    QTest::addColumn<double>("keptEnd");
    QTest::addColumn<bool>("exists");
    QTest::newRow("in order") << 1000.0 << 2000.0 << 1000.0 << 2000.0 << true;
    // The ends are swapped into order rather than refused.
    QTest::newRow("reversed") << 2000.0 << 1000.0 << 1000.0 << 2000.0 << true;
    QTest::newRow("past the end") << 5000.0 << 8000.0 << 5000.0 << 6000.0 << true;
    // -1 stands for an end not set. A lone start is kept and announced, but hasSelection() needs
    // both ends.
    QTest::newRow("start only") << 3000.0 << -1.0 << 3000.0 << -1.0 << false;
    QTest::newRow("none") << -1.0 << -1.0 << -1.0 << -1.0 << false;
}

void TestRecordingSession::selectionNormalised()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, keptStart);
    QFETCH(double, keptEnd);
    QFETCH(bool, exists);
    RecordingSession session;
    session.setLengthMs(6000.0);
    QSignalSpy spy(&session, &RecordingSession::selectionChanged);
    session.setSelection(start, end);
    QCOMPARE(session.selectionStartMs(), keptStart);
    QCOMPARE(session.selectionEndMs(), keptEnd);
    QCOMPARE(session.hasSelection(), exists);
    const int announced = spy.count();
    // A new session has no selection, so setting -1 and -1 changes nothing. The other rows are
    // announced once, the lone start included.
    QCOMPARE(announced, keptStart == -1.0 && keptEnd == -1.0 ? 0 : 1);
    session.setSelection(start, end);
    QCOMPARE(spy.count(), announced);
}

void TestRecordingSession::shorterLengthMovesCursorAndSelection()
{
    RecordingSession session;
    session.setLengthMs(10000.0);
    session.setCursorMs(9000.0);
    session.setSelection(7000.0, 9500.0);
    QSignalSpy cursor(&session, &RecordingSession::cursorMoved);
    QSignalSpy selection(&session, &RecordingSession::selectionChanged);
    // The cursor goes from 9000 to 8000 and the selection's end from 9500 to 8000, while its start
    // at 7000 still fits. Moving the end must give one selection signal, not one per end.
    session.setLengthMs(8000.0);
    QCOMPARE(session.cursorMs(), 8000.0);
    QCOMPARE(session.selectionStartMs(), 7000.0);
    QCOMPARE(session.selectionEndMs(), 8000.0);
    QCOMPARE(cursor.count(), 1);
    QCOMPARE(selection.count(), 1);
}

void TestRecordingSession::loopFollowsSelectionAndSwitch()
{
    RecordingSession session;
    session.setLengthMs(10000.0);
    QSignalSpy spy(&session, &RecordingSession::loopChanged);
    // The switch is on from the start, but loops() also needs a selection with both ends.
    QVERIFY(session.loopSelection());
    QVERIFY(!session.loops());

    // Only a start: nothing loops yet.
    session.setSelection(2000.0, -1.0);
    QCOMPARE(spy.count(), 0);
    session.setSelection(2000.0, 4000.0);
    QCOMPARE(spy.count(), 1);
    // The arguments are whether it loops, then the start and end of the span.
    QCOMPARE(spy.last(), QVariantList({true, 2000.0, 4000.0}));
    // The whole-selection flag alone changes no span.
    session.setSelection(2000.0, 4000.0, true);
    QVERIFY(session.wholeSelection());
    QCOMPARE(spy.count(), 1);

    session.setLoopSelection(false);
    QCOMPARE(spy.count(), 2);
    // With looping off the span is announced as 0 to 0, although the selection itself is still
    // there.
    QCOMPARE(spy.last(), QVariantList({false, 0.0, 0.0}));
    QCOMPARE(session.loopStartMs(), 0.0);
    // A selection changed while looping is off loops nothing.
    session.setSelection(1000.0, 3000.0);
    QCOMPARE(spy.count(), 2);
    // Leaving out the third argument clears the whole-selection flag set earlier.
    QVERIFY(!session.wholeSelection());

    // Switching on takes up the selection as it is now, 1000 to 3000, not the span that looped
    // last.
    session.setLoopSelection(true);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.last(), QVariantList({true, 1000.0, 3000.0}));
    // Already on, so this sends nothing and the fourth signal comes from clearSelection() alone.
    session.setLoopSelection(true);
    session.clearSelection();
    QCOMPARE(spy.count(), 4);
    QCOMPARE(spy.last(), QVariantList({false, 0.0, 0.0}));
}

namespace {
PracticeMarks markerAt(qint64 ms)
{
    PracticeMarks marks;
    marks.addMarker(ms, QStringLiteral("m"));
    return marks;
}

// Gives -1 for no markers, so a lost marker shows up as a failed comparison instead of first()
// being called on an empty list.
qint64 firstMarkerMs(const PracticeMarks &marks)
{
    return marks.markers().isEmpty() ? -1 : marks.markers().first().positionMs;
}
} // namespace

void TestRecordingSession::editStackAndMarksAnnounced()
{
    RecordingSession session;
    QSignalSpy states(&session, &RecordingSession::editStateChanged);
    QSignalSpy marks(&session, &RecordingSession::marksChanged);
    // The marks passed in become those of state 0, and both signals are sent once.
    session.resetEdits(markerAt(5000));
    QCOMPARE(states.count(), 1);
    QCOMPARE(marks.count(), 1);

    // A delete before the marker moves it by the length removed.
    session.recordEdit(QStringLiteral("Delete"), MarksEdit{MarksEdit::Kind::Delete, 1000, 3000});
    QCOMPARE(session.editState(), 1);
    QCOMPARE(states.last(), QVariantList({1}));
    QCOMPARE(marks.count(), 2);
    // Removing 1000 to 3000 takes out 2000 ms, so the marker at 5000 lands on 3000.
    // marksOnRecording() still gives its place before the delete.
    QCOMPARE(firstMarkerMs(session.marks()), qint64(3000));
    QCOMPARE(firstMarkerMs(session.marksOnRecording()), qint64(5000));
    QCOMPARE(session.editActions().undoText, QStringLiteral("&Undo Delete"));

    // Marks set at state 1 stay with it; state 0 keeps its own.
    session.setMarks(markerAt(2500));
    QCOMPARE(marks.count(), 3);
    // Marks are compared by content: a separately built but equal set is no change.
    session.setMarks(markerAt(2500));
    QCOMPARE(marks.count(), 3);
    session.showEditState(session.undoTarget());
    QCOMPARE(session.editState(), 0);
    // Going to another state also announces the marks, since each state has its own.
    QCOMPARE(marks.count(), 4);
    QCOMPARE(firstMarkerMs(session.marks()), qint64(5000));
    session.showEditState(session.redoTarget());
    QCOMPARE(firstMarkerMs(session.marks()), qint64(2500));

    // An edit made after an Undo drops the redo tail.
    session.showEditState(0);
    // Inserting 1000 ms at 0 pushes state 0's marker from 5000 to 6000. The marker at 2500
    // belonged to the dropped state and plays no part.
    session.recordEdit(QStringLiteral("Paste"), MarksEdit{MarksEdit::Kind::Insert, 0, 1000});
    QCOMPARE(session.editLabels(), QStringList({"Paste"}));
    QCOMPARE(firstMarkerMs(session.marks()), qint64(6000));
    QVERIFY(!session.editActions().redoEnabled);

    // Only a tail that is there is dropped and announced.
    const int announced = states.count();
    session.dropRedoTail();
    QCOMPARE(states.count(), announced);
    session.showEditState(0);
    session.dropRedoTail();
    // One signal is for going to state 0 and one for dropping the tail. The second is sent
    // although the state shown stays 0, because what can be redone has changed.
    QCOMPARE(states.count(), announced + 2);
    QVERIFY(session.editLabels().isEmpty());

    // Called without marks, this empties them as well as the stack.
    session.resetEdits();
    QVERIFY(session.marks().isEmpty());
    QCOMPARE(session.editState(), 0);
}

void TestRecordingSession::editStateWithinTheStack_data()
{
    QTest::addColumn<int>("edits");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("announced");
    QTest::newRow("back one") << 2 << 1 << 1 << true;
    QTest::newRow("the state shown") << 2 << 2 << 2 << false;
    QTest::newRow("below the first") << 2 << -1 << 0 << true;
    // 5 is limited to 2, the state already shown, so nothing is announced; -1 in the row above is
    // limited to 0, which is a move.
    QTest::newRow("past the last") << 2 << 5 << 2 << false;
    QTest::newRow("no edits") << 0 << 1 << 0 << false;
}

void TestRecordingSession::editStateWithinTheStack()
{
    QFETCH(int, edits);
    QFETCH(int, asked);
    QFETCH(int, shown);
    QFETCH(bool, announced);
    RecordingSession session;
    for (int i = 0; i < edits; ++i)
        session.recordEdit(QStringLiteral("Cut"), MarksEdit());
    // Made after the edits, which announce states of their own. Two edits leave state 2 shown, the
    // starting point of the rows.
    QSignalSpy states(&session, &RecordingSession::editStateChanged);
    session.showEditState(asked);
    QCOMPARE(session.editState(), shown);
    QCOMPARE(states.count(), announced ? 1 : 0);
}

void TestRecordingSession::savedStateFollowsTheStack()
{
    RecordingSession session;
    session.resetEdits();
    // State 0 counts as saved after a reset, as no edit has been made yet.
    QVERIFY(session.savedShown());
    session.recordEdit(QStringLiteral("Delete"), MarksEdit());
    QVERIFY(!session.savedShown());
    session.markSaved();
    QVERIFY(session.savedShown());
    session.showEditState(0);
    QVERIFY(!session.savedShown());
    // The saved mark belongs to state 1 and survives Undo, so Redo finds it again.
    session.showEditState(1);
    QVERIFY(session.savedShown());

    // An edit made below the saved state replaces it: no state shown is the one saved.
    session.showEditState(0);
    // Paste becomes the new state 1, the same number as the saved Delete. Comparing numbers alone
    // would wrongly take it for saved, so the mark must go with the dropped state.
    session.recordEdit(QStringLiteral("Paste"), MarksEdit());
    QVERIFY(!session.savedShown());
    session.showEditState(0);
    QVERIFY(!session.savedShown());

    // Only a reset or another markSaved() can give a saved state again once it has been replaced.
    session.resetEdits();
    QVERIFY(session.savedShown());
}

QTEST_GUILESS_MAIN(TestRecordingSession)
#include "test_recordingsession.moc"
