#ifndef TARDIVOX_FILTERRENDER_H
#define TARDIVOX_FILTERRENDER_H

#include <QString>
#include <QThread>

#include <atomic>

#include "core/filters/filtersettings.h"

// One WAV file through the filters into another, on a worker thread: what the file player
// hears of a processed file (or of the recording) while filters are on. The results are
// read on the GUI thread once finished() has arrived there.
class FilterRender : public QThread
{
    Q_OBJECT

public:
    FilterRender(const QString &source, const QString &destination, const FilterSettings &filters);
    // Cancels a run still under way and waits for it: a running QThread must never be destroyed.
    ~FilterRender() override;

    QString source() const { return m_source; }
    QString destination() const { return m_destination; }
    const FilterSettings &filters() const { return m_filters; }
    // The file will not be used: the run stops soon and leaves no file behind.
    void cancel() { m_cancel.store(true); }
    bool wasCancelled() const { return m_cancel.load(); }
    // Whole and not cancelled.
    bool succeeded() const { return m_ok && !wasCancelled(); }
    // Why it failed, naming the files.
    QString failureReason() const { return m_reason; }

protected:
    void run() override;

private:
    const QString m_source;
    const QString m_destination;
    const FilterSettings m_filters;
    std::atomic_bool m_cancel{false};
    bool m_ok = false;
    QString m_reason;
};

#endif // TARDIVOX_FILTERRENDER_H
