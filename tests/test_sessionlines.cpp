// The lines as the recording's state: which line is current as the cursor moves, where
// Next and Previous Line go, what Loop Line selects and loops, and when the line loop ends.
#include <QtTest>

#include "core/practice/practicerecord.h"
#include "core/session/recordingsession.h"

// Checks the session's line state by driving it as the window would: the cursor is set, a line
// action is called, and the resulting line, loop, selection and signals are compared. Most cases
// start from the same three lines in a 5 s recording, so the numbers in the tables can be worked
// out from those times. Later cases add a second transcript as translation, hidden text and edits
// of the lines. What has to outlast the session goes through a practice record, written to JSON
// and read back. Signal spies are made after the set-up wherever only the action's own signals
// should count.
Q_DECLARE_METATYPE(LineEdge)

class TestSessionLines : public QObject
{
    Q_OBJECT

private slots:
    void lineTarget_data();
    void lineTarget();
    void loopLineSelectsPaddedLine_data();
    void loopLineSelectsPaddedLine();
    void loopLineAgainEndsTheLoop();
    void noLineNoLoop();
    void nextLineMovesTheLoop();
    void ownSelectionEndsLineLoop();
    void currentLineAnnouncedOnChange();
    void newTranscriptEndsLineLoop();
    void practiceRecordKeepsSubtitles_data();
    void practiceRecordKeepsSubtitles();
    void translationFollowsTheLines();
    void linesRevealed_data();
    void linesRevealed();
    void hideTextAgainHidesAll();
    void practiceRecordKeepsLineText_data();
    void practiceRecordKeepsLineText();
    void lineEdits_data();
    void lineEdits();
    void lineLoopFollowsEdits();
    void practiceRecordKeepsOwnLines();
};

namespace {

// The text is derived from the start, "line at 100" for instance, so a test can tell from a text
// which line it came from.
SubtitleLine cue(double start, double end)
{
    SubtitleLine line;
    line.startMs = start;
    line.endMs = end;
    line.text = QStringLiteral("line at %1").arg(start);
    return line;
}

// Three lines, the gap after the first shorter than the padding.
Transcript threeLines()
{
    return Transcript({cue(100, 1000), cue(1100, 2000), cue(3000, 4000)}, QStringLiteral("talk.srt"));
}

// The default 5000 ms leave a second after the last line, room for the usual padding; a shorter
// length makes the padding run into the recording's end.
void setUp(RecordingSession *session, double lengthMs = 5000)
{
    session->setLengthMs(lengthMs);
    session->setTranscript(threeLines());
}

} // namespace

void TestSessionLines::lineTarget_data()
{
    QTest::addColumn<double>("cursorMs");
    QTest::addColumn<int>("looped"); // -1: no line loop
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("target");

    QTest::newRow("before the first, next") << 0.0 << -1 << 1 << 0;
    QTest::newRow("before the first, previous") << 0.0 << -1 << -1 << 0;
    QTest::newRow("in the first, next") << 500.0 << -1 << 1 << 1;
    QTest::newRow("between, next") << 2500.0 << -1 << 1 << 2;
    QTest::newRow("between, previous") << 2500.0 << -1 << -1 << 0;
    // At either end of the list the target is the line itself, not -1 and no wrap to the other
    // end.
    QTest::newRow("in the last, next stays") << 3500.0 << -1 << 1 << 2;
    QTest::newRow("in the first, previous stays") << 500.0 << -1 << -1 << 0;
    // The loop of the first line reaches into the second; the loop's line counts.
    QTest::newRow("looping, playhead in the padding") << 1150.0 << 0 << 1 << 1;
    QTest::newRow("looping, previous from the loop") << 1150.0 << 1 << -1 << 0;
}

void TestSessionLines::lineTarget()
{
    QFETCH(double, cursorMs);
    QFETCH(int, looped);
    QFETCH(int, step);
    QFETCH(int, target);
    RecordingSession session;
    setUp(&session);
    if (looped >= 0) {
        // The loop is taken from the line at the cursor, so the cursor goes to the wanted line
        // first. It moves to the row's position after that, which must leave the loop in place.
        session.setCursorMs(session.transcript().line(looped).startMs);
        QVERIFY(session.toggleLineLoop());
    }
    session.setCursorMs(cursorMs);
    QCOMPARE(session.lineTarget(step), target);
    // Without any lines there is no target, and -1 says so.
    QCOMPARE(RecordingSession().lineTarget(step), -1);
}

