#include "core/subtitles/translationmatch.h"

#include <algorithm>

namespace {

// The larger part of either cue that must be shared.
constexpr double leastShare = 0.25;

double overlapMs(const SubtitleLine &a, const SubtitleLine &b)
{
    return std::min(a.endMs, b.endMs) - std::max(a.startMs, b.startMs);
}

bool counts(const SubtitleLine &line, const SubtitleLine &other, double overlap)
{
    const double share = overlap / std::max(1.0, std::min(line.endMs - line.startMs, other.endMs - other.startMs));
    return overlap > 0.0 && share >= leastShare;
}

} // namespace

QStringList matchTranslation(const SubtitleLines &lines, const SubtitleLines &translation)
{
    // The latest end among the translation's lines up to each: going back from a line's
    // end, none before the first whose latest end is before the line's start overlaps it.
    QVector<double> latestEnd(translation.size());
    double latest = -1.0;
    for (int i = 0; i < translation.size(); ++i) {
        latest = std::max(latest, translation.at(i).endMs);
        latestEnd[i] = latest;
    }
    QStringList texts;
    texts.reserve(lines.size());
    for (const SubtitleLine &line : lines) {
        const auto after = std::lower_bound(translation.begin(), translation.end(), line.endMs,
                                            [](const SubtitleLine &t, double ms) { return t.startMs < ms; });
        int best = -1;
        double bestOverlap = 0.0;
        for (int i = int(after - translation.begin()) - 1; i >= 0 && latestEnd.at(i) > line.startMs; --i) {
            const double overlap = overlapMs(line, translation.at(i));
            // Going back, an equal overlap is an earlier line's.
            if (counts(line, translation.at(i), overlap) && overlap >= bestOverlap) {
                best = i;
                bestOverlap = overlap;
            }
        }
        texts << (best >= 0 ? translation.at(best).text : QString());
    }
    return texts;
}
