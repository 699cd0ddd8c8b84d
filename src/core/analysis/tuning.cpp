/*
 * Finds the one offset from A = 440 Hz that a recording's notes share, in two passes over its
 * pitched frames: a histogram of one-cent bins shows where the deviations crowd, then the mean of
 * those near that peak gives the value. -50 and +50 cents are the same place, so bins and
 * differences wrap around.
 */
#include "core/analysis/tuning.h"

#include <array>
#include <cmath>

#include "core/analysis/pitchtrack.h"

namespace {

// A quarter of a second of pitched frames at the least.
constexpr double minPitchedSeconds = 0.25;
// Deviations this far from the histogram's peak are of other notes (a bend, a vibrato's edge).
constexpr double nearPeakCents = 20.0;

// hz must be above 0. 445 Hz gives about +19.6; 460 Hz, nearer to the next note up, about -23.
double deviationCents(float hz)
{
    const double cents = 1200.0 * std::log2(double(hz) / 440.0);
    return cents - 100.0 * std::round(cents / 100.0);
}

// The deviation wrapped into -50..+50 around around.
double nearest(double cents, double around)
{
    return cents - 100.0 * std::round((cents - around) / 100.0);
}

// Seven neighbouring bins are summed, so that a single chance spike does not beat a broad cluster.
// Adding 100 keeps the index from going negative: bin 0 reaches back to 97.
int peakBin(const std::array<int, 100> &bins)
{
    int best = 0;
    long bestSum = -1;
    for (int b = 0; b < 100; ++b) {
        long sum = 0;
        for (int d = -3; d <= 3; ++d)
            sum += bins[size_t((b + d + 100) % 100)];
        if (sum > bestSum) {
            bestSum = sum;
            best = b;
        }
    }
    return best;
}

} // namespace

Tuning Tuning::ofPitches(const PitchTrack &pitches)
{
    std::array<int, 100> bins{};
    long pitched = 0;
    for (float hz : pitches.frames()) {
        if (hz <= 0.0f)
            continue;
        ++pitched;
        // -50 to +50 becomes 0 to 100, and 100 falls into bin 0.
        bins[size_t(std::lround(deviationCents(hz) + 50.0) % 100)] += 1;
    }
    Tuning tuning;
    if (pitched * pitches.hopSeconds() < minPitchedSeconds)
        return tuning;
    const double peak = peakBin(bins) - 50.0;
    double sum = 0.0;
    long count = 0;
    for (float hz : pitches.frames()) {
        if (hz <= 0.0f)
            continue;
        // With the peak at 48, a deviation of -49 counts as 51. The mean can so pass 50, and is
        // wrapped back at the end.
        const double d = nearest(deviationCents(hz), peak);
        if (std::abs(d - peak) <= nearPeakCents) {
            sum += d;
            ++count;
        }
    }
    tuning.known = count > 0;
    tuning.cents = count > 0 ? nearest(sum / count, 0.0) : 0.0;
    return tuning;
}

double Tuning::referenceHz() const
{
    return 440.0 * std::pow(2.0, cents / 1200.0);
}

double Tuning::semitonesToA440() const
{
    const double semitones = known ? -std::round(cents) / 100.0 : 0.0;
    return semitones == 0.0 ? 0.0 : semitones; // not -0

}