void TestSessionLines::loopLineSelectsPaddedLine_data()
{
    QTest::addColumn<double>("cursorMs");
    QTest::addColumn<double>("paddingMs");
    QTest::addColumn<double>("lengthMs");
    QTest::addColumn<double>("startMs");
    QTest::addColumn<double>("endMs");

    // The line is 1100-2000, so 200 ms on both sides give 900-2200. The start falls inside the
    // first line, which ends at 1000: padding may overlap a neighbour.
    QTest::newRow("second line, default padding") << 1500.0 << 200.0 << 5000.0 << 900.0 << 2200.0;
    QTest::newRow("between: the one started before") << 2500.0 << 200.0 << 5000.0 << 900.0 << 2200.0;
    // 100 - 200 would be -100 and is cut to 0; the end still gets its full padding, 1000 + 200.
    QTest::newRow("padding cut at the start") << 500.0 << 200.0 << 5000.0 << 0.0 << 1200.0;
    // 4000 + 200 is past the recording's 4100 ms, so the loop ends at 4100.
    QTest::newRow("padding cut at the end") << 3500.0 << 200.0 << 4100.0 << 2800.0 << 4100.0;
    QTest::newRow("no padding") << 3500.0 << 0.0 << 5000.0 << 3000.0 << 4000.0;
    QTest::newRow("longer padding") << 3500.0 << 750.0 << 5000.0 << 2250.0 << 4750.0;
}

void TestSessionLines::loopLineSelectsPaddedLine()
{
    QFETCH(double, cursorMs);
    QFETCH(double, paddingMs);
    QFETCH(double, lengthMs);
    QFETCH(double, startMs);
    QFETCH(double, endMs);
    RecordingSession session;
    setUp(&session, lengthMs);
    // Looping is switched off first, so the check of loops() below shows that the action turns it
    // on itself.
    session.setLoopSelection(false);
    session.setLinePaddingMs(paddingMs);
    session.setCursorMs(cursorMs);
    // Made after the padding and cursor are set, so it counts the toggle alone: selecting the line
    // and starting its loop must be announced as one change.
    QSignalSpy loops(&session, &RecordingSession::loopChanged);
    QVERIFY(session.toggleLineLoop());
    QVERIFY(session.loops());
    QCOMPARE(session.loopStartMs(), startMs);
    QCOMPARE(session.loopEndMs(), endMs);
    QCOMPARE(loops.size(), 1);
    // The looped line is the one lineAt() finds for the cursor, also in the gap, where that is the
    // line started before.
    QCOMPARE(session.loopedLine(), session.transcript().lineAt(cursorMs));
    // Loop Line moves no playhead.
    QCOMPARE(session.cursorMs(), cursorMs);
}

void TestSessionLines::loopLineAgainEndsTheLoop()
{
    RecordingSession session;
    setUp(&session);
    session.setCursorMs(1500);
    QVERIFY(session.toggleLineLoop());
    // Created between the two toggles, so its single signal is the one for ending the loop.
    QSignalSpy lineLoop(&session, &RecordingSession::loopedLineChanged);
    QVERIFY(session.toggleLineLoop());
    QVERIFY(!session.loops());
    QCOMPARE(session.loopedLine(), -1);
    QCOMPARE(lineLoop.size(), 1);
    // Ending the loop keeps the padded line selected; the looping stops and the line is forgotten
    // as the looped one.
    QCOMPARE(session.selectionStartMs(), 900.0);
    QCOMPARE(session.selectionEndMs(), 2200.0);
}

void TestSessionLines::noLineNoLoop()
{
    RecordingSession session;
    setUp(&session);
    session.setSelection(10, 50);
    // 50 ms is before the first line's start at 100, so there is no line to loop. The call must
    // refuse and leave the selection from 10 as it was.
    session.setCursorMs(50);
    QVERIFY(!session.toggleLineLoop());
    QCOMPARE(session.selectionStartMs(), 10.0);
    QCOMPARE(session.loopedLine(), -1);
    RecordingSession empty;
    empty.setLengthMs(5000);
    QVERIFY(!empty.toggleLineLoop());
}

