#ifndef TARDIVOX_ZOOMACTIONS_H
#define TARDIVOX_ZOOMACTIONS_H

#include <QObject>

class PlotsView;
class QAction;
class QMenu;
class QPushButton;
class QWidget;

// Zoom In, Zoom Out, Fit and Zoom to Selection: the zoom buttons and the View menu's entries,
// enabled within the zoom's limits.
class ZoomActions : public QObject
{
    Q_OBJECT

public:
    ZoomActions(QWidget *window, QPushButton *zoomIn, QPushButton *zoomOut, PlotsView *plots);

    // The entries, in menu and in the window: their keys work wherever the focus is in it.
    void addTo(QMenu *menu);
    void setEnabled(bool canZoomIn, bool canZoomOut, bool selectionMade);

private:
    QAction *add(QMenu *menu, const char *name, const QString &text);

    QWidget *m_window;
    QPushButton *m_zoomIn;
    QPushButton *m_zoomOut;
    PlotsView *m_plots;
    // Made with the window's menus, after the first enabled states.
    QAction *m_inAction = nullptr;
    QAction *m_outAction = nullptr;
    QAction *m_fitAction = nullptr;
    QAction *m_selectionAction = nullptr;
};

#endif // TARDIVOX_ZOOMACTIONS_H
