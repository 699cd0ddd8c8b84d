#ifndef TARDIVOX_LARGEBUFFER_H
#define TARDIVOX_LARGEBUFFER_H

#include <QByteArray>
#include <QtGlobal>

// Asks the kernel to back the whole 2 MiB pages inside [data, data + bytes) with
// transparent huge pages. Called before the first touch of a buffer of tens or hundreds
// of megabytes (the samples of a long recording, its plot points), it turns hundreds of
// thousands of page faults into a few hundred. Smaller buffers are left alone.
void adviseHugePages(void *data, qint64 bytes);

// An uninitialised byte array of size bytes with that advice. size must fit a QByteArray.
QByteArray largeByteArray(qint64 size);

// The bytes [aBegin, aBegin + aSize) followed by [bBegin, bBegin + bSize) and
// [cBegin, cBegin + cSize), in one allocation.
QByteArray joinedBytes(const char *aBegin, qint64 aSize, const char *bBegin, qint64 bSize,
                       const char *cBegin = nullptr, qint64 cSize = 0);

#endif // TARDIVOX_LARGEBUFFER_H
