#ifndef TARDIVOX_NOTENAME_H
#define TARDIVOX_NOTENAME_H

#include <QString>

// The equal-tempered note nearest a pitch, named against a reference A4.
struct NoteName {
    bool valid = false;
    QString name;         // "A4", "C#5"
    double cents = 0.0;   // -50 to +50, from that note in the reference's tuning
};

NoteName nameNote(double hz, double referenceHz = 440.0);
// The cents rounded, signed: "+3 ¢", "−12 ¢", "+0 ¢".
QString centsText(double cents);

#endif // TARDIVOX_NOTENAME_H
