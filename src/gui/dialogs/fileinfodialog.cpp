#include "gui/dialogs/fileinfodialog.h"
#include "ui_fileinfodialog.h"

#include <QTextCursor>

FileInfoDialog::FileInfoDialog(const QStringList &lines, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::FileInfoDialog)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    // One paragraph per line, always as plain text: append() would take a tag
    // such as "<untitled>" for markup and swallow it.
    QTextCursor cursor(ui->textEdit->document());
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(lines.at(i));
    }
}

FileInfoDialog::~FileInfoDialog()
{
    delete ui;
}

void FileInfoDialog::showFor(const QStringList &lines, QWidget *parent)
{
    // One dialog at a time: the previous one is no longer shown.
    delete parent->findChild<FileInfoDialog *>(QString(), Qt::FindDirectChildrenOnly);
    auto *dialog = new FileInfoDialog(lines, parent);
    dialog->exec();
}
