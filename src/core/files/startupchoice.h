#ifndef TARDIVOX_STARTUPCHOICE_H
#define TARDIVOX_STARTUPCHOICE_H

#include <QString>
#include <QStringList>

// Size limits for opening the most recent file automatically at start.
constexpr qint64 startupLimitMp3 = 26214400;   // 25 MiB
constexpr qint64 startupLimitOther = 104857600; // 100 MiB

struct StartupChoice {
    QString path;          // the file to load at start
    // The most recent file is not opened now: too large, or not a regular file (a named
    // pipe would hold the start up for good).
    bool recentNotOpened;
    // Passed over for its size: it is a regular file of startupLimit() bytes or more.
    bool recentTooLarge = false;
};

// The size below which path is opened at start: 25 MiB for an MP3, 100 MiB for the rest.
qint64 startupLimit(const QString &path);

// The most recent file when it is a regular file strictly below its limit, else the demo.
StartupChoice chooseStartupFile(const QStringList &recentFiles, const QString &demoFile);

#endif // TARDIVOX_STARTUPCHOICE_H
