/*
 * Turns subtitle lines into SubRip text and saves it. writeSrtFile() takes the finished bytes from
 * srtBytes(), which builds each cue from its position, two srtTime() strings and its rows passed
 * through escapedRow(). The escaping mirrors what stripSubtitleTags() undoes on reading, so the
 * two have to change together. Saving goes through QSaveFile, which leaves an existing file as it
 * was until commit() succeeds.
 */
#include "core/subtitles/srtwriter.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

#include <cmath>

namespace {

// What a reader would take for markup or an entity is written as entities, so that the text
// typed is the text read back; the rest stays as typed, for players that take no entities.
QString escapedRow(QString row)
{
    // Only an ampersand that starts one of these four entities is escaped: a typed "&lt;" becomes
    // "&amp;lt;" and reads back as "&lt;", while "R&D" stays.
    static const QRegularExpression entity(QStringLiteral("&(?=(amp|lt|gt|nbsp);)"));
    // "<i>" and "</b>" match, "a < b" does not, since a space follows the sign.
    static const QRegularExpression tag(QStringLiteral("<(?=/?[A-Za-z0-9:.])"));
    // Ampersands go first; the other way round, the "&lt;" made from a "<" would itself be escaped
    // to "&amp;lt;".
    row.replace(entity, QStringLiteral("&amp;"));
    row.replace(tag, QStringLiteral("&lt;"));
    return row;
}

} // namespace

QString srtTime(double ms)
{
    // Rounding the total once, before it is divided up, lets the carry run through: 59999.6
    // becomes 60000 and so "00:01:00,000", never 60 seconds. NaN and infinity become 0, as
    // llround() has no defined result for them.
    const qint64 total = std::isfinite(ms) && ms > 0.0 ? qint64(std::llround(ms)) : 0;
    // Hours are not wrapped, and the field width of 2 is a minimum: 100 hours are written "100".
    const qint64 hours = total / 3600000;
    const int minutes = int(total / 60000 % 60);
    const int seconds = int(total / 1000 % 60);
    const int millis = int(total % 1000);
    return QStringLiteral("%1:%2:%3,%4")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(millis, 3, 10, QLatin1Char('0'));
}

QByteArray srtBytes(const SubtitleLines &lines)
{
    QString text;
    for (int i = 0; i < lines.size(); ++i) {
        const SubtitleLine &line = lines[i];
        text += QString::number(i + 1) + QLatin1Char('\n');
        text += srtTime(line.startMs) + QLatin1String(" --> ") + srtTime(line.endMs) + QLatin1Char('\n');
        QString body = line.text;
        body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        for (const QString &row : body.split(QLatin1Char('\n'))) {
            // A row of spaces alone counts as blank too, because textBlocks() trims before it
            // tests. A line with no text at all still gets its number and times.
            if (!row.trimmed().isEmpty())
                text += escapedRow(row) + QLatin1Char('\n');
        }
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

bool writeSrtFile(const QString &path, const SubtitleLines &lines, QString *reason)
{
    const QString name = QFileInfo(path).fileName();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *reason = QStringLiteral("%1 could not be written: %2").arg(name, file.errorString());
        return false;
    }
    const QByteArray bytes = srtBytes(lines);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *reason = QStringLiteral("%1 could not be written: %2").arg(name, file.errorString());
        // The error text is taken before this call, which sets an error of its own.
        file.cancelWriting();
        return false;
    }
    return true;
}
