/*
 * Lays out and draws list rows that may carry a second, smaller text under the first. The size
 * hint and the painting both measure that text through translationRect, so the height added to a
 * row matches the room painted into while font and viewport width stay the same. A row whose
 * second text is empty is left to the base class in both.
 */
#include "gui/panels/transcriptrowdelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

namespace {

// Between the text and the translation, and around the translation's sides.
constexpr int translationGap = 1;
constexpr int translationIndent = 4;

// The floor of 40 keeps the wrap width positive in a very narrow list; a viewport of 300 pixels
// gives 292.
int textWidthOf(const QStyleOptionViewItem &option)
{
    // In a size hint the option's rect is not the row's yet: the list's width is.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
        return qMax(40, view->viewport()->width() - 2 * translationIndent);
    return qMax(40, option.rect.width() - 2 * translationIndent);
}

} // namespace

QFont TranscriptRowDelegate::translationFont(const QFont &rowFont)
{
    QFont font = rowFont;
    // A font sized in pixels reports a point size of -1, so it is scaled by pixels instead: 10
    // points become 8.5, 13 pixels become 11.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(qMax(6.0, font.pointSizeF() * 0.85));
    else
        font.setPixelSize(qMax(8, font.pixelSize() * 85 / 100));
    return font;
}

QRect TranscriptRowDelegate::translationRect(const QStyleOptionViewItem &option, const QString &translation) const
{
    const QFontMetrics metrics(translationFont(option.font));
    const int width = textWidthOf(option);
    // The height of 100000 is only a bound for wrapping; the rectangle returned has the height the
    // wrapped lines take.
    const QRect needed = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, translation);
    return QRect(0, 0, width, needed.height() + translationGap);
}

QSize TranscriptRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString translation = index.data(translationRole).toString();
    if (!translation.isEmpty())
        size.rheight() += translationRect(option, translation).height();
    return size;
}

void TranscriptRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString translation = index.data(translationRole).toString();
    if (translation.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The style draws the row whole, its text at the top; the translation goes below.
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    // The row is taller than its own text, which would run into the translation if it were
    // centred.
    row.displayAlignment = Qt::AlignLeft | Qt::AlignTop;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &row, painter, widget);

    const QRect room = translationRect(option, translation);
    // QRect's bottom is the last pixel inside, hence the + 1: a row from 100, 40 high, with room
    // of 15 gets its area at 125 to 139.
    const QRect area(option.rect.left() + translationIndent, option.rect.bottom() + 1 - room.height(),
                     option.rect.width() - 2 * translationIndent, room.height());
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    // The painter goes on to other rows, so font and pen are put back.
    painter->save();
    painter->setFont(translationFont(option.font));
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignBottom, translation);
    painter->restore();
}
