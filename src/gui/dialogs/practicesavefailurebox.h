#ifndef TARDIVOX_PRACTICESAVEFAILUREBOX_H
#define TARDIVOX_PRACTICESAVEFAILUREBOX_H

#include <QMessageBox>
#include <QString>

#include <functional>

// At close, a practice record that could not be saved: Retry, or Close Anyway.
class PracticeSaveFailureBox : public QMessageBox
{
    Q_OBJECT

public:
    PracticeSaveFailureBox(const QString &recordingName, const QString &folder, const QString &reason,
                           QWidget *parent);
    // True when the user asks to try again.
    bool retry();
    // Runs the box instead of exec(); tests answer it here instead of a modal loop.
    static void setRunner(std::function<int(QMessageBox *)> runner);
};

#endif // TARDIVOX_PRACTICESAVEFAILUREBOX_H
