#include "core/playback/filterrender.h"

#include "core/filters/filteredwav.h"

FilterRender::FilterRender(const QString &source, const QString &destination, const FilterSettings &filters)
    : m_source(source)
    , m_destination(destination)
    , m_filters(filters)
{
}

FilterRender::~FilterRender()
{
    cancel();
    wait();
}

void FilterRender::run()
{
    // Below the player and the live engine: the old sound plays on while this works.
    setPriority(QThread::LowPriority);
    m_ok = writeFilteredWav({m_source, m_destination, m_filters, nullptr, &m_cancel}, &m_reason);
}