void TestSessionLines::nextLineMovesTheLoop()
{
    RecordingSession session;
    setUp(&session);
    session.setCursorMs(500);
    QVERIFY(session.toggleLineLoop());
    QSignalSpy loops(&session, &RecordingSession::loopChanged);
    QVERIFY(session.goToLine(session.lineTarget(1)));
    QCOMPARE(session.loopedLine(), 1);
    // The cursor goes to the line's own start, 1100, not to the loop's start 200 ms earlier.
    QCOMPARE(session.cursorMs(), 1100.0);
    // One signal for the move: a listener gets the new range at once, without a loop that ends and
    // starts again in between. Arguments 1 and 2 carry its start and end.
    QCOMPARE(loops.size(), 1);
    QCOMPARE(loops.last().at(1).toDouble(), 900.0);
    QCOMPARE(loops.last().at(2).toDouble(), 2200.0);
    // Without a line loop only the cursor moves.
    QVERIFY(session.toggleLineLoop());
    QVERIFY(session.goToLine(session.lineTarget(1)));
    QCOMPARE(session.cursorMs(), 3000.0);
    // The range of the second line stays selected although the cursor has gone to the third: after
    // the line loop has ended, stepping changes no selection.
    QCOMPARE(session.selectionStartMs(), 900.0);
    QCOMPARE(session.loopedLine(), -1);
    // The indices are 0 to 2, so 3 is refused.
    QVERIFY(!session.goToLine(3));
}

void TestSessionLines::ownSelectionEndsLineLoop()
{
    RecordingSession session;
    setUp(&session);
    session.setCursorMs(1500);
    QVERIFY(session.toggleLineLoop());
    // Any range set from outside cuts the tie to the line, even one that overlaps the looped line
    // as this does.
    session.setSelection(2000, 2600);
    QCOMPARE(session.loopedLine(), -1);
    // The user's selection keeps looping: it is not the line loop that S ends.
    QVERIFY(session.loops());
    QVERIFY(session.toggleLineLoop());
    // 900 is the second line's start less the padding, so the toggle replaced the user's range
    // with a new line loop and did not just switch looping off.
    QCOMPARE(session.loopStartMs(), 900.0);
}

void TestSessionLines::currentLineAnnouncedOnChange()
{
    RecordingSession session;
    session.setLengthMs(5000);
    QSignalSpy current(&session, &RecordingSession::currentLineChanged);
    session.setTranscript(threeLines());
    QCOMPARE(current.size(), 1); // -1, announced with the new lines
    for (double ms : {50.0, 200.0, 900.0, 1050.0, 1200.0, 2500.0, 3100.0, 80.0})
        session.setCursorMs(ms);
    QList<int> seen;
    for (const QList<QVariant> &args : current)
        seen << args.at(0).toInt();
    QCOMPARE(seen, (QList<int>{-1, 0, 1, 2, -1}));
    QCOMPARE(session.currentLine(), -1);
}

void TestSessionLines::newTranscriptEndsLineLoop()
{
    RecordingSession session;
    setUp(&session);
    session.setCursorMs(3500);
    QVERIFY(session.toggleLineLoop());
    QSignalSpy transcript(&session, &RecordingSession::transcriptChanged);
    session.setTranscript(Transcript({cue(0, 100)}, QStringLiteral("other.srt")));
    QCOMPARE(transcript.size(), 1);
    QCOMPARE(session.loopedLine(), -1);
    // The cursor stayed at 3500, far past the new line's end at 100. That line is current all the
    // same, as the last one started before the cursor.
    QCOMPARE(session.currentLine(), 0);
    // An equal transcript set again must not be announced, so listeners have nothing to rebuild.
    session.setTranscript(Transcript({cue(0, 100)}, QStringLiteral("other.srt")));
    QCOMPARE(transcript.size(), 1);
}

void TestSessionLines::practiceRecordKeepsSubtitles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("line");

    QTest::newRow("none") << QString() << -1 << -1;
    QTest::newRow("a file, at line 4") << "/home/me/talk.de.srt" << -1 << 3;
    QTest::newRow("a stream of the video") << "/home/me/film.mkv" << 2 << 0;
    // A path with line -1 is a valid record: subtitles are open but the cursor has not reached the
    // first line.
    QTest::newRow("before the first line") << "/home/me/talk.srt" << -1 << -1;
}

