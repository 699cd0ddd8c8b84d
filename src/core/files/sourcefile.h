#ifndef TARDIVOX_SOURCEFILE_H
#define TARDIVOX_SOURCEFILE_H

#include <QString>

// What a file that is not a regular file is, for a message: "folder", "named pipe",
// "device" or "socket". Empty for a regular file, a symbolic link to one, and a name
// that cannot be looked at (the open then fails and says so itself). Nothing is opened.
QString nonRegularFileKind(const QString &path);

// A recording's own file, opened for reading without waiting: a named pipe that takes
// the file's place after the check above is not waited for, and is refused like
// anything else that is not a regular file.
class SourceFile
{
public:
    explicit SourceFile(const QString &path);
    ~SourceFile();
    SourceFile(const SourceFile &) = delete;
    SourceFile &operator=(const SourceFile &) = delete;

    // Opened, whatever it is.
    bool isOpen() const { return fd >= 0; }
    // Empty when it is open and a regular file, else what nonRegularFileKind() says.
    QString kind() const { return fileKind; }
    bool isRegular() const { return isOpen() && fileKind.isEmpty(); }
    // The open file, positioned at its start; -1 when it is not open.
    int handle() const { return fd; }
    // Why it could not be opened, as QFile says it ("Permission denied"); empty when open.
    QString errorString() const;

private:
    int fd = -1;
    int openError = 0;
    QString fileKind;
};

#endif // TARDIVOX_SOURCEFILE_H
