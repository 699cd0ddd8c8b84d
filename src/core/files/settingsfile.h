#ifndef TARDIVOX_SETTINGSFILE_H
#define TARDIVOX_SETTINGSFILE_H

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class QTextStream;

// The recent list holds at most this many recordings.
constexpr int maxRecentFiles = 5;

// What config.ini remembers between runs.
struct SettingsValues
{
    int graphQuality = 1;
    QStringList recentFiles; // most recent first
    // Speed and pitch are changed while the recording plays (else through processed files).
    bool livePlayback = true;
    // PV with Rubber Band's finer engine, for a recording with no practice record of its own.
    bool finerEngine = false;
    // The transcript panel is shown when the recording has lines (View > Transcript).
    bool showTranscript = true;
    // A selection dragged on the plots snaps to the beats (Edit > Snap to Beats).
    bool snapToBeats = false;
    // The note strip under the waveforms (View > Note Strip).
    bool showNoteStrip = true;
    // The keys of the actions whose keys were changed: action name -> portable key text
    // (KeyBindings reads and writes it).
    QMap<QString, QString> shortcuts;
    // The window's size, place and maximised state (QWidget::saveGeometry), empty until closed once.
    QByteArray windowGeometry;
    // Where Open and Save As last were; empty for none yet.
    QString lastFolder;
};

using FileExistsCheck = std::function<bool(const QString &path)>;

// Reads "key=value" lines to the end of the stream into values. A line is split at every
// "="; one without "=" is ignored and a value is cut at its first "=". A key starting with
// "Recent" adds its value when exists() says the file is there, in line order, until the
// list is full (a value "file:..." is a file URL of the name's bytes, see settingsText); the key "GraphQuality" sets the quality (a value that is no number gives 0).
// "Shortcut.<action>" sets that action's keys to all of the line after the first "=" (a key
// may be "=" itself); the last line of an action wins. "WindowGeometry" is base64 and
// "LastFolder" a path written as a recent file's is.
void readSettings(QTextStream &in, const FileExistsCheck &exists, SettingsValues *values);

// The file's text: "GraphQuality=<n>", then "Recent<k>=<path>" from 1 (a name with bytes
// that are not text, or with a line break, as a percent-encoded "file://" URL), then "LivePlayback=<0|1>",
// then "FinerEngine=1" when it is on, "ShowTranscript=0" and "ShowNoteStrip=0" when they are off, "SnapToBeats=1" when it is on, then "Shortcut.<action>=<keys>" by action name, then
// "LastFolder=" and "WindowGeometry=" where they are set, each line ending in "\n".
QString settingsText(const SettingsValues &values);

// Reads the file at path into values; leaves them alone when it cannot be opened.
// Recent entries are kept only when a file exists at their path.
bool loadSettingsFile(const QString &path, SettingsValues *values);

// Writes the file at path, creating its folder with all parents. The text goes to a temporary
// file beside it that replaces the old one only once every byte is written, so a full disk or
// a crash never leaves a truncated file. False when nothing was written.
bool saveSettingsFile(const QString &path, const SettingsValues &values);

// The list after opening path: an entry equal to it (with case) moves to the front, a new one
// is put first, and the oldest falls off beyond the limit.
QStringList withRecentFile(const QStringList &recentFiles, const QString &path);

#endif // TARDIVOX_SETTINGSFILE_H
