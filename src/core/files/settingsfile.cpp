/*
 * Turns the program's settings into lines of key=value text and back. loadSettingsFile() opens the
 * file and hands a stream to readSettings(), which fills a SettingsValues; saveSettingsFile()
 * writes what settingsText() builds from one. The two directions must agree key by key, and on the
 * form of a name, which recentFileEntry() encodes and recentFileName() decodes. Values that are
 * left out of the text keep whatever the caller's SettingsValues already held.
 */
#include "core/files/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include "core/files/localfilename.h"

namespace {

// A name that is not text, or would break its line, is kept as a file URL, which no
// absolute path starts with.
QString recentFileEntry(const QString &name)
{
    if (keepsUndecodedBytes(name) || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return QString::fromLatin1(fileUrlOfName(name));
    return name;
}

QString recentFileName(const QString &entry)
{
    if (entry.startsWith(QLatin1String("file:")))
        return fileNameFromBytes(localFileOfUrl(entry.toUtf8()));
    return entry;
}

} // namespace

void readSettings(QTextStream &in, const FileExistsCheck &exists, SettingsValues *values)
{
    const QLatin1String shortcutPrefix("Shortcut.");
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QStringList parts = line.split(QLatin1Char('='));
        if (parts.size() < 2)
            continue;
        const QString &key = parts.at(0);
        const QString &value = parts.at(1);
        // The size check passes over a bare "Shortcut." with no action name. The keys are taken
        // from the whole line, not from parts: "Shortcut.Zoom==" splits into "Shortcut.Zoom" and
        // two empty parts, while mid() gives "=".
        if (key.startsWith(shortcutPrefix) && key.size() > shortcutPrefix.size()) {
            values->shortcuts.insert(key.mid(shortcutPrefix.size()), line.mid(key.size() + 1));
        } else if (key.startsWith(QLatin1String("Recent"))) {
            // The menu has five entries and only five are ever written; later lines are extra.
            // A name may hold "=": all after the key's is the name.
            const QString name = recentFileName(line.mid(key.size() + 1));
            // A missing file takes no place: of seven entries with two missing, the other five are
            // kept. Entries are appended, so what the list held before the read counts towards the
            // limit, and once it is full exists() is not asked again.
            if (values->recentFiles.size() < maxRecentFiles && exists(name))
                values->recentFiles.append(name);
        } else if (key == QLatin1String("GraphQuality")) {
            values->graphQuality = value.toInt();
        } else if (key == QLatin1String("LastFolder")) {
            // Unlike a recent file, the folder is taken without asking whether it exists.
            values->lastFolder = recentFileName(line.mid(key.size() + 1));
        } else if (key == QLatin1String("WindowGeometry")) {
            // The split has cut off the base64 padding, which fromBase64() does not need: "QUI="
            // arrives as "QUI" and still gives the two bytes "AB".
            values->windowGeometry = QByteArray::fromBase64(value.trimmed().toLatin1());
        } else if (key == QLatin1String("LivePlayback")) {
            // Only an explicit 0 turns it off.
            values->livePlayback = value.trimmed() != QLatin1String("0");
        } else if (key == QLatin1String("FinerEngine")) {
            values->finerEngine = value.trimmed() == QLatin1String("1");
        } else if (key == QLatin1String("ShowTranscript")) {
            values->showTranscript = value.trimmed() != QLatin1String("0");
        } else if (key == QLatin1String("SnapToBeats")) {
            values->snapToBeats = value.trimmed() == QLatin1String("1");
        } else if (key == QLatin1String("ShowNoteStrip")) {
            values->showNoteStrip = value.trimmed() != QLatin1String("0");
        }
    }
}

QString settingsText(const SettingsValues &values)
{
    QString text = QStringLiteral("GraphQuality=") + QString::number(values.graphQuality) + QLatin1Char('\n');
    for (int i = 0; i < values.recentFiles.size(); ++i)
        text += QStringLiteral("Recent") + QString::number(i + 1) + QLatin1Char('=') + recentFileEntry(values.recentFiles.at(i))
            + QLatin1Char('\n');
    text += QStringLiteral("LivePlayback=") + QLatin1Char(values.livePlayback ? '1' : '0') + QLatin1Char('\n');
    // Off is the default: a file written before there was a choice reads the same.
    if (values.finerEngine)
        text += QStringLiteral("FinerEngine=1\n");
    if (!values.showTranscript)
        text += QStringLiteral("ShowTranscript=0\n");
    if (!values.showNoteStrip)
        text += QStringLiteral("ShowNoteStrip=0\n");
    if (values.snapToBeats)
        text += QStringLiteral("SnapToBeats=1\n");
    // QMap iterates in key order, so the same shortcuts give the same text. An action name must
    // hold no "=", since the reader ends the key at the first one.
    for (auto it = values.shortcuts.begin(); it != values.shortcuts.end(); ++it)
        text += QStringLiteral("Shortcut.") + it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n');
    if (!values.lastFolder.isEmpty())
        text += QStringLiteral("LastFolder=") + recentFileEntry(values.lastFolder) + QLatin1Char('\n');
    if (!values.windowGeometry.isEmpty())
        text += QStringLiteral("WindowGeometry=") + QString::fromLatin1(values.windowGeometry.toBase64()) + QLatin1Char('\n');
    return text;
}

bool loadSettingsFile(const QString &path, SettingsValues *values)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    readSettings(in, fileNameExists, values);
    return true;
}

bool saveSettingsFile(const QString &path, const SettingsValues &values)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QSaveFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << settingsText(values);
    // The stream buffers its text, so it must be flushed before the status can tell of a failed
    // write, and before commit() puts the file in place.
    out.flush();
    if (out.status() != QTextStream::Ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QStringList withRecentFile(const QStringList &recentFiles, const QString &path)
{
    QStringList list = recentFiles;
    // With A B C D E in the list, opening C gives C A B D E, and opening F gives F A B C D.
    const int at = list.indexOf(path);
    if (at >= 0)
        list.removeAt(at);
    list.prepend(path);
    while (list.size() > maxRecentFiles)
        list.removeLast();
    return list;
}
