#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QLabel>
#include <QPainter>
#include <QStatusBar>

#include <algorithm>

#include "core/analysis/analysisrunner.h"
#include "core/analysis/notename.h"
#include "core/view/controlmapping.h"
#include "core/view/timeaxis.h"
#include "core/view/localenumber.h"

void MainWindow::setUpAnalysis()
{
    analysis = new AnalysisRunner(this);
    // Beside the time label, and read by a screen reader as it reads.
    noteLabel = new QLabel(this);
    noteLabel->setObjectName(QStringLiteral("lblNote"));
    noteLabel->setMinimumWidth(noteLabel->fontMetrics().horizontalAdvance(tr("Note: C#8 −50 ¢")));
    const int timeIndex = ui->horizontalLayout->indexOf(ui->frame_shim);
    ui->horizontalLayout->insertWidget(timeIndex + 1, noteLabel);
    tuningLabel = new QLabel(this);
    tuningLabel->setObjectName(QStringLiteral("lblTuning"));
    keyLabel = new QLabel(this);
    keyLabel->setObjectName(QStringLiteral("lblKey"));
    // Room for one key: a selection's key beside it never makes the window wider, but may
    // be cut short in a narrow one (the tooltip and the screen reader have all of it).
    const QString longestKey = tr("Key: %1").arg(tr("%1 minor").arg(QStringLiteral("C#")));
    keyLabel->setMinimumWidth(keyLabel->fontMetrics().horizontalAdvance(longestKey));
    tempoLabel = new QLabel(this);
    tempoLabel->setObjectName(QStringLiteral("lblTempo"));
    statusBar()->addPermanentWidget(tuningLabel);
    statusBar()->addPermanentWidget(keyLabel);
    statusBar()->addPermanentWidget(tempoLabel);
    showAnalysisResults();

    connect(analysis, &AnalysisRunner::pitchesReady, this, [this] {
        showAnalysisResults();
        if (tuneWhenKnown)
            tuneToA440();
    });
    connect(analysis, &AnalysisRunner::beatsReady, this, [this] {
        showAnalysisResults();
        repaintPlots();
    });
    connect(analysis, &AnalysisRunner::keyReady, this, &MainWindow::showKey);
    connect(analysis, &AnalysisRunner::spanKeyReady, this, &MainWindow::showKey);
    connect(recordingSession, &RecordingSession::selectionChanged, this, &MainWindow::followSelectionKey);
    // A recording that cannot be read has been said so by its load; here it has no note.
    connect(analysis, &AnalysisRunner::failed, this, [this] {
        if (tuneWhenKnown)
            statusBar()->showMessage(tr("Tune to A440: the tuning of the recording could not be found."));
        tuneWhenKnown = false;
        showAnalysisResults();
    });
    connect(recordingSession, &RecordingSession::cursorMoved, this, &MainWindow::showNoteAtCursor);
}

void MainWindow::analyseRecording()
{
    tuneWhenKnown = false;
    if (currentWavPath.isEmpty())
        analysis->clear();
    else
        analysis->analyse(currentWavPath);
    followSelectionKey();
    makeNoteStrip();
    showAnalysisResults();
    repaintPlots();
}

void MainWindow::showNoteAtCursor()
{
    const std::shared_ptr<const PitchTrack> pitches = analysis->pitches();
    const double hz = pitches ? pitches->pitchAt(recordingSession->cursorMs()) : 0.0;
    const Tuning tuning = analysis->tuning();
    const NoteName note = nameNote(hz, tuning.known ? tuning.referenceHz() : 440.0);
    const QString text = note.valid ? tr("Note: %1 %2").arg(note.name, centsText(note.cents))
                                    : tr("Note: \u2013");
    if (noteLabel->text() != text)
        noteLabel->setText(text);
}

void MainWindow::showAnalysisResults()
{
    showNoteAtCursor();
    const Tuning tuning = analysis->tuning();
    if (analysis->pitchesPending())
        tuningLabel->setText(tr("Tuning: \u2026"));
    else if (tuning.known)
        tuningLabel->setText(
            tr("Tuning: A = %1 Hz (%2)").arg(localeFixed(tuning.referenceHz(), 1), centsText(tuning.cents)));
    else
        tuningLabel->setText(tr("Tuning: \u2013"));
    const std::shared_ptr<const BeatTrack> beats = analysis->beats();
    if (beats && beats->bpm() > 0.0)
        tempoLabel->setText(tr("Tempo: %1 BPM").arg(qRound(beats->bpm())));
    else
        tempoLabel->setText(beats || currentWavPath.isEmpty() ? tr("Tempo: \u2013") : tr("Tempo: \u2026"));
    showKey();
}

