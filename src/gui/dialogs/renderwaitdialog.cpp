#include "gui/dialogs/renderwaitdialog.h"

#include <QTimer>

#include "core/playback/playbacksession.h"

RenderWaitDialog::RenderWaitDialog(PlaybackSession *session, QWidget *parent)
    : QProgressDialog(parent), session(session), poll(new QTimer(this))
{
    setWindowTitle(tr("Save As"));
    setLabelText(tr("Rendering the recording at %1 %…").arg(session->renderSettings().speed));
    setCancelButtonText(tr("Cancel"));
    setWindowModality(Qt::WindowModal);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(0);
    // Busy until the tool writes samples: a conversion or a study pass may come first.
    setRange(0, 0);
    // The render tells how far it is only when asked.
    poll->setInterval(200);
    connect(poll, &QTimer::timeout, this, &RenderWaitDialog::follow);
    follow();
    poll->start();

    connect(session, &PlaybackSession::renderSucceeded, this, [this] {
        succeeded = true;
        accept();
    });
    // A failure has been shown by the window; a render killed for another gives way.
    connect(session, &PlaybackSession::renderFailed, this, [this](const QString &, const QString &, bool current) {
        if (current)
            reject();
    });
    connect(session, &PlaybackSession::workingChanged, this, [this](bool working) {
        if (!working && !succeeded)
            reject();
    });
}

void RenderWaitDialog::follow()
{
    const int percent = session->renderProgress();
    if (percent < 0)
        return;
    if (maximum() == 0)
        setRange(0, 100);
    setValue(percent);
}
