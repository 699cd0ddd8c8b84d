#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "core/analysis/recordinganalyses.h"
#include "core/view/controlmapping.h"
#include "core/view/keybindings.h"
#include "gui/dialogs/shortcutsdialog.h"
#include "gui/panels/baractions.h"
#include "gui/panels/filteractions.h"
#include "gui/plots/zoomactions.h"
#include "gui/panels/lineactions.h"

namespace {

// The name the dialog shows for an action, taken once at start: Undo's and Redo's texts
// name the edit later.
const char *const keyLabelProperty = "tardivoxKeyLabel";

QString labelOf(const QAction *action)
{
    QString label = action->text().remove(QLatin1Char('&'));
    // English writes three points, German an ellipsis after a space.
    for (const QString &dots : {QStringLiteral("..."), QStringLiteral("\u2026")}) {
        if (label.endsWith(dots))
            label.chop(dots.size());
    }
    return label.trimmed();
}

// The configuration holds only the texts from changedTexts, so they are laid over freshly made
// bindings each time.
KeyBindings savedBindings(const SettingsValues &config)
{
    KeyBindings bindings;
    bindings.applyTexts(config.shortcuts);
    return bindings;
}

constexpr int volumeKeyStep = 5;

// The volume moved by a key, heard at once.
void stepVolume(RecordingSession *recording, PlaybackSession *playback, int by)
{
    if (!recording->setVolume(recording->settings().volume + by))
        return;
    // As at the slider's release: the players hear it too.
    playback->setVolume(recording->settings().volume);
}

// Loop Start and Loop End: one end of the selection at the cursor.
void setLoopPoint(RecordingSession *recording, bool start)
{
    const double at = recording->cursorMs();
    const double startMs = recording->selectionStartMs();
    const double endMs = recording->selectionEndMs();
    if (start) {
        // An end at or before the new start is none: the loop waits for Loop End.
        recording->setSelection(at, endMs <= at ? -1.0 : endMs);
    } else if (at > 0.0) {
        // Without a start before it, the loop starts at the beginning.
        recording->setSelection(startMs < 0.0 || startMs >= at ? 0.0 : startMs, at);
    }
}

} // namespace

void MainWindow::setUpKeys()
{
    auto *viewMenu = new QMenu(tr("&View"), this);
    viewMenu->setObjectName(QStringLiteral("menu_View"));
    menuBar()->insertMenu(ui->menu_Help->menuAction(), viewMenu);
    addViewActions(viewMenu);

    auto *playback = new QMenu(tr("&Playback"), this);
    playback->setObjectName(QStringLiteral("menu_Playback"));
    menuBar()->insertMenu(ui->menu_Help->menuAction(), playback);
    addPlaybackActions(playback);
    addSoundActions(playback);
    new FilterActions(recordingSession, playback, this);

    auto *shortcuts = new QAction(tr("&Keyboard Shortcuts..."), this);
    shortcuts->setObjectName(QStringLiteral("actionKeyboardShortcuts"));
    connect(shortcuts, &QAction::triggered, this, &MainWindow::editKeyBindings);
    ui->menu_Edit->addSeparator();
    ui->menu_Edit->addAction(shortcuts);

    for (const QString &name : KeyBindings().actionNames()) {
        if (QAction *action = findChild<QAction *>(name))
            action->setProperty(keyLabelProperty, labelOf(action));
    }
    applyKeyBindings();
}

QAction *MainWindow::addWindowAction(QMenu *menu, const char *name, const QString &text, std::function<void()> run)
{
    // In the window as well as in the menu: the keys work wherever the focus is in it.
    auto *action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    if (run)
        connect(action, &QAction::triggered, this, std::move(run));
    addAction(action);
    menu->addAction(action);
    return action;
}

