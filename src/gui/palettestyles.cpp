/*
 * Derives the mode buttons' style sheet and the warning red from a palette, so both follow a light
 * or dark theme. Colours are read from the Active group, whichever group the palette has current,
 * and each text colour goes through readableColor with its background and the ratio 4.5.
 */
#include "gui/palettestyles.h"

#include <QPalette>

#include "gui/plots/plotpalette.h"

namespace {

QColor mixed(const QColor &a, const QColor &b, double weightOfA)
{
    const auto part = [weightOfA](int x, int y) { return qRound(x * weightOfA + y * (1.0 - weightOfA)); };
    return QColor(part(a.red(), b.red()), part(a.green(), b.green()), part(a.blue(), b.blue()));
}

} // namespace

QString modeButtonStyle(bool chosen, const QPalette &palette)
{
    const QColor border = palette.color(QPalette::Active, QPalette::Mid);
    if (chosen) {
        const QColor back = palette.color(QPalette::Active, QPalette::Highlight);
        const QColor text = readableColor({palette.color(QPalette::Active, QPalette::HighlightedText)}, back, 4.5);
        return QStringLiteral("QPushButton {border:1px solid %1; color:%2; background-color:%3; font-weight:bold; }")
            .arg(border.name(), text.name(), back.name());
    }
    const QColor button = palette.color(QPalette::Active, QPalette::Button);
    const QColor full = palette.color(QPalette::Active, QPalette::ButtonText);
    // The weaker blend comes first, the stronger second: with black text on a grey of 240, a
    // channel becomes 0 * 0.7 + 240 * 0.3 = 72, then 36.
    const QColor text = readableColor({mixed(full, button, 0.7), mixed(full, button, 0.85)}, button, 4.5);
    return QStringLiteral("QPushButton {border:1px solid %1; color:%2; font-weight:normal; }")
        .arg(border.name(), text.name());
}

QColor warningColor(const QPalette &palette)
{
    const QColor back = palette.color(QPalette::Active, QPalette::Window);
    return readableColor({QColor(0xd0, 0x10, 0x10), QColor(0xa0, 0x00, 0x00), QColor(0xff, 0x80, 0x80)}, back, 4.5);
}
