#include "core/files/backgroundjob.h"

bool BackgroundJob::tell(double fraction)
{
    const int permille = int(fraction * 1000.0);
    int told = toldPermille.load();
    while (permille > told) {
        if (toldPermille.compare_exchange_weak(told, permille)) {
            // Emitted on the job's own thread, like its end.
            QMetaObject::invokeMethod(this, [this, permille] { emit progress(permille / 1000.0); },
                                      Qt::QueuedConnection);
            break;
        }
    }
    return !stopRequested.load();
}

void BackgroundJob::announce(End end)
{
    running = false;
    if (end == End::Done) {
        if (toldPermille.exchange(1000) < 1000)
            emit progress(1.0);
        emit finished();
    } else if (end == End::Cancelled) {
        emit cancelled();
    } else {
        emit failed();
    }
}
