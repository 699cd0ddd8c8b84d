/*
 * Shows the given lines in a window, each appended to the text edit as its own paragraph, in list
 * order.
 */
#include "fileinfodialog.h"
#include "ui_fileinfodialog.h"

FileInfoDialog::FileInfoDialog(const QStringList &lines, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::FileInfoDialog)
{
    ui->setupUi(this);
    // With CustomizeWindowHint the window gets only the hints named here, a title bar, not the
    // default buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    for (const QString &line : lines)
        ui->textEdit->append(line);
}

FileInfoDialog::~FileInfoDialog()
{
    delete ui;
}
