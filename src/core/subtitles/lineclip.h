#ifndef TARDIVOX_LINECLIP_H
#define TARDIVOX_LINECLIP_H

#include <QString>

#include "core/subtitles/subtitleline.h"

// Cuts line out of heard, the whole recording (lengthMs long) as heard, into the WAV file cut.
// The processed sound is the whole recording slowed evenly: the line's share of it is the
// line's share of the recording. False, with why, when heard cannot be read or cut written.
bool cutLineClip(const QString &heard, const SubtitleLine &line, double lengthMs, const QString &cut, QString *why);

#endif // TARDIVOX_LINECLIP_H
