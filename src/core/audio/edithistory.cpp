/*
 * Derives the labels, the target states and the menu texts of Undo and Redo from a list of labels
 * and a state number. QT_TRANSLATE_NOOP only marks a label for translation; the lookup happens in
 * historyActions, under the same context.
 */
#include "core/audio/edithistory.h"

#include <QCoreApplication>

QString selectionEditLabel(bool crop, bool cut)
{
    if (crop)
        return QStringLiteral(QT_TRANSLATE_NOOP("EditHistory", "Crop"));
    return cut ? QStringLiteral(QT_TRANSLATE_NOOP("EditHistory", "Cut"))
               : QStringLiteral(QT_TRANSLATE_NOOP("EditHistory", "Delete"));
}

QString pasteLabel()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("EditHistory", "Paste"));
}

QStringList labelsAfterEdit(const QStringList &labels, int index, const QString &label)
{
    // At index 1 of Crop, Cut, Paste only Crop stays. The bound matters below 0 too, as mid takes
    // a length of -1 as the whole list.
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
    // The upper bound keeps labels.at(index - 1) within the list.
    actions.undoEnabled = index > 0 && index <= labels.size();
    // The mnemonics stay on U and R whatever the edit is called.
    // The labels are kept in English and shown in the user's language.
    const auto shown = [&labels](int at) {
        return QCoreApplication::translate("EditHistory", qPrintable(labels.at(at)));
    };
    actions.undoText = actions.undoEnabled
        ? QCoreApplication::translate("EditHistory", "&Undo %1").arg(shown(index - 1))
        : QCoreApplication::translate("EditHistory", "&Undo");
    actions.redoEnabled = index >= 0 && index < labels.size();
    actions.redoText = actions.redoEnabled ? QCoreApplication::translate("EditHistory", "&Redo %1").arg(shown(index))
                                           : QCoreApplication::translate("EditHistory", "&Redo");
    return actions;
}

void EditHistory::record(const QString &label)
{
    // The old index decides what is cut, so it is moved only afterwards; it then equals the number
    // of labels, which leaves nothing to redo.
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
