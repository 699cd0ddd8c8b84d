/*
 * Routes the zoom buttons and the menu entries to the same PlotsView. The In and Out entries click
 * their buttons, which call zoomBy(); Fit and Zoom to Selection call the view directly.
 * setEnabled() keeps buttons and entries in step and may be called before addTo().
 */
#include "gui/plots/zoomactions.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "gui/plots/plotsview.h"

ZoomActions::ZoomActions(QWidget *window, QPushButton *zoomIn, QPushButton *zoomOut, PlotsView *plots)
    : QObject(window), m_window(window), m_zoomIn(zoomIn), m_zoomOut(zoomOut), m_plots(plots)
{
    connect(m_zoomIn, &QPushButton::clicked, m_plots, [this] { m_plots->zoomBy(1.0); });
    connect(m_zoomOut, &QPushButton::clicked, m_plots, [this] { m_plots->zoomBy(-1.0); });
}

QAction *ZoomActions::add(QMenu *menu, const char *name, const QString &text)
{
    // The window owns the action; addAction() takes no ownership, neither on the window nor on the
    // menu.
    auto *action = new QAction(text, m_window);
    action->setObjectName(QLatin1String(name));
    m_window->addAction(action);
    menu->addAction(action);
    return action;
}

void ZoomActions::addTo(QMenu *menu)
{
    // Through the buttons, which are disabled at the zoom's limits.
    m_inAction = add(menu, "actionZoomIn", tr("Zoom &In"));
    connect(m_inAction, &QAction::triggered, m_zoomIn, &QPushButton::click);
    m_outAction = add(menu, "actionZoomOut", tr("Zoom &Out"));
    connect(m_outAction, &QAction::triggered, m_zoomOut, &QPushButton::click);
    m_fitAction = add(menu, "actionZoomFit", tr("&Fit"));
    connect(m_fitAction, &QAction::triggered, m_plots, &PlotsView::zoomToFit);
    m_selectionAction = add(menu, "actionZoomToSelection", tr("Zoom to &Selection"));
    connect(m_selectionAction, &QAction::triggered, m_plots, &PlotsView::zoomToSelection);
}

void ZoomActions::setEnabled(bool canZoomIn, bool canZoomOut, bool selectionMade)
{
    m_zoomIn->setEnabled(canZoomIn);
    m_zoomOut->setEnabled(canZoomOut);
    // addTo() makes all four entries together, so this one check covers them.
    if (!m_inAction)
        return;
    m_inAction->setEnabled(canZoomIn);
    m_outAction->setEnabled(canZoomOut);
    // Fit goes with Zoom Out; Zoom to Selection depends on the selection alone, also when
    // canZoomIn is false.
    m_fitAction->setEnabled(canZoomOut);
    m_selectionAction->setEnabled(selectionMade);
}