void TestSessionLines::practiceRecordKeepsSubtitles()
{
    QFETCH(QString, path);
    QFETCH(int, track);
    QFETCH(int, line);
    PracticeRecord record;
    record.subtitlePath = path;
    record.subtitleTrack = track;
    record.line = line;
    const QJsonObject json = practiceRecordJson(record, PracticeFileStamp{"/home/me/film.mkv", 10, 5});
    // A record without subtitles is written as before them.
    QCOMPARE(json.contains("subtitles"), !path.isEmpty());
    PracticeRecord read;
    PracticeFileStamp stamp;
    QString error;
    QVERIFY2(practiceRecordFromJson(json, &read, &stamp, &error, nullptr), qPrintable(error));
    QCOMPARE(read.subtitlePath, path);
    QCOMPARE(read.subtitleTrack, path.isEmpty() ? -1 : track);
    QCOMPARE(read.line, path.isEmpty() ? -1 : line);
    // Compares the records whole, so a field that equality covers but the JSON loses fails here
    // even if no line above names it.
    QVERIFY(read == record);

    // A track or line out of any file's range is none.
    QJsonObject odd = json;
    // Sets a path in every row, also the one without subtitles, so that the odd track and line are
    // read in the same situation each time.
    odd.insert("subtitles", "/x.srt");
    odd.insert("subtitleTrack", -7);
    // Far beyond what an int holds. Reading must check the range before converting, and give -1
    // while the rest of the record is still accepted.
    odd.insert("line", 1e12);
    QVERIFY(practiceRecordFromJson(odd, &read, &stamp, &error, nullptr));
    QCOMPARE(read.subtitleTrack, -1);
    QCOMPARE(read.line, -1);
}

namespace {

SubtitleLine translated(double start, double end, const QString &text)
{
    SubtitleLine line = cue(start, end);
    line.text = text;
    return line;
}

// Goes by the subtitles' lines, not the translation's: a line without a match gives an empty
// string, so the list is as long as the transcript.
QStringList translatedTexts(const RecordingSession &session)
{
    QStringList texts;
    for (int i = 0; i < session.transcript().size(); ++i)
        texts << session.translatedText(i);
    return texts;
}

// One character per line, 'x' for shown and '-' for hidden, so "-x-" means that only the second of
// three lines has its text shown.
QString shownLines(const RecordingSession &session)
{
    QString shown;
    for (int i = 0; i < session.transcript().size(); ++i)
        shown += session.lineTextShown(i) ? QLatin1Char('x') : QLatin1Char('-');
    return shown;
}

// "100-1000:a 1100-2000:" as lines; a text has no spaces.
SubtitleLines linesFromText(const QString &text)
{
    SubtitleLines lines;
    for (const QString &item : text.split(' ', Qt::SkipEmptyParts)) {
        const QString span = item.section(':', 0, 0);
        // Nothing after the colon gives an empty text, as in "600-900:". Times are read as doubles
        // and not checked, so a slip in a table would become 0.
        lines.append({span.section('-', 0, 0).toDouble(), span.section('-', 1).toDouble(), item.section(':', 1)});
    }
    return lines;
}

// Writes the form that linesFromText reads. A text with a space in it, as merging makes, can be
// compared this way but not read back.
QString linesText(const SubtitleLines &lines)
{
    QStringList items;
    for (const SubtitleLine &line : lines)
        items << QString("%1-%2:%3").arg(line.startMs).arg(line.endMs).arg(line.text);
    return items.join(' ');
}

} // namespace

