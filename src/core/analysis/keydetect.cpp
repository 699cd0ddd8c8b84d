#include "core/analysis/keydetect.h"

#include <dsp/keydetection/GetKeyMode.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>

namespace {

// The chroma is averaged over this many seconds before the last block: all of a recording
// but a very long one, whose averaging costs the square of its length.
constexpr double averagedSeconds = 3600.0;
// The key of the last block alone, not a median of the keys of several.
constexpr double medianSeconds = 1e-3;
// The detector's chroma reaches up to C7 from a signal decimated by 8: below this rate its
// upper octaves are gone, and chords are misread (C major as F major at 8 kHz).
constexpr int lowestRate = 16000;
// A block quieter than this (RMS, about -80 dBFS) is silence, which would be read as some key.
constexpr double silentRms = 1e-4;
// The best key's correlation with its profile: a sequence of triads reaches 0.6 and more.
constexpr double weakestMatch = 0.4;
// The correlation alone takes no account of how flat the chroma is, and white noise may reach
// 0.55: the spread of its twelve pitch classes (standard deviation over mean) tells. A tune
// or chords, even in noise, spread 0.3 and more; noise and clicks 0.12 and less.
constexpr double flattestChroma = 0.2;

// GetKeyMode rotates its key profiles, static arrays, through every call and puts them back:
// two detectors must never run at once (the recording's and a selection's may).
// The spread of the pitch classes of a chroma of three bins to a semitone.
double chromaSpread(const double *chroma)
{
    double classes[12] = {};
    for (int bin = 0; bin < 36; ++bin)
        classes[bin / 3] += chroma[bin];
    const double mean = std::accumulate(classes, classes + 12, 0.0) / 12.0;
    double variance = 0.0;
    for (double c : classes)
        variance += (c - mean) * (c - mean) / 12.0;
    return mean > 0.0 ? std::sqrt(variance) / mean : 0.0;
}

std::mutex &profilesMutex()
{
    static std::mutex mutex;
    return mutex;
}

const char *const majorTonics[12] = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
const char *const minorTonics[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B"};

} // namespace

QString MusicalKey::tonicName() const
{
    if (!known())
        return QString();
    return QLatin1String(minor ? minorTonics[tonic] : majorTonics[tonic]);
}

MusicalKey MusicalKey::ofQmIndex(int index)
{
    if (index < 1 || index > 24)
        return MusicalKey();
    return {(index - 1) % 12, index > 12};
}

struct KeyDetect::Detector {
    GetKeyMode keyMode;
    std::vector<double> block;
    std::vector<float> pending;
    int key = 0;
    double strength = 0.0;
    double spread = 0.0;
    Detector(int rate, double tuningHz)
        : keyMode(rate, float(tuningHz), averagedSeconds, medianSeconds)
        , block(keyMode.getBlockSize())
    {
    }
};

KeyDetect::KeyDetect(double tuningHz)
    : m_tuningHz(tuningHz > 0.0 ? tuningHz : 440.0)
{
}

KeyDetect::~KeyDetect() = default;

void KeyDetect::start(int sampleRate)
{
    m_key = MusicalKey();
    m_detector.reset();
    if (sampleRate < lowestRate)
        return;
    std::lock_guard<std::mutex> lock(profilesMutex());
    m_detector = std::make_unique<Detector>(sampleRate, m_tuningHz);
}

void KeyDetect::feed(const float *samples, size_t count)
{
    if (!m_detector)
        return;
    std::vector<float> &pending = m_detector->pending;
    pending.insert(pending.end(), samples, samples + count);
    while (pending.size() >= m_detector->block.size())
        detectBlock();
}

void KeyDetect::detectBlock()
{
    Detector &d = *m_detector;
    const size_t length = d.block.size();
    double energy = 0.0;
    for (size_t i = 0; i < length; ++i) {
        d.block[i] = d.pending[i];
        energy += d.block[i] * d.block[i];
    }
    d.pending.erase(d.pending.begin(), d.pending.begin() + long(length));
    // Each block's chroma is scaled to its loudest bin: silence would count as much as a chord.
    if (std::sqrt(energy / double(length)) < silentRms)
        return;
    std::lock_guard<std::mutex> lock(profilesMutex());
    d.key = d.keyMode.process(d.block.data());
    const double *strengths = d.keyMode.getKeyStrengths();
    d.strength = *std::max_element(strengths, strengths + 24);
    d.spread = chromaSpread(d.keyMode.getMeanHPCP());
}

void KeyDetect::finish()
{
    if (!m_detector)
        return;
    // The part of a block left at the end is not heard: a block is 0.74 s at 22.05 kHz.
    const std::unique_ptr<Detector> d = std::move(m_detector);
    if (d->strength >= weakestMatch && d->spread >= flattestChroma)
        m_key = MusicalKey::ofQmIndex(d->key);
}
