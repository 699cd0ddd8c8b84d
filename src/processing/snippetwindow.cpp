/*
 * Converts plot positions into the seconds of source audio to cut for a preview, then scales that
 * cut by the ratio to place it in processed time. A cut length of 0 means up to the end.
 */
#include "snippetwindow.h"

#include <QtGlobal>

double secondsAtX(double x, int durationMs, int axisSpan, int plotLeftMargin)
{
    if (axisSpan <= 0)
        return 0.0;
    return double(durationMs) * (x - plotLeftMargin) / axisSpan / 1000.0;
}

SnippetCut snippetCut(const SnippetRequest &r)
{
    double origin = r.cursorX;
    double length = 60.0 / r.ratio;
    if (r.selectionStart > -1.0 && r.selectionEnd > r.selectionStart) {
        origin = r.selectionStart;
        // The margin is added because secondsAtX() subtracts it again: this converts a width, not
        // a position.
        length = secondsAtX(r.selectionEnd - r.selectionStart + r.plotLeftMargin, r.durationMs, r.axisSpan,
                            r.plotLeftMargin)
            + 4.0;
    }

    SnippetCut cut;
    // At ratio 2 with the cursor at 10 s, the cut starts at 9 s and lasts 30 s, which
    // processedSnippet() maps to 18 s and 60 s.
    cut.start = qMax(0.0, secondsAtX(origin, r.durationMs, r.axisSpan, r.plotLeftMargin) - 2.0 / r.ratio);
    cut.length = qMax(length, 60.0 / r.ratio);
    if (cut.start + cut.length > double(r.durationMs / 1000))
        cut.length = 0.0;
    return cut;
}

ProcessedSnippet processedSnippet(const SnippetCut &cut, int durationMs, double ratio)
{
    ProcessedSnippet snippet;
    snippet.start = cut.start * ratio;
    snippet.length = cut.length > 0.0 ? cut.length * ratio : durationMs * ratio / 1000.0 - cut.start * ratio;
    return snippet;
}
