/*
 * Makes the menu actions for subtitle lines and ties them to the session and the transcript panel.
 * The constructor fills the File and Edit menus; the Playback and View entries wait for their own
 * calls. Switches such as Hide Text work both ways: a toggle writes to the session, and the
 * session's signal sets the check again, which ends there because an unchanged check emits no
 * toggled.
 */
#include "gui/panels/lineactions.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMenu>

#include "core/session/linepractice.h"
#include "core/session/recordingsession.h"
#include "core/subtitles/subtitleparser.h"
#include "gui/panels/transcriptpanel.h"

namespace {

// A subtitle file chosen in the Open dialog; empty for none.
QString askSubtitleFile(QWidget *parent, const QString &title, const QString &folder)
{
    // Each extension becomes a pattern, joined by spaces as the dialog's filter wants: xx and yy
    // give "Subtitles (*.xx *.yy);;All files (*)".
    QStringList patterns;
    for (const QString &extension : subtitleExtensions())
        patterns << QStringLiteral("*.") + extension;
    return QFileDialog::getOpenFileName(
        parent, title, folder,
        QCoreApplication::translate("LineActions", "Subtitles (%1);;All files (*)").arg(patterns.join(QLatin1Char(' '))));
}

} // namespace

LineActions::LineActions(RecordingSession *session, TranscriptPanel *panel, QWidget *window, Hooks hooks,
                         const Places &places)
    : QObject(window)
    , m_session(session)
    , m_panel(panel)
    , m_window(window)
    , m_hooks(std::move(hooks))
{
    addFileActions(places.file, places.save);
    // m_hooks must be in place by now: addClipActions copies saveLine out of it at once, while
    // folder is asked at each click.
    addClipActions(places);
}

// Makes an action owned by the window. A null menu leaves the placing to the caller, as for File
// and Edit, and an empty run leaves the connecting to it, as for the switches.
QAction *LineActions::add(QMenu *menu, const char *name, const QString &text, std::function<void()> run)
{
    auto *action = new QAction(text, m_window);
    action->setObjectName(QLatin1String(name));
    if (run)
        connect(action, &QAction::triggered, this, std::move(run));
    m_window->addAction(action);
    if (menu)
        menu->addAction(action);
    return action;
}

void LineActions::addFileActions(QMenu *file, QAction *before)
{
    // Each entry goes right before the same action, so the entries stand in the order of the
    // calls, with that action after them.
    const auto insert = [this, file, before](const QString &text, const char *name, std::function<void()> run) {
        file->insertAction(before, add(nullptr, name, text, std::move(run)));
    };
    insert(tr("Open S&ubtitles..."), "actionOpenSubtitles", [this] {
        const QString path = askSubtitleFile(m_window, tr("Open Subtitles"), m_hooks.folder());
        if (!path.isEmpty())
            m_session->lines()->openSubtitleFile(path);
    });
    file->insertMenu(before, m_panel->trackMenu());
    insert(tr("Save Su&btitles As..."), "actionSaveSubtitles", [this] { m_panel->saveSubtitlesAs(); });
    insert(tr("Open &Translation..."), "actionOpenTranslation", [this] {
        const QString path = askSubtitleFile(m_window, tr("Open Translation"), m_hooks.folder());
        if (!path.isEmpty())
            m_session->lines()->openTranslationFile(path);
    });
}

void LineActions::addClipActions(const Places &places)
{
    QAction *save = add(nullptr, "actionSaveLineAs", tr("Save L&ine As..."), m_hooks.saveLine);
    const QList<QAction *> file = places.file->actions();
    // Right after Save. With Save last, at index 4 of 5, value(5) is out of range and gives null,
    // and insertAction then appends.
    places.file->insertAction(file.value(file.indexOf(places.save) + 1), save);
    QAction *copy = add(nullptr, "actionCopyLine", tr("Copy Lin&e"), [this] {
        QString why;
        const int line = m_session->lines()->lineToClip(&why);
        if (line < 0) {
            emit note(why);
            return;
        }
        const SubtitleLine &l = m_session->transcript().line(line);
        // A line may run past the recording's end: 58000 to 61000 ms in a recording of 60000 ms is
        // copied as 58000 to 60000.
        m_hooks.copy(l.startMs, qMin(l.endMs, m_session->lengthMs()));
    });
    places.edit->insertAction(places.cut, copy);
}

