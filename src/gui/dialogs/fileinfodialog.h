#ifndef TARDIVOX_FILEINFODIALOG_H
#define TARDIVOX_FILEINFODIALOG_H

#include <QDialog>
#include <QStringList>

namespace Ui {
class FileInfoDialog;
}

// Read-only list of the tags an opened recording carries, one per line.
class FileInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FileInfoDialog(const QStringList &lines, QWidget *parent = nullptr);
    ~FileInfoDialog() override;

    // Shows lines in a modal dialog of parent's, which takes the place of the one shown before.
    static void showFor(const QStringList &lines, QWidget *parent);

private:
    Ui::FileInfoDialog *ui;
};

#endif // TARDIVOX_FILEINFODIALOG_H
