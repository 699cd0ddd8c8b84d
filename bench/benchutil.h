// What every part of the benchmark program shares: its way to give up, the median of
// runs, and the memory of this process.
#ifndef TARDIVOX_BENCH_BENCHUTIL_H
#define TARDIVOX_BENCH_BENCHUTIL_H

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

[[noreturn]] inline void fail(const QString &what)
{
    std::fprintf(stderr, "tardivox_bench: %s\n", qPrintable(what));
    std::exit(1);
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// A field of /proc/self/status in bytes (VmRSS, VmHWM...); -1 when it cannot be read.
inline qint64 statusBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

inline QString mb(double bytes)
{
    return QString::number(bytes / 1e6, 'f', 1) + QStringLiteral(" MB");
}

} // namespace bench

#endif // TARDIVOX_BENCH_BENCHUTIL_H