void MainWindow::followSelectionKey()
{
    // Shorter, a selection holds too few chords to tell a key by.
    constexpr double shortestMs = 10000.0;
    const RecordingSession &s = *recordingSession;
    if (!tracking.selectionDragging && s.hasSelection() && !s.wholeSelection()
        && s.selectionEndMs() - s.selectionStartMs() > shortestMs)
        analysis->analyseSpanKey(s.selectionStartMs(), s.selectionEndMs());
    else
        analysis->clearSpanKey();
    showKey();
}

void MainWindow::showKey()
{
    // The label's symbols, and the words a screen reader says for them.
    struct Shown {
        QString text;
        QString spoken;
    };
    const auto shown = [this](const MusicalKey &key, bool pending) -> Shown {
        if (key.known()) {
            const QString name = key.minor ? tr("%1 minor").arg(key.tonicName()) : tr("%1 major").arg(key.tonicName());
            return {name, name};
        }
        if (pending)
            return {QStringLiteral("\u2026"), tr("being found")};
        return {QStringLiteral("\u2013"), tr("not known")};
    };
    const Shown whole = shown(analysis->key(), analysis->keyPending() && !currentWavPath.isEmpty());
    QString text = tr("Key: %1").arg(whole.text);
    QString spoken = tr("Key: %1").arg(whole.spoken);
    if (analysis->hasSpan()) {
        const Shown part = shown(analysis->spanKey(), analysis->spanKeyPending());
        text = tr("Key: %1 (selection: %2)").arg(whole.text, part.text);
        spoken = tr("Key: %1, of the selection: %2").arg(whole.spoken, part.spoken);
    }
    if (keyLabel->text() != text) {
        keyLabel->setText(text);
        keyLabel->setToolTip(text);
    }
    if (keyLabel->accessibleName() != spoken)
        keyLabel->setAccessibleName(spoken);
}

void MainWindow::tuneToA440()
{
    if (analysis->pitchesPending()) {
        // Done as soon as the tuning is known.
        tuneWhenKnown = true;
        statusBar()->showMessage(tr("Tune to A440: waiting for the tuning of the recording\u2026"));
        return;
    }
    const bool waited = tuneWhenKnown;
    tuneWhenKnown = false;
    const Tuning tuning = analysis->tuning();
    if (!tuning.known) {
        statusBar()->showMessage(tr("Tune to A440: the recording has too little pitched sound to tell its tuning."));
        return;
    }
    if (waited)
        statusBar()->clearMessage();
    SoundSettings wanted = recordingSession->settings();
    wanted.pitch = clampPitchSemitones(tuning.semitonesToA440());
    if (wanted.pitch == recordingSession->settings().pitch)
        return;
    showSettings(wanted);
    practiceSpeedTouched();
    // The action's own trigger came before the tuning did.
    if (waited)
        recordingSession->practice()->changed();
    // As after a step of the pitch keys.
    processAudio(true);
}

void MainWindow::paintBeats(QPainter *painter, const TimeAxis &axis, int height, const QPalette &palette) const
{
    const std::shared_ptr<const BeatTrack> track = analysis ? analysis->beats() : nullptr;
    if (!track || track->beats().empty())
        return;
    // Light, as the plot's grid is; a bar's first beat stronger.
    QColor beat = palette.color(QPalette::WindowText);
    beat.setAlpha(40);
    QColor bar = beat;
    bar.setAlpha(110);
    const double firstMs = axis.msForX(0.0) - axis.msPerPixel();
    const double lastMs = axis.msForX(painter->device()->width()) + axis.msPerPixel();
    const std::vector<BeatTrack::Beat> &beats = track->beats();
    auto it = std::lower_bound(beats.begin(), beats.end(), firstMs / 1000.0,
                               [](const BeatTrack::Beat &b, double s) { return b.seconds < s; });
    // Gathered by pen and drawn together: a pen set for each line costs more than its pixels.
    QVector<QLine> beatLines, barLines;
    for (; it != beats.end() && it->seconds * 1000.0 <= lastMs; ++it) {
        const int x = qRound(axis.xForMs(it->seconds * 1000.0));
        (it->barStart ? barLines : beatLines).append(QLine(x, 0, x, height));
    }
    painter->setPen(beat);
    painter->drawLines(beatLines);
    painter->setPen(bar);
    painter->drawLines(barLines);
}
