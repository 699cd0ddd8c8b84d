#ifndef TARDIVOX_LOCALFILENAME_H
#define TARDIVOX_LOCALFILENAME_H

#include <QByteArray>
#include <QString>

struct stat;

// File names as the system keeps them: bytes. Qt 5 decodes a name as UTF-8 and turns every
// byte that is not into U+FFFD, after which the file cannot be reached by that name again.
// A name here keeps every byte: each one Qt cannot decode is held as the lone surrogate
// U+DC00 + its value (no decoded text holds one), the rest is as Qt has it. A name without
// such bytes is the very string Qt uses.

QString fileNameFromBytes(const QByteArray &bytes);
QByteArray fileNameBytes(const QString &name);

// The name holds bytes Qt cannot decode: Qt's own file functions miss the file by it.
bool keepsUndecodedBytes(const QString &name);

// The name to show: each undecoded byte as U+FFFD.
QString displayedFileName(const QString &name);

// The name made absolute against folder, "." and ".." resolved, by its text alone (Qt's
// QFileInfo would pass it through its decoding).
QString absoluteFileName(const QString &name, const QString &folder);

// stat(2) of the file of that name, links followed.
bool statFileName(const QString &name, struct stat *st);
bool fileNameExists(const QString &name);

// The bytes of the local file a URL names, percent-decoded: a "file:" URL with no host or
// "localhost". Empty for any other URL.
QByteArray localFileOfUrl(const QByteArray &encodedUrl);

// "file://" and the name's bytes percent-encoded: the name as plain ASCII.
QByteArray fileUrlOfName(const QString &name);

// What another program is given to read the file that is open as handle under name: the
// name, or for one with undecoded bytes, which a child process would get as U+FFFD,
// "/proc/<pid>/fd/<handle>".
QString nameForOtherPrograms(const QString &name, int handle);

#endif // TARDIVOX_LOCALFILENAME_H
