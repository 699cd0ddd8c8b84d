/*
 * One menu action and one Escape shortcut drive the session's shadowing run, and both change only
 * when a run starts or ends. A trigger goes to toggle(), which stops a run in progress, or else
 * shows the dialog and starts one. For each step the runner announces, the hooks set the speed and
 * the session plays the line. Finished or stopped, a run comes to ended(), which puts back the
 * entry, the key and the speed.
 */
#include "gui/panels/shadowingactions.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>

#include "core/session/linepractice.h"
#include "core/session/recordingsession.h"
#include "core/shadowing/shadowingrunner.h"
#include "gui/dialogs/shadowingdialog.h"

namespace {

// The same mnemonic in both, so that the key in the menu stays put.
const char *const startText = QT_TRANSLATE_NOOP("ShadowingActions", "&Shadowing...");
const char *const stopText = QT_TRANSLATE_NOOP("ShadowingActions", "Stop &Shadowing");

} // namespace

ShadowingActions::ShadowingActions(RecordingSession *session, QMenu *playback, QWidget *window, Hooks hooks)
    : QObject(window)
    , m_session(session)
    , m_window(window)
    , m_hooks(std::move(hooks))
{
    // A submenu of its own: the Playback menu has a letter for each entry.
    QMenu *menu = playback->addMenu(tr("Memori&ze Lines"));
    menu->setObjectName(QStringLiteral("menu_Shadowing"));
    m_action = new QAction(tr(startText), window);
    m_action->setObjectName(QStringLiteral("actionShadowing"));
    window->addAction(m_action);
    menu->addAction(m_action);
    ShadowingRunner *runner = session->lines()->shadowing();
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    m_escape->setContext(Qt::WindowShortcut);
    // Enabled only during a run, so that at other times Escape keeps its other meanings in the
    // window.
    m_escape->setEnabled(false);
    connect(m_escape, &QShortcut::activated, runner, &ShadowingRunner::stop);
    connect(m_action, &QAction::triggered, this, [this] {
        // False also after a stop: the entry's text and the key are then left to ended().
        if (toggle()) {
            m_action->setText(tr(stopText));
            m_escape->setEnabled(true);
        }
    });
    connect(runner, &ShadowingRunner::stepStarted, this, [this](const ShadowingStep &step) {
        // The speed comes first, so that the line is heard at the step's speed from its beginning.
        m_hooks.setSpeed(step.speedPercent, step.playFromMs);
        m_session->lines()->playLine(step.line);
    });
    connect(runner, &ShadowingRunner::finished, this, [this] { ended(tr("Shadowing finished.")); });
    connect(runner, &ShadowingRunner::stopped, this, [this] { ended(tr("Shadowing stopped.")); });
}

bool ShadowingActions::toggle()
{
    LinePractice *lines = m_session->lines();
    if (lines->shadowing()->isRunning()) {
        lines->shadowing()->stop();
        return false;
    }
    if (m_session->transcript().isEmpty()) {
        emit note(tr("The recording has no subtitles: open them with File > Open Subtitles."));
        return false;
    }
    ShadowingDialog dialog(lines->shadowingOptions(), m_window);
    // A dialog not accepted ends here without startShadowing() being called.
    return dialog.exec() == QDialog::Accepted && lines->startShadowing(dialog.options(), m_hooks.practiceSpeeds());
}

void ShadowingActions::ended(const QString &message)
{
    m_action->setText(tr(startText));
    m_escape->setEnabled(false);
    // Paused before the speed changes, so that the line does not play on at the speed from before
    // the run.
    if (m_hooks.isPlaying())
        m_hooks.pause();
    m_hooks.setSpeed(m_session->lines()->speedBeforeShadowing(), m_session->cursorMs());
    emit note(message);
}
