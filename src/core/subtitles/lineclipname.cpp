/*
 * Builds a suggested file name from a line's number and its first words, cleaning the words first
 * and then adding them one by one while they fit.
 */
#include "core/subtitles/lineclipname.h"

#include <QStringList>

namespace {

constexpr int wordsTaken = 3;

// Puts a space in place of a forbidden character so that words stay apart: "and/or" counts as two.
QString withoutForbidden(const QString &text)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString kept;
    for (const QChar c : text)
        kept += (c.category() == QChar::Other_Control || forbidden.contains(c)) ? QChar(' ') : c;
    return kept;
}

} // namespace

QString lineClipBaseName(int index, int lineCount, const QString &text)
{
    const int digits = qMax(3, QString::number(qMax(lineCount, index + 1)).size());
    QString name = QStringLiteral("%1").arg(index + 1, digits, 10, QChar('0'));
    QString words = withoutForbidden(text).simplified();
    // Trimmed each time round, so ". . so" also comes down to "so".
    while (words.startsWith(QChar('.')))
        words = words.mid(1).trimmed();
    const QStringList first = words.split(QChar(' '), Qt::SkipEmptyParts).mid(0, wordsTaken);
    for (const QString &word : first) {
        // The 1 is the space before the word.
        if (name.size() + 1 + word.size() > maxLineClipNameLength) {
            // A first word too long for the name is cut; a later one is left out.
            if (name.size() <= digits)
                name += QChar(' ') + word.left(maxLineClipNameLength - name.size() - 1);
            break;
        }
        name += QChar(' ') + word;
    }
    return name;
}
