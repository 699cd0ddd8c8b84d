#ifndef TARDIVOX_TUNING_H
#define TARDIVOX_TUNING_H

class PitchTrack;

// How far a recording's notes lie from equal temperament at A = 440 Hz, from a histogram of
// the deviations of its detected pitches from the nearest note.
struct Tuning {
    bool known = false;  // too little pitched sound to tell
    double cents = 0.0;  // -50 to +50

    static Tuning ofPitches(const PitchTrack &pitches);
    double referenceHz() const;
    // The pitch shift in semitones, to the hundredth, that makes it sound at A = 440 Hz.
    double semitonesToA440() const;
};

#endif // TARDIVOX_TUNING_H
