#ifndef TARDIVOX_TRANSPORTICONS_H
#define TARDIVOX_TRANSPORTICONS_H

class QAbstractButton;

// The play button's icon: pause while playing.
void showPlayIcon(QAbstractButton *play, bool playing);

// The transport and zoom buttons' icons in the colours of their window's palette; the play
// button keeps showing play or pause as it did.
void applyButtonIcons(QAbstractButton *stop, QAbstractButton *end, QAbstractButton *zoomIn, QAbstractButton *zoomOut,
                      QAbstractButton *play);

#endif // TARDIVOX_TRANSPORTICONS_H
