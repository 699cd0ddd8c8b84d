#include "gui/paletteicon.h"

#include <QPainter>
#include <QPalette>
#include <QPixmap>

bool isDarkPalette(const QPalette &palette)
{
    return palette.color(QPalette::ButtonText).lightness() > palette.color(QPalette::Button).lightness();
}

QIcon paletteIcon(const QString &themeName, const QString &resource, const QPalette &palette)
{
    if (!themeName.isEmpty() && QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    if (!isDarkPalette(palette))
        return QIcon(resource);
    // Loaded at a size the buttons never exceed; the glyph keeps its shape, only its colour goes.
    QPixmap pixmap = QIcon(resource).pixmap(128, 128);
    {
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), palette.color(QPalette::ButtonText));
    }
    return QIcon(pixmap);
}
