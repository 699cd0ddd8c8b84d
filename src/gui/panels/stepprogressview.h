#ifndef TARDIVOX_STEPPROGRESSVIEW_H
#define TARDIVOX_STEPPROGRESSVIEW_H

#include <QWidget>

class BackgroundJob;
class QLabel;
class QProgressBar;
class QPushButton;
class QShortcut;
class QTimer;

// The status bar's view of a long step (an open, an edit): what it does, how far its job
// is, and Cancel, also on Escape anywhere in the window. Shown only once the step has taken
// a while; in the status bar rather than a dialog of its own, so that the window keeps the
// keyboard and its keys and clicks go on working.
class StepProgressView : public QWidget
{
    Q_OBJECT

public:
    // window: where Escape cancels.
    explicit StepProgressView(QWidget *window);

    // A step starts: text says what it does; the bar follows job's progress, if given.
    void begin(const QString &text, BackgroundJob *job = nullptr);
    void setFraction(double fraction);
    // The step is over, or no longer to be shown.
    void end();
    QPushButton *cancelButton() const { return cancel; }

signals:
    // Cancel or Escape, during a step.
    void cancelRequested();

private:
    QLabel *label;
    QProgressBar *bar;
    QPushButton *cancel;
    QShortcut *cancelKey;
    QTimer *delay;
};

#endif // TARDIVOX_STEPPROGRESSVIEW_H