void MainWindow::addPlaybackActions(QMenu *menu)
{
    const auto add = [this, menu](const char *name, const QString &text, std::function<void()> run) {
        return addWindowAction(menu, name, text, std::move(run));
    };
    add("actionPlayPause", tr("&Play/Pause"), [this] { on_btnPlay_clicked(); });
    add("actionSkipToStart", tr("Skip to &Start"), [this] { on_btnStop_clicked(); });
    add("actionSkipToEnd", tr("Skip to &End"), [this] { on_btnEnd_clicked(); });
    menu->addSeparator();
    add("actionSlower1", tr("Slower by &1 %"), [this] { stepControls(-1, 0.0); });
    add("actionFaster1", tr("&Faster by 1 %"), [this] { stepControls(1, 0.0); });
    add("actionSlower5", tr("Slower by &5 %"), [this] { stepControls(-5, 0.0); });
    add("actionFaster5", tr("Faster b&y 5 %"), [this] { stepControls(5, 0.0); });
    // The pitch's steps in a submenu of their own: the menu has a letter for each entry.
    QMenu *pitch = menu->addMenu(tr("Pitc&h"));
    pitch->setObjectName(QStringLiteral("menu_Pitch"));
    const auto addPitch = [this, pitch](const char *name, const QString &text, std::function<void()> run) {
        return addWindowAction(pitch, name, text, std::move(run));
    };
    addPitch("actionPitchDown1", tr("Pitch &Down 1 Semitone"), [this] { stepControls(0, -1.0); });
    addPitch("actionPitchUp1", tr("Pitch &Up 1 Semitone"), [this] { stepControls(0, 1.0); });
    addPitch("actionPitchDownTenth", tr("Pitch Down &0.1 Semitone"), [this] { stepControls(0, -0.1); });
    addPitch("actionPitchUpTenth", tr("Pitch Up 0.&1 Semitone"), [this] { stepControls(0, 0.1); });
    addPitch("actionPitchDownCent", tr("Pitch Down 1 &Cent"), [this] { stepControls(0, -0.01); });
    addPitch("actionPitchUpCent", tr("Pitch Up 1 Ce&nt"), [this] { stepControls(0, 0.01); });
    pitch->addSeparator();
    addPitch("actionTuneToA440", tr("&Tune to A440"), [this] { analyses->tuneToA440(); });
    menu->addSeparator();
    add("actionBack2s", tr("&Back 2 Seconds"), [this] { seekToMs(recordingSession->cursorMs() - 2000.0); });
    add("actionBack5s", tr("Bac&k 5 Seconds"), [this] { seekToMs(recordingSession->cursorMs() - 5000.0); });
    menu->addSeparator();
    QAction *loop = add("actionLoop", tr("&Loop Selection"), nullptr);
    loop->setCheckable(true);
    loop->setChecked(recordingSession->loopSelection());
    connect(loop, &QAction::toggled, recordingSession, &RecordingSession::setLoopSelection);
    const auto loopPoint = [this](bool start) {
        setLoopPoint(recordingSession, start);
        updateActions();
        plots->repaint();
    };
    add("actionLoopStart", tr("Loop S&tart"), [loopPoint] { loopPoint(true); });
    add("actionLoopEnd", tr("Loop En&d"), [loopPoint] { loopPoint(false); });
    addPracticeAction(menu);
    addBarActions(menu, analyses, this);
    findChild<LineActions *>()->addPlaybackActions(menu);
    addShadowingActions(menu);
}

void MainWindow::addSoundActions(QMenu *menu)
{
    // Through the buttons, as a click chooses the processor.
    menu->addSeparator();
    addWindowAction(menu, "actionProcessorPV", tr("P&V Processor"), [this] { ui->btnProcessorPV->click(); });
    addWindowAction(menu, "actionProcessorSOLA", tr("S&OLA Processor"), [this] { ui->btnProcessorSOLA->click(); });
    soundControls->addEngineActions(menu, [this](bool on) {
        // Also the engine of recordings opened later with no record of their own.
        config.finerEngine = on;
        config.save();
    });
    menu->addSeparator();
    addWindowAction(menu, "actionVolumeDown", tr("Volume Do&wn"),
                    [this] { stepVolume(recordingSession, session, -volumeKeyStep); });
    addWindowAction(menu, "actionVolumeUp", tr("Volu&me Up"),
                    [this] { stepVolume(recordingSession, session, volumeKeyStep); });
}

void MainWindow::addViewActions(QMenu *menu)
{
    zoom->addTo(menu);
    menu->addSeparator();
    menu->addAction(findChild<QAction *>(QStringLiteral("actionShowNoteStrip")));
    findChild<LineActions *>()->addViewActions(menu);
    updateActions();
}

void MainWindow::applyKeyBindings()
{
    const KeyBindings bindings = savedBindings(config);
    for (const QString &name : bindings.actionNames()) {
        // setShortcuts replaces the whole list, so keys given earlier need no clearing first.
        if (QAction *action = findChild<QAction *>(name))
            action->setShortcuts(bindings.keys(name));
    }
}

void MainWindow::editKeyBindings()
{
    const KeyBindings bindings = savedBindings(config);
    QHash<QString, QString> labels;
    for (const QString &name : bindings.actionNames()) {
        if (const QAction *action = findChild<QAction *>(name))
            labels.insert(name, action->property(keyLabelProperty).toString());
    }
    ShortcutsDialog dialog(bindings, labels, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    config.shortcuts = dialog.bindings().changedTexts();
    config.save();
    applyKeyBindings();
}

void MainWindow::stepControls(int speedPercent, double pitchSemitones)
{
    const SoundSettings now = recordingSession->settings();
    SoundSettings wanted = now;
    wanted.speed = clampSpeedPercent(now.speed + speedPercent);
    // The pitch field takes hundredths of a semitone (cents).
    wanted.pitch = clampPitchSemitones(qRound((now.pitch + pitchSemitones) * 100.0) / 100.0);
    if (wanted.speed == now.speed && wanted.pitch == now.pitch)
        return;
    soundControls->showSettings(wanted);
    practiceSpeedTouched();
    // As at a slider's release: live playback hears it at once, else it is processed.
    processAudio(true);
}
