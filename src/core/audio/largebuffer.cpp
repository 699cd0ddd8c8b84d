/*
 * Allocates large byte arrays without filling them and gives the paging advice before the first
 * write, then joins up to three pieces in such an array.
 */
#include "core/audio/largebuffer.h"

#include <cstring>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

void adviseHugePages(void *data, qint64 bytes)
{
#ifdef Q_OS_LINUX
    if (!data || bytes < (qint64(16) << 20))
        return;
    // The address given to madvise must lie on a page boundary. The start is rounded up and the
    // end down, so 0x1234 becomes 0x2000 and no byte outside the buffer is covered. The result is
    // ignored, as this is only advice.
    const quintptr page = 4096;
    const quintptr begin = (quintptr(data) + page - 1) & ~(page - 1);
    const quintptr end = (quintptr(data) + quintptr(bytes)) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data)
    Q_UNUSED(bytes)
#endif
}

QByteArray largeByteArray(qint64 size)
{
    QByteArray bytes(int(size), Qt::Uninitialized);
    adviseHugePages(bytes.data(), size);
    return bytes;
}

QByteArray joinedBytes(const char *aBegin, qint64 aSize, const char *bBegin, qint64 bSize, const char *cBegin,
                       qint64 cSize)
{
    QByteArray joined = largeByteArray(aSize + bSize + cSize);
    char *out = joined.data();
    // An empty piece may come with a null pointer, which memcpy must not be given.
    if (aSize > 0)
        std::memcpy(out, aBegin, size_t(aSize));
    if (bSize > 0)
        std::memcpy(out + aSize, bBegin, size_t(bSize));
    if (cSize > 0)
        std::memcpy(out + aSize + bSize, cBegin, size_t(cSize));
    return joined;
}
