#include "gui/transporticons.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QVariant>

#include "gui/paletteicon.h"

namespace {

const char *const playIcon = ":/img/play-button.png";
const char *const pauseIcon = ":/img/pause.png";
const char *const shownIconProperty = "tardivoxIconResource";

// The desktop theme's names of the bundled icons.
QString themeNameOf(const QByteArray &resource)
{
    if (resource == playIcon)
        return QStringLiteral("media-playback-start");
    if (resource == pauseIcon)
        return QStringLiteral("media-playback-pause");
    if (resource.endsWith("rewind.png"))
        return QStringLiteral("media-skip-backward");
    if (resource.endsWith("fast-forward.png"))
        return QStringLiteral("media-skip-forward");
    if (resource.endsWith("zoom-in.png"))
        return QStringLiteral("zoom-in");
    if (resource.endsWith("zoom-out.png"))
        return QStringLiteral("zoom-out");
    return QString();
}

// The window's palette: its buttons may not have heard of a change yet.
void setPaletteIcon(QAbstractButton *button, const QByteArray &resource)
{
    button->setIcon(paletteIcon(themeNameOf(resource), QString::fromLatin1(resource), button->window()->palette()));
    button->setProperty(shownIconProperty, resource);
}

} // namespace

void showPlayIcon(QAbstractButton *play, bool playing)
{
    // Set only when the button shows another one: made anew at every 10 ms tick, the icon
    // would be decoded from its 512-pixel PNG again and the button repainted each time.
    const QByteArray resource(playing ? pauseIcon : playIcon);
    if (play->property(shownIconProperty).toByteArray() != resource)
        setPaletteIcon(play, resource);
}

void applyButtonIcons(QAbstractButton *stop, QAbstractButton *end, QAbstractButton *zoomIn, QAbstractButton *zoomOut,
                      QAbstractButton *play)
{
    setPaletteIcon(stop, ":/img/rewind.png");
    setPaletteIcon(end, ":/img/fast-forward.png");
    setPaletteIcon(zoomIn, ":/img/zoom-in.png");
    setPaletteIcon(zoomOut, ":/img/zoom-out.png");
    const QByteArray shown = play->property(shownIconProperty).toByteArray();
    setPaletteIcon(play, shown.isEmpty() ? QByteArray(playIcon) : shown);
}
