#ifndef TARDIVOX_EDITHISTORY_H
#define TARDIVOX_EDITHISTORY_H

#include <QString>
#include <QStringList>

// The edit history is a list of labels, one per edit, and the number of the current
// state: entry i names the edit from state i to state i + 1. Every state is a file of
// the workspace; nothing here touches files.

// "Crop", "Cut" or "Delete": the label of a selection edit.
QString selectionEditLabel(bool crop, bool cut);
// "Paste".
QString pasteLabel();

// The labels after a new edit made at state index: the redo tail dropped, label added.
QStringList labelsAfterEdit(const QStringList &labels, int index, const QString &label);

// The state an Undo or a Redo leads to, kept within 0 and the number of labels.
int undoTarget(int index);
int redoTarget(int index, int labelCount);

// Texts and enabled states of the Undo and Redo actions at state index.
struct HistoryActions
{
    QString undoText;
    bool undoEnabled = false;
    QString redoText;
    bool redoEnabled = false;
};
HistoryActions historyActions(const QStringList &labels, int index);

// The history of the recording that is open.
struct EditHistory
{
    QStringList labels;
    // The state shown.
    int index = 0;

    // A new edit made at the state shown: the redo tail dropped, label added, its state shown.
    void record(const QString &label);
    // The redo tail dropped: the state after the one shown is gone.
    void dropRedoTail();
    // A recording just opened: state 0 and no edits.
    void clear();
    int undoTarget() const { return ::undoTarget(index); }
    int redoTarget() const { return ::redoTarget(index, labels.size()); }
    HistoryActions actions() const { return historyActions(labels, index); }
};

#endif // TARDIVOX_EDITHISTORY_H
