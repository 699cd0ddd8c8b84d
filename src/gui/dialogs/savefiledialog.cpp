/*
 * Turns a typed file name into the one path to write and keeps it in chosenTarget for the caller.
 * chooseTarget() builds the dialog, runs it and returns that path, or an empty string. The
 * constructor sets up Qt's dialog first and then looks up its name field and Save button, since
 * eventFilter() and accept() work on them. accept() decides whether to stay open, enter a folder
 * or close with a target.
 */
#include "gui/dialogs/savefiledialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "core/processing/savetarget.h"

namespace {

std::function<int(QFileDialog *)> &saveDialogRunner()
{
    static std::function<int(QFileDialog *)> runner;
    return runner;
}

} // namespace

int SaveFileDialog::run()
{
    return saveDialogRunner() ? saveDialogRunner()(this) : exec();
}

void SaveFileDialog::setRunner(std::function<int(QFileDialog *)> runner)
{
    saveDialogRunner() = std::move(runner);
}

QString SaveFileDialog::chooseTarget(QWidget *parent, const QString &caption, const QString &suggestion,
                                     const QStringList &filters)
{
    SaveFileDialog dialog(parent, caption, suggestion, filters.join(QStringLiteral(";;")));
    // filters must hold at least one entry, as first() needs one.
    dialog.selectNameFilter(filters.first());
    return dialog.run() == QDialog::Accepted ? dialog.target() : QString();
}

SaveFileDialog::SaveFileDialog(QWidget *parent, const QString &caption, const QString &suggestion,
                               const QString &filter)
    : QFileDialog(parent, caption, suggestion, filter)
{
    setFileMode(QFileDialog::AnyFile);
    // Qt's own widgets are needed: a native dialog has no name field or button box for findChild()
    // to find.
    setOption(QFileDialog::DontUseNativeDialog, true);
    // The Save button is made here: it is looked up only after.
    setAcceptMode(QFileDialog::AcceptSave);
    // The replace question is the dialog's own, asked in accept() about the final name.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setLabelText(QFileDialog::Accept, tr("Save"));
    // These are object names inside Qt's dialog; a widget that is not found leaves a null pointer,
    // which the code checks for.
    nameEdit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    saveButton = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
    if (saveButton)
        saveButton->installEventFilter(this);
}

bool SaveFileDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enabling the button raises EnabledChange once more, but isEnabled() is then true, so this
    // does not loop.
    if (watched == saveButton && event->type() == QEvent::EnabledChange && !saveButton->isEnabled()
        && nameEdit && nameEdit->text().contains(QLatin1Char('"')))
        saveButton->setEnabled(true);
    return QFileDialog::eventFilter(watched, event);
}

void SaveFileDialog::accept()
{
    const QString typed = nameEdit ? nameEdit->text() : QString();
    if (typed.isEmpty())
        return;
    const QString path = typedSavePath(directory().absolutePath(), typed, QDir::homePath());
    // A typed folder is entered, not saved to; nameEdit cannot be null here, since typed is not
    // empty.
    if (QFileInfo(path).isDir()) {
        setDirectory(path);
        nameEdit->clear();
        return;
    }
    const QString target = saveTargetName(path, selectedNameFilter());
    // Any answer but Yes leaves the dialog open with the name still there to edit.
    if (QFileInfo::exists(target)
        && QMessageBox::warning(this, windowTitle(),
                                tr("%1 already exists.\nDo you want to replace it?")
                                    .arg(QFileInfo(target).fileName()),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    chosenTarget = target;
    // Not QFileDialog::accept(): it would act on the split list of names.
    QDialog::accept();
}