void TestSessionLines::translationFollowsTheLines()
{
    RecordingSession session;
    setUp(&session);
    QSignalSpy changed(&session, &RecordingSession::translationChanged);
    // Leaves out the line at 1100-2000 on purpose, so the match has to go by time. Matching by
    // index would put "drei" beside the second line.
    const Transcript german({translated(100, 1000, "eins"), translated(3000, 4000, "drei")}, "talk.de.srt");
    session.setTranslation(german);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(translatedTexts(session), QStringList({"eins", "", "drei"}));
    // Setting the same translation again is no change and gives no signal.
    session.setTranslation(german);
    QCOMPARE(changed.count(), 1);
    // Other lines are matched to the translation held.
    session.setTranscript(Transcript({cue(3100, 3900)}, "other.srt"));
    QCOMPARE(translatedTexts(session), QStringList({"drei"}));
    // An index past the last line gives a null string and not an error.
    QCOMPARE(session.translatedText(5), QString());
    session.setTranslation(Transcript());
    QCOMPARE(translatedTexts(session), QStringList({""}));
    // Set once and taken away once. Replacing the subtitles in between matched the texts anew
    // without a translationChanged signal.
    QCOMPARE(changed.count(), 2);

    // The translation chosen as the subtitles: the subtitles go under them.
    session.setTranscript(threeLines());
    session.setTranslation(german);
    session.setTranscript(german);
    // The third signal came from setting the German translation again, the fourth from the swap,
    // which therefore announces the translation as well.
    QCOMPARE(changed.count(), 4);
    QCOMPARE(session.translation(), threeLines());
    // The roles are exchanged now: there are two German lines, and the texts under them are those
    // of the former subtitles that match in time.
    QCOMPARE(translatedTexts(session), QStringList({"line at 100", "line at 3000"}));
    // Another stream of the same file is no swap.
    session.setTranslation(Transcript({cue(100, 900)}, "film.mkv", 1));
    session.setTranscript(Transcript({cue(100, 900)}, "film.mkv", 0));
    // The path is the same but the track differs, 0 against 1, so the translation stays what it
    // was.
    QCOMPARE(session.translation().track(), 1);
}

void TestSessionLines::linesRevealed_data()
{
    // Lines 0.1-1.0 s, 1.1-2.0 s, 3.0-4.0 s, Hide Text on. "reveal N": Reveal Line on line
    // N; "play A B": playback went on from A to B ms; "played N": played line N to its end.
    QTest::addColumn<bool>("afterPlayed");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown"); // x: the line's text shown

    QTest::newRow("all hidden at first") << false << QStringList{} << "---";
    QTest::newRow("reveal the second") << false << QStringList{"reveal 1"} << "-x-";
    // Indices just past both ends are ignored and cause no signal.
    QTest::newRow("reveal no such line") << false << QStringList{"reveal 3", "reveal -1"} << "---";
    QTest::newRow("playing reveals nothing on request")
        << false << QStringList{"play 900 1100", "played 0"} << "---";
    QTest::newRow("played through the first's end") << true << QStringList{"play 900 1100"} << "x--";
    // The first line's end, 1000, is the border between two steps. It must neither be lost between
    // them nor counted twice; the second line's end, 2000, lies inside the last step.
    QTest::newRow("in steps to the end of two")
        << true << QStringList{"play 500 900", "play 900 1000", "play 1000 1600", "play 1600 2100"} << "xx-";
    // 999 is one millisecond short of the line's end, so the line is not yet played.
    QTest::newRow("stopped before the end") << true << QStringList{"play 500 999"} << "---";
    // The jump passes the ends at 1000 and 2000, but one step of 3.5 s is taken for a seek and not
    // for playback.
    QTest::newRow("a seek over lines plays none") << true << QStringList{"play 0 3500"} << "---";
    QTest::newRow("going back plays none") << true << QStringList{"play 2100 1900"} << "---";
    // Names the line directly, for playback that stops at its end and so never goes on past it.
    QTest::newRow("paused at the line's end") << true << QStringList{"played 2"} << "--x";
    QTest::newRow("Reveal Line still works") << true << QStringList{"reveal 0"} << "x--";
}

void TestSessionLines::linesRevealed()
{
    QFETCH(bool, afterPlayed);
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);
    RecordingSession session;
    setUp(&session);
    // With Hide Text off, every text is shown whatever has been revealed.
    QCOMPARE(shownLines(session), QString("xxx"));
    session.setRevealMode(afterPlayed ? RecordingSession::RevealMode::AfterPlayed
                                      : RecordingSession::RevealMode::OnRequest);
    session.setHideText(true);
    QSignalSpy revealed(&session, &RecordingSession::lineRevealed);
    for (const QString &step : steps) {
        const QStringList words = step.split(' ');
        if (words.at(0) == "reveal")
            session.revealLine(words.at(1).toInt());
        else if (words.at(0) == "played")
            session.linePlayed(words.at(1).toInt());
        else
            session.playedThrough(words.at(1).toDouble(), words.at(2).toDouble());
    }
    QCOMPARE(shownLines(session), shown);
    // Each line announced once, when it was revealed.
    QCOMPARE(revealed.count(), shown.count('x'));
    // Revealing a line twice returns false. In rows that show nothing, indexOf gives -1, which is
    // no line and is refused too.
    QVERIFY(!session.revealLine(shown.indexOf('x')));
}

