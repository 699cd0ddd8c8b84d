#include "core/processing/snippetwindow.h"

#include <QtGlobal>

SnippetCut snippetCut(const SnippetRequest &r)
{
    // A minute of playback time from the selection's start or the cursor, whatever the
    // selection's length: the snippet is processed while the user waits, and what lies
    // beyond it plays from the full render.
    const bool selection = r.selectionStartMs > -1.0 && r.selectionEndMs > r.selectionStartMs;
    const double originMs = selection ? r.selectionStartMs : r.cursorMs;

    SnippetCut cut;
    cut.start = qMax(0.0, originMs / 1000.0 - 2.0 / r.ratio);
    cut.length = 60.0 / r.ratio;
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
