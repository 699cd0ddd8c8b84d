#ifndef TARDIVOX_PALETTEICON_H
#define TARDIVOX_PALETTEICON_H

#include <QIcon>
#include <QString>

class QPalette;

// The desktop theme's icon of that name where the theme has one; else the bundled resource,
// its dark glyph painted in the palette's button text colour where that colour is light
// (a dark palette), so that it reads on the buttons either way.
QIcon paletteIcon(const QString &themeName, const QString &resource, const QPalette &palette);

// The palette's buttons are dark, with light text.
bool isDarkPalette(const QPalette &palette);

#endif // TARDIVOX_PALETTEICON_H
