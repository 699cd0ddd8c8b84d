#include "core/audio/edithistory.h"

QString selectionEditLabel(bool crop, bool cut)
{
    if (crop)
        return QStringLiteral("Crop");
    return cut ? QStringLiteral("Cut") : QStringLiteral("Delete");
}

QString pasteLabel()
{
    return QStringLiteral("Paste");
}

QStringList labelsAfterEdit(const QStringList &labels, int index, const QString &label)
{
    QStringList result = labels.mid(0, qBound(0, index, labels.size()));
    result.append(label);
    return result;
}

int undoTarget(int index)
{
    return qMax(index - 1, 0);
}

int redoTarget(int index, int labelCount)
{
    return qMin(index + 1, labelCount);
}

HistoryActions historyActions(const QStringList &labels, int index)
{
    HistoryActions actions;
    actions.undoEnabled = index > 0 && index <= labels.size();
    // The mnemonics stay on U and R whatever the edit is called.
    actions.undoText = actions.undoEnabled ? QStringLiteral("&Undo ") + labels.at(index - 1) : QStringLiteral("&Undo");
    actions.redoEnabled = index >= 0 && index < labels.size();
    actions.redoText = actions.redoEnabled ? QStringLiteral("&Redo ") + labels.at(index) : QStringLiteral("&Redo");
    return actions;
}

void EditHistory::record(const QString &label)
{
    labels = labelsAfterEdit(labels, index, label);
    index = labels.size();
}

void EditHistory::dropRedoTail()
{
    labels = labels.mid(0, index);
}

void EditHistory::clear()
{
    labels.clear();
    index = 0;
}