void TestSessionLines::hideTextAgainHidesAll()
{
    RecordingSession session;
    setUp(&session);
    QSignalSpy hidden(&session, &RecordingSession::hideTextChanged);
    session.setHideText(true);
    // The second call changes nothing and must not be announced.
    session.setHideText(true);
    QCOMPARE(hidden.count(), 1);
    QVERIFY(session.revealLine(0));
    session.setHideText(false);
    // Switching off and on again forgets the line revealed before; otherwise the result would be
    // "x--".
    session.setHideText(true);
    QCOMPARE(shownLines(session), QString("---"));
    // Gives the session a revealed line again before the subtitles change, so that there is
    // something for the change to clear.
    QVERIFY(session.revealLine(2));
    // Other subtitles are heard afresh.
    session.setTranscript(Transcript({cue(0, 500), cue(600, 900)}, "other.srt"));
    QCOMPARE(shownLines(session), QString("--"));
    // Another recording starts with its text shown, until its record says otherwise.
    session.beginRecording("/home/me/other.wav");
    QVERIFY(!session.hideText());
    // On, off, on, and off once more by beginRecording(). The repeated call and the new transcript
    // added none.
    QCOMPARE(hidden.count(), 4);
}

void TestSessionLines::practiceRecordKeepsLineText_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<int>("track");
    QTest::addColumn<bool>("hideText");
    QTest::addColumn<bool>("afterPlayed");

    QTest::newRow("none") << QString() << -1 << false << false;
    QTest::newRow("a translation file") << "/home/me/talk.de.srt" << -1 << false << false;
    QTest::newRow("a stream of the video, text hidden") << "/home/me/film.mkv" << 1 << true << false;
    QTest::newRow("hidden until played") << QString() << -1 << true << true;
    QTest::newRow("revealed once played, not hidden now") << "/home/me/talk.fr.vtt" << -1 << false << true;
}

void TestSessionLines::practiceRecordKeepsLineText()
{
    QFETCH(QString, translation);
    QFETCH(int, track);
    QFETCH(bool, hideText);
    QFETCH(bool, afterPlayed);
    RecordingSession session;
    setUp(&session);
    // In rows without a path the session still holds a translation with a line in it, but the
    // record has no source to name and stores an empty path and track -1.
    session.setTranslation(Transcript({translated(100, 1000, "eins")}, translation, track));
    session.setHideText(hideText);
    session.setRevealMode(afterPlayed ? RecordingSession::RevealMode::AfterPlayed
                                      : RecordingSession::RevealMode::OnRequest);
    const PracticeRecord record = session.practiceRecord();
    QCOMPARE(record.translationPath, translation);
    QCOMPARE(record.translationTrack, translation.isEmpty() ? -1 : track);
    QCOMPARE(record.hideText, hideText);
    QCOMPARE(record.revealAfterPlayed, afterPlayed);

    const QJsonObject json = practiceRecordJson(record, PracticeFileStamp{"/home/me/film.mkv", 10, 5});
    // A record without them is written as before them.
    QCOMPARE(json.contains("translation"), !translation.isEmpty());
    // The key is written only when the text is hidden, so its absence has to be read as false.
    QCOMPARE(json.contains("hideText"), hideText);
    PracticeRecord read;
    PracticeFileStamp stamp;
    QString error;
    QVERIFY2(practiceRecordFromJson(json, &read, &stamp, &error, nullptr), qPrintable(error));
    QVERIFY(read == record);
    PracticeRecord changed = read;
    // Equality must take in hideText; a comparison that missed it would find two different records
    // equal.
    changed.hideText = !hideText;
    QVERIFY(changed != record);

    // An odd value is none; the record is still read.
    QJsonObject odd = json;
    // A track number this high and a string where a bool belongs are each replaced by their
    // default, one field at a time.
    odd.insert("translationTrack", 5000);
    odd.insert("hideText", "yes");
    QVERIFY(practiceRecordFromJson(odd, &read, &stamp, &error, nullptr));
    QCOMPARE(read.translationTrack, -1);
    QVERIFY(!read.hideText);
}