void LineActions::addPlaybackActions(QMenu *menu)
{
    menu->addSeparator();
    QAction *loopLine = add(menu, "actionLoopLine", tr("Loop L&ine"), nullptr);
    // Taken from triggered, not toggled: the setChecked calls here and below would otherwise ask
    // the panel to toggle the loop again. The click has already flipped the check, so it is put
    // back if no line loops.
    connect(loopLine, &QAction::triggered, this, [this, loopLine] {
        m_panel->toggleLineLoop();
        // The session says whether a line loops; a click only asks.
        loopLine->setChecked(m_session->loopedLine() >= 0);
    });
    loopLine->setCheckable(true);
    connect(m_session, &RecordingSession::loopedLineChanged, loopLine, [loopLine](int line) {
        loopLine->setChecked(line >= 0);
    });
    add(menu, "actionPreviousLine", tr("Go to Previo&us Line"), [this] { m_panel->stepLine(-1); });
    add(menu, "actionNextLine", tr("Go to Ne&xt Line"), [this] { m_panel->stepLine(1); });
    QAction *pause = add(menu, "actionPauseAfterEachLine", tr("P&ause After Each Line"), nullptr);
    pause->setCheckable(true);
    // The record of a recording opened at start may have set it already.
    pause->setChecked(m_session->pauseAfterEachLine());
    // Connected after the first setChecked, so showing the stored state does not write it back.
    connect(pause, &QAction::toggled, m_session, &RecordingSession::setPauseAfterEachLine);
    connect(m_session, &RecordingSession::pauseAfterEachLineChanged, pause, &QAction::setChecked);
    // Loop Line switches looping on and off through the session; the menu's switch follows.
    connect(m_session, &RecordingSession::loopChanged, this, [this] {
        // Looked up by name at each change; where the window has no such action, nothing is done.
        if (QAction *loop = m_window->findChild<QAction *>(QStringLiteral("actionLoop")))
            loop->setChecked(m_session->loopSelection());
    });
    addAdjustActions(menu);
}

void LineActions::addAdjustActions(QMenu *menu)
{
    // A submenu: the Playback menu has few letters left.
    QMenu *lines = menu->addMenu(tr("Ad&just Lines"));
    lines->setObjectName(QStringLiteral("menu_AdjustLines"));
    const auto addTipped = [this, lines](const char *name, const QString &text, std::function<void()> run) {
        QAction *action = add(lines, name, text, std::move(run));
        // The text without its mnemonic and dots: "&Find Sentences..." gives "Find Sentences".
        // remove() edits in place, hence the copy.
        action->setToolTip(QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
        return action;
    };
    addTipped("actionFindSentences", tr("&Find Sentences..."), [this] {
        // The transcript's switch is turned on only when findSentences returns true; otherwise it
        // keeps its state.
        if (m_panel->findSentences(m_hooks.shownFile(), m_hooks.title()))
            m_panel->shownAction()->setChecked(true);
    });
    lines->addSeparator();
    QAction *merge = addTipped("actionMergeLines", tr("&Merge With Next Line"), [this] { m_panel->mergeCurrentLine(); });
    QAction *split = addTipped("actionSplitLine", tr("&Split Line at Cursor"), [this] { m_panel->splitLineAtCursor(); });
    // Also on the panel's rows.
    m_panel->addRowMenu(merge, split);
}

void LineActions::addViewActions(QMenu *menu)
{
    menu->addAction(m_panel->shownAction());
    QAction *hide = add(menu, "actionHideText", tr("&Hide Text"), nullptr);
    hide->setCheckable(true);
    hide->setChecked(m_session->hideText());
    connect(hide, &QAction::toggled, m_session, &RecordingSession::setHideText);
    connect(m_session, &RecordingSession::hideTextChanged, hide, &QAction::setChecked);
    add(menu, "actionRevealLine", tr("&Reveal Line"), [this] { m_panel->revealCurrentLine(); });
    addRevealModes(menu);
}

void LineActions::addRevealModes(QMenu *menu)
{
    QMenu *when = menu->addMenu(tr("Reveal Lines &When"));
    when->setObjectName(QStringLiteral("menu_RevealLines"));
    auto *modes = new QActionGroup(m_window);
    auto *onRequest = new QAction(tr("&Asked (Reveal Line)"), m_window);
    onRequest->setObjectName(QStringLiteral("actionRevealOnRequest"));
    auto *afterPlayed = new QAction(tr("The Line Has &Played"), m_window);
    afterPlayed->setObjectName(QStringLiteral("actionRevealAfterPlayed"));
    for (QAction *mode : {onRequest, afterPlayed}) {
        mode->setCheckable(true);
        modes->addAction(mode);
        when->addAction(mode);
    }
    // Runs once for the start and again at each change of the mode. Checking one action is enough,
    // as the group unchecks the other.
    const auto showMode = [this, onRequest, afterPlayed] {
        const bool played = m_session->revealMode() == RecordingSession::RevealMode::AfterPlayed;
        (played ? afterPlayed : onRequest)->setChecked(true);
    };
    showMode();
    connect(m_session, &RecordingSession::revealModeChanged, this, showMode);
    // Checking one unchecks the other: only the one checked asks.
    connect(afterPlayed, &QAction::toggled, m_session, [this](bool on) {
        // Choosing Asked arrives here as well: the group unchecks afterPlayed, which gives on as
        // false.
        m_session->setRevealMode(on ? RecordingSession::RevealMode::AfterPlayed : RecordingSession::RevealMode::OnRequest);
    });
}
