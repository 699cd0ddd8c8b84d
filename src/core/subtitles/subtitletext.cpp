/*
 * Does the text work that the subtitle formats share: decoding a file's bytes, stripping
 * formatting from a cue and reading a time. Decoding looks for a byte order mark, then tries
 * strict UTF-8 and last falls back to Latin-1, which has a character for every byte, so it cannot
 * fail. Line ends are unified at the end of decoding, and the later steps split at "\n" alone.
 */
#include "core/subtitles/subtitletext.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>

namespace {

bool startsWith(const QByteArray &bytes, const char *prefix, int n)
{
    // The size is tested first, so memcmp() does not read past the end of a short file.
    return bytes.size() >= n && memcmp(bytes.constData(), prefix, size_t(n)) == 0;
}

QString utf16(const QByteArray &bytes, bool littleEndian)
{
    QString text;
    text.reserve((bytes.size() - 2) / 2);
    // Starts behind the two bytes of the mark and leaves out an odd last byte. Little-endian 41 00
    // gives 0x0041, "A"; surrogate pairs pass through as two units, the way QString stores them.
    for (int i = 2; i + 1 < bytes.size(); i += 2) {
        const uchar a = uchar(bytes[i]);
        const uchar b = uchar(bytes[i + 1]);
        text.append(QChar(littleEndian ? ushort(a | (b << 8)) : ushort((a << 8) | b)));
    }
    return text;
}

// Strict UTF-8: a single bad sequence means the file is something else.
bool validUtf8(const QByteArray &bytes, QString *text)
{
    QTextCodec *codec = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    *text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    // remainingChars is not 0 when the bytes end in the middle of a sequence. The text is written
    // even when this is false, so the caller has to replace it.
    return state.invalidChars == 0 && state.remainingChars == 0;
}

QString unifiedLineEnds(QString text)
{
    // The pairs go first; otherwise each "\r\n" would become two line breaks, and the blank line
    // between them would end a cue.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

QString decodeSubtitleBytes(const QByteArray &bytes, SubtitleEncoding *encoding)
{
    SubtitleEncoding found = SubtitleEncoding::Utf8;
    QString text;
    // The bytes FF and FE do not occur in valid UTF-8, so testing for these marks first takes no
    // UTF-8 file away from the tests below.
    if (startsWith(bytes, "\xFF\xFE", 2)) {
        found = SubtitleEncoding::Utf16LeBom;
        text = utf16(bytes, true);
    } else if (startsWith(bytes, "\xFE\xFF", 2)) {
        found = SubtitleEncoding::Utf16BeBom;
        text = utf16(bytes, false);
    } else if (startsWith(bytes, "\xEF\xBB\xBF", 3) && validUtf8(bytes.mid(3), &text)) {
        found = SubtitleEncoding::Utf8Bom;
    } else if (!validUtf8(bytes, &text)) {
        found = SubtitleEncoding::Latin1;
        text = QString::fromLatin1(bytes);
    }
    if (encoding)
        *encoding = found;
    return unifiedLineEnds(text);
}

QString stripSubtitleTags(const QString &text)
{
    static const QRegularExpression assBlock(QStringLiteral("\\{[^}]*\\}"));
    // The name must follow the "<" or "</" directly, so "a < b" is left alone.
    static const QRegularExpression markup(QStringLiteral("</?[A-Za-z0-9][^>]*>|</?[0-9:.]+>"));
    QString plain = text;
    plain.remove(assBlock);
    plain.replace(QLatin1String("\\N"), QLatin1String("\n"));
    plain.replace(QLatin1String("\\n"), QLatin1String("\n"));
    plain.replace(QLatin1String("\\h"), QLatin1String(" "));
    // Tags go before the entities are decoded: "&lt;i&gt;" is text that was meant to be seen and
    // must come out as "<i>".
    plain.remove(markup);
    plain.replace(QLatin1String("&lt;"), QLatin1String("<"));
    plain.replace(QLatin1String("&gt;"), QLatin1String(">"));
    plain.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    // Last: "&amp;lt;" is the text "&lt;", not "<".
    plain.replace(QLatin1String("&amp;"), QLatin1String("&"));
    QStringList kept;
    for (const QString &line : plain.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            kept << trimmed;
    }
    return kept.join(QLatin1Char('\n'));
}

double parseSubtitleTime(const QString &text)
{
    // [h:]mm:ss(,|.)fraction; the fraction has 1 to 3 digits (ASS writes centiseconds).
    static const QRegularExpression time(
        QStringLiteral("^\\s*(?:(\\d+):)?(\\d{1,2}):(\\d{1,2})(?:[,.](\\d{1,3}))?\\s*$"));
    const QRegularExpressionMatch m = time.match(text);
    if (!m.hasMatch())
        return -1.0;
    const int minutes = m.captured(2).toInt();
    const int seconds = m.captured(3).toInt();
    if (minutes > 59 || seconds > 59)
        return -1.0;
    // Padded on the right, as these are decimal places: "5" is 500 ms, "34" is 340 and no fraction
    // is 0.
    QString fraction = m.captured(4);
    while (fraction.size() < 3)
        fraction.append(QLatin1Char('0'));
    // The pattern sets no limit to the digits of the hours; a double takes numbers that would
    // overflow an int.
    const double hours = m.captured(1).isEmpty() ? 0.0 : m.captured(1).toDouble();
    // "00:01:02,345" is (1 * 60 + 2) * 1000 + 345 = 62345.
    return ((hours * 60.0 + minutes) * 60.0 + seconds) * 1000.0 + fraction.toInt();
}