void TestSessionLines::lineEdits_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("edit"); // text, merge, split, start, end
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("ms");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after"); // empty: no change

    const QString three = "100-1000:a 1100-2000:b 3000-4000:c";
    QTest::newRow("text typed") << three << "text" << 1 << 0.0 << "said" << "100-1000:a 1100-2000:said 3000-4000:c";
    QTest::newRow("the same text") << three << "text" << 1 << 0.0 << "b" << "";
    QTest::newRow("text of no line") << three << "text" << 3 << 0.0 << "x" << "";
    // The new line takes the first start and the second end, so the gap from 1000 to 1100 becomes
    // part of it. The "_" stands for the space between the texts.
    QTest::newRow("merged with the next") << three << "merge" << 0 << 0.0 << "" << "100-2000:a_b 3000-4000:c";
    // With nothing to join, the text stays "a" without a space at its end.
    QTest::newRow("merged with an empty one") << "0-500:a 600-900:" << "merge" << 0 << 0.0 << "" << "0-900:a";
    QTest::newRow("the last has no next") << three << "merge" << 2 << 0.0 << "" << "";
    QTest::newRow("split, text with the first") << three << "split" << 1 << 1500.0 << ""
                                                << "100-1000:a 1100-1500:b 1500-2000: 3000-4000:c";
    // The cut would leave a first half of 10 ms. It is refused, not moved to a longer distance,
    // unlike a dragged edge, which is held at its limit.
    QTest::newRow("split too near the start") << three << "split" << 1 << 1110.0 << "" << "";
    QTest::newRow("split outside the line") << three << "split" << 1 << 2500.0 << "" << "";
    QTest::newRow("start dragged later") << three << "start" << 1 << 1300.0 << "" << "100-1000:a 1300-2000:b 3000-4000:c";
    QTest::newRow("start held at the line before") << three << "start" << 1 << 500.0 << ""
                                                   << "100-1000:a 1000-2000:b 3000-4000:c";
    // The drag went past the line's own end at 2000; the start stops 20 ms before it, at 1980, so
    // the line keeps a length and never turns round.
    QTest::newRow("start held short of the end") << three << "start" << 1 << 2500.0 << ""
                                                 << "100-1000:a 1980-2000:b 3000-4000:c";
    QTest::newRow("start held at the recording's") << three << "start" << 0 << -50.0 << ""
                                                   << "0-1000:a 1100-2000:b 3000-4000:c";
    QTest::newRow("end held at the line after") << three << "end" << 1 << 3500.0 << ""
                                                << "100-1000:a 1100-3000:b 3000-4000:c";
    // The same 20 ms from the other side: the start at 1100 holds the end at 1120.
    QTest::newRow("end held after the start") << three << "end" << 1 << 900.0 << ""
                                              << "100-1000:a 1100-1120:b 3000-4000:c";
    QTest::newRow("end held at the recording's end") << three << "end" << 2 << 9000.0 << ""
                                                     << "100-1000:a 1100-2000:b 3000-5000:c";
    // The edge already is at 1000, so nothing changes: the call returns false and the lines do not
    // become the user's own.
    QTest::newRow("an edge where it is") << three << "end" << 0 << 1000.0 << "" << "";
    // A file's lines may overlap: an edge may leave the overlap, but not go further in.
    QTest::newRow("overlap, start out of it") << "100-1500:a 1000-2000:b" << "start" << 1 << 1200.0 << ""
                                              << "100-1500:a 1200-2000:b";
    // The start at 1000 is already 500 ms inside the line before. Going to 900 would deepen the
    // overlap, so it stays, while the 1200 of the row above lessens it and is allowed.
    QTest::newRow("overlap, start further in") << "100-1500:a 1000-2000:b" << "start" << 1 << 900.0 << "" << "";
}

