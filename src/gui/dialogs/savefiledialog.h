#ifndef TARDIVOX_SAVEFILEDIALOG_H
#define TARDIVOX_SAVEFILEDIALOG_H

#include <QFileDialog>

#include <functional>
#include <QString>
#include <QStringList>

class QEvent;
class QLineEdit;
class QPushButton;

// The save dialog saves exactly the name typed, in the folder shown. QFileDialog itself
// would split the text at double quotes (its list of several files); the dialog also asks
// before replacing a file about the name that will really be written, after the filter's
// extension has been added, not about the name as typed.
class SaveFileDialog : public QFileDialog
{
public:
    SaveFileDialog(QWidget *parent, const QString &caption, const QString &suggestion, const QString &filter);

    // The file to write once the dialog has been accepted.
    QString target() const { return chosenTarget; }
    // exec(), or the runner set for tests, which answer it instead of a modal loop.
    int run();
    static void setRunner(std::function<int(QFileDialog *)> runner);
    // The file the user chose, the first filter offered first; empty when the dialog was
    // cancelled.
    static QString chooseTarget(QWidget *parent, const QString &caption, const QString &suggestion,
                                const QStringList &filters);

    // QFileDialog disables Save for a name with a double quote, which it cannot split into
    // a list; such a name is saved as it is.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void accept() override;

private:
    QLineEdit *nameEdit = nullptr;
    QPushButton *saveButton = nullptr;
    QString chosenTarget;
};

#endif // TARDIVOX_SAVEFILEDIALOG_H
