#ifndef TARDIVOX_RENDERWAITDIALOG_H
#define TARDIVOX_RENDERWAITDIALOG_H

#include <QProgressDialog>

class PlaybackSession;
class QTimer;

// Save As's wait for the session's render of what it is to write: its progress, accepted
// once the render has succeeded, rejected when it failed or gave way to another (or the
// user cancelled).
class RenderWaitDialog : public QProgressDialog
{
    Q_OBJECT

public:
    RenderWaitDialog(PlaybackSession *session, QWidget *parent);

    // The render succeeded while the dialog was shown.
    bool rendered() const { return succeeded; }

private:
    void follow();

    PlaybackSession *session = nullptr;
    QTimer *poll = nullptr;
    bool succeeded = false;
};

#endif // TARDIVOX_RENDERWAITDIALOG_H