void TestSessionLines::lineEdits()
{
    QFETCH(QString, before);
    QFETCH(QString, edit);
    QFETCH(int, index);
    QFETCH(double, ms);
    QFETCH(QString, text);
    QFETCH(QString, after);
    RecordingSession session;
    session.setLengthMs(5000);
    session.setTranscript(Transcript(linesFromText(before), "talk.srt"));
    // Made after the transcript is set, so that its signal is not counted as an edit.
    QSignalSpy changes(&session, &RecordingSession::transcriptChanged);
    bool changed = false;
    if (edit == "text")
        changed = session.setLineText(index, text);
    else if (edit == "merge")
        changed = session.mergeLines(index);
    else if (edit == "split")
        changed = session.splitLine(index, ms);
    else
        changed = session.moveLineEdge(index, edit == "start" ? LineEdge::Start : LineEdge::End, ms);
    // The return value has to agree with the table: true exactly when the lines have changed, with
    // one signal for the change and none for a refusal.
    QCOMPARE(changed, !after.isEmpty());
    QCOMPARE(changes.count(), changed ? 1 : 0);
    // Merged texts are joined with a space, written "_" in the table.
    QCOMPARE(linesText(session.transcript().lines()), after.isEmpty() ? before : QString(after).replace('_', ' '));
    // Edited, the lines are the user's own; the file they came from is still named.
    QCOMPARE(session.transcript().isOwn(), changed);
    QCOMPARE(session.transcript().sourcePath(), QString("talk.srt"));
}

void TestSessionLines::lineLoopFollowsEdits()
{
    RecordingSession session;
    setUp(&session);
    session.setCursorMs(3500);
    QVERIFY(session.toggleLineLoop());
    QCOMPARE(session.loopedLine(), 2);
    // The lines before it become one: the loop stays on its line, now the second.
    QVERIFY(session.mergeLines(0));
    QCOMPARE(session.loopedLine(), 1);
    // 3000 less the padding of 200: the range is still that of the same line, though its index
    // went from 2 to 1.
    QCOMPARE(session.selectionStartMs(), 2800.0);
    // Its end dragged: the loop ends where the line now does.
    QVERIFY(session.moveLineEdge(1, LineEdge::End, 3600));
    QCOMPARE(session.loopedLine(), 1);
    // The end moved to 3600 and the padding is added anew, 3600 + 200. Keeping the old range would
    // leave the selection's end at 4200.
    QCOMPARE(session.selectionEndMs(), 3800.0);
    QVERIFY(session.loops());
    // Split: the loop stays on the first half.
    QVERIFY(session.splitLine(1, 3300));
    QCOMPARE(session.loopedLine(), 1);
    // The first half ends at the cut, 3300, so the loop runs 200 ms into the second half.
    QCOMPARE(session.selectionEndMs(), 3500.0);
    // A text typed changes no loop.
    QSignalSpy loop(&session, &RecordingSession::loopChanged);
    QVERIFY(session.setLineText(1, "typed"));
    QCOMPARE(loop.count(), 0);
    QCOMPARE(session.loopedLine(), 1);
}

void TestSessionLines::practiceRecordKeepsOwnLines()
{
    RecordingSession session;
    session.setLengthMs(5000);
    // Read from a file and not edited: the file has them.
    session.setTranscript(threeLines());
    QVERIFY(session.practiceRecord().lines.isEmpty());
    // A single typed text makes the lines the user's own, and from then on the record carries all
    // of them, not just the edited one.
    QVERIFY(session.setLineText(0, "typed"));
    QCOMPARE(session.practiceRecord().lines, session.transcript().lines());
    // The path is kept next to the lines, so the record still tells which file they began as.
    QCOMPARE(session.practiceRecord().subtitlePath, QString("talk.srt"));

    // Found in the recording: no file, the lines and the line the user is at.
    const SubtitleLines found = linesFromText("120-900: 1300-2500: 3100-4000:");
    session.setTranscript(Transcript::ownLines(found));
    // 1400 lies in 1300-2500, the second line, and that is why the record's line is 1.
    session.setCursorMs(1400);
    const PracticeRecord record = session.practiceRecord();
    QVERIFY(record.subtitlePath.isEmpty());
    QCOMPARE(record.lines, found);
    QCOMPARE(record.line, 1);
    PracticeRecord read;
    PracticeFileStamp stamp;
    QString error;
    QVERIFY2(practiceRecordFromJson(practiceRecordJson(record, PracticeFileStamp{"/a.wav", 1, 1}), &read, &stamp, &error),
             qPrintable(error));
    // The lines have empty texts, so this also shows that times without any text come back from
    // the JSON unchanged.
    QVERIFY(read == record);
}


QTEST_GUILESS_MAIN(TestSessionLines)
#include "test_sessionlines.moc"
