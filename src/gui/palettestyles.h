#ifndef TARDIVOX_PALETTESTYLES_H
#define TARDIVOX_PALETTESTYLES_H

#include <QColor>
#include <QString>

class QPalette;

// The processor buttons' style: the chosen one in the palette's highlight, the other in a
// quieter text colour that still reads (4.5:1) on the button.
QString modeButtonStyle(bool chosen, const QPalette &palette);

// Red text that reads on the palette's window colour, light or dark.
QColor warningColor(const QPalette &palette);

#endif // TARDIVOX_PALETTESTYLES_H
