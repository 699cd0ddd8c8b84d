#ifndef TARDIVOX_TRANSCRIPTROWDELEGATE_H
#define TARDIVOX_TRANSCRIPTROWDELEGATE_H

#include <QStyledItemDelegate>

// A transcript row as the style draws it, with the translation under the line's text in a
// smaller font when the row has one (translationRole).
class TranscriptRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int translationRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The translation's font: the row's, smaller.
    static QFont translationFont(const QFont &rowFont);

private:
    // The room the translation takes under the text, for a row as wide as the list's.
    QRect translationRect(const QStyleOptionViewItem &option, const QString &translation) const;
};

#endif // TARDIVOX_TRANSCRIPTROWDELEGATE_H
