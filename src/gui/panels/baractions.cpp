/*
 * Adds a submenu with two actions that ask the analyses to loop the bar one step back (-1) or on
 * (+1).
 */
#include "gui/panels/baractions.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include "core/analysis/recordinganalyses.h"

void addBarActions(QMenu *playback, RecordingAnalyses *analyses, QWidget *window)
{
    // Every letter of the Playback menu but a few is taken: a submenu of its own.
    QMenu *bars = playback->addMenu(QCoreApplication::translate("BarActions", "Bars of &4 Beats"));
    bars->setObjectName(QStringLiteral("menu_Bars"));
    const auto add = [bars, window](const char *name, const QString &text, int step, RecordingAnalyses *analyses) {
        auto *action = new QAction(text, window);
        action->setObjectName(QLatin1String(name));
        // The pointer and the step are captured by value, as this function has returned long
        // before a click. With analyses as the context object, the connection ends when it is
        // destroyed.
        QObject::connect(action, &QAction::triggered, analyses, [analyses, step] { analyses->loopBar(step); });
        window->addAction(action);
        bars->addAction(action);
    };
    add("actionLoopPreviousBar", QCoreApplication::translate("BarActions", "Loop &Previous Bar"), -1, analyses);
    add("actionLoopNextBar", QCoreApplication::translate("BarActions", "Loop &Next Bar"), 1, analyses);
}
