#include "core/processing/processingroute.h"

ProcessingRoute processingRoute(const ProcessingRequest &request)
{
    // A processor would never end on a recording without frames.
    if (request.settings.isNeutral() || !request.hasFrames)
        return ProcessingRoute::Recording;
    if (!request.background && request.renderReady)
        return ProcessingRoute::RenderReady;
    if (request.lengthMs * 100.0 / request.settings.speed > wholeInForegroundMs)
        return ProcessingRoute::Snippet;
    return ProcessingRoute::Whole;
}
