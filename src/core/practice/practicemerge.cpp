/*
 * Merges two versions of a practice record that grew from a common base, field by field. Markers
 * and loops are counted by their full content in countItems() and joined in mergeItems(); single
 * settings are ours or theirs depending on whether ours differs from base, and fields that only
 * make sense together are taken from one side as a group. The merged lists then pass through
 * setMarkers() and setLoops(), which restore the rules of PracticeMarks.
 */
#include "core/practice/practicemerge.h"

#include <QHash>
#include <QPair>

#include <cmath>

namespace {

using MarkerKey = QPair<qint64, QString>;
using LoopKey = QPair<QString, QPair<qint64, qint64>>;

// The whole content is the key, so a renamed or moved marker counts as one removed and another
// added.
MarkerKey keyOf(const PracticeMarker &marker)
{
    return {marker.positionMs, marker.name};
}

LoopKey keyOf(const PracticeLoop &loop)
{
    return {loop.name, {loop.startMs, loop.endMs}};
}

template <typename Item>
auto countItems(const QVector<Item> &items)
{
    QHash<decltype(keyOf(Item())), int> counts;
    counts.reserve(items.size());
    for (const Item &item : items)
        ++counts[keyOf(item)];
    return counts;
}

// Items are counted, so that two equal markers stay two: a side that changed an item's count
// from base has its way, and where both did, the larger count is kept (both added it once,
// or both removed it). Ours come in their order, then theirs that are new.
template <typename Item>
QVector<Item> mergeItems(const QVector<Item> &base, const QVector<Item> &ours, const QVector<Item> &theirs)
{
    const auto inBase = countItems(base);
    const auto inOurs = countItems(ours);
    const auto inTheirs = countItems(theirs);
    // How many of each key are in merged so far.
    decltype(countItems(base)) taken;
    QVector<Item> merged;
    merged.reserve(qMax(ours.size(), theirs.size()));
    const auto take = [&](const Item &item) {
        const auto key = keyOf(item);
        // value() gives 0 for a key a list lacks, so absence needs no case of its own.
        const int b = inBase.value(key), o = inOurs.value(key), t = inTheirs.value(key);
        // Base 1, ours 0, theirs 1 gives 0: our removal holds. Base 0, ours 1, theirs 1 gives 1,
        // and base 1, ours 0, theirs 2 gives 2.
        const int wanted = o != b ? (t != b ? qMax(o, t) : o) : t;
        int &count = taken[key];
        if (count < wanted) {
            ++count;
            merged.append(item);
        }
    };
    for (const Item &item : ours)
        take(item);
    // wanted is always o or t, so the two lists together hold enough items to reach it; what ours
    // has already supplied is not added twice.
    for (const Item &item : theirs)
        take(item);
    return merged;
}

template <typename Value>
Value changed(const Value &base, const Value &ours, const Value &theirs)
{
    // When neither side changed the value, theirs equals base, so it serves that case too.
    return ours != base ? ours : theirs;
}

qint64 hundredths(double value)
{
    return std::llround(value * 100.0);
}

} // namespace

PracticeRecord mergePracticeRecords(const PracticeRecord &base, const PracticeRecord &ours,
    const PracticeRecord &theirs)
{
    PracticeRecord merged;
    merged.marks.setMarkers(mergeItems(base.marks.markers(), ours.marks.markers(), theirs.marks.markers()));
    merged.marks.setLoops(mergeItems(base.marks.loops(), ours.marks.loops(), theirs.marks.loops()));
    merged.speedPercent = changed(base.speedPercent, ours.speedPercent, theirs.speedPercent);
    // Compared in hundredths, as records are stored and compared: 2.001 against a base of 2.0 is
    // no change of ours.
    merged.pitchSemitones =
        hundredths(ours.pitchSemitones) != hundredths(base.pitchSemitones) ? ours.pitchSemitones : theirs.pitchSemitones;
    merged.processingMethod = changed(base.processingMethod, ours.processingMethod, theirs.processingMethod);
    merged.volume = changed(base.volume, ours.volume, theirs.volume);
    merged.finerEngine = changed(base.finerEngine, ours.finerEngine, theirs.finerEngine);
    merged.keepFormants = changed(base.keepFormants, ours.keepFormants, theirs.keepFormants);
    merged.filters = changed(base.filters, ours.filters, theirs.filters);
    merged.pauseAfterEachLine = changed(base.pauseAfterEachLine, ours.pauseAfterEachLine, theirs.pauseAfterEachLine);
    merged.cursorMs = changed(base.cursorMs, ours.cursorMs, theirs.cursorMs);
    // The subtitles shown go together: a line's number means nothing in other lines.
    const bool oursShown = ours.subtitlePath != base.subtitlePath || ours.subtitleTrack != base.subtitleTrack
        || ours.line != base.line || ours.lines != base.lines;
    const PracticeRecord &shown = oursShown ? ours : theirs;
    merged.subtitlePath = shown.subtitlePath;
    merged.subtitleTrack = shown.subtitleTrack;
    merged.line = shown.line;
    merged.lines = shown.lines;
    // A translation and its track go together.
    using Source = QPair<QString, int>;
    const Source translation = changed(Source(base.translationPath, base.translationTrack),
                                       Source(ours.translationPath, ours.translationTrack),
                                       Source(theirs.translationPath, theirs.translationTrack));
    merged.translationPath = translation.first;
    merged.translationTrack = translation.second;
    merged.hideText = changed(base.hideText, ours.hideText, theirs.hideText);
    merged.revealAfterPlayed = changed(base.revealAfterPlayed, ours.revealAfterPlayed, theirs.revealAfterPlayed);
    return merged;
}
