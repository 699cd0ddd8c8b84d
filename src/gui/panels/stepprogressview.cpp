/*
 * begin() starts a timer instead of showing the widget, and end() stops it, so only a step that
 * outlasts the timer is seen. Escape is enabled at once and thus cancels even while nothing is
 * visible yet. Cancelling only emits cancelRequested: the view stays as it is until its owner
 * calls end().
 */
#include "gui/panels/stepprogressview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include "core/files/backgroundjob.h"

namespace {

// A step that ends sooner shows no progress at all.
constexpr int progressDelayMs = 500;

} // namespace

StepProgressView::StepProgressView(QWidget *window)
    : QWidget(window)
    , label(new QLabel(this))
    , bar(new QProgressBar(this))
    , cancel(new QPushButton(tr("Cancel"), this))
    , cancelKey(new QShortcut(QKeySequence(Qt::Key_Escape), window))
    , delay(new QTimer(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Thousandths of the job: a fraction of 0.4567 puts the bar at 456, the rest cut off.
    bar->setRange(0, 1000);
    bar->setTextVisible(false);
    bar->setMaximumWidth(200);
    cancel->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(label);
    layout->addWidget(bar);
    layout->addWidget(cancel);
    hide();
    connect(cancel, &QPushButton::clicked, this, &StepProgressView::cancelRequested);

    cancelKey->setContext(Qt::WindowShortcut);
    cancelKey->setEnabled(false);
    connect(cancelKey, &QShortcut::activated, this, &StepProgressView::cancelRequested);

    delay->setSingleShot(true);
    delay->setInterval(progressDelayMs);
    connect(delay, &QTimer::timeout, this, &QWidget::show);
}

void StepProgressView::begin(const QString &text, BackgroundJob *job)
{
    label->setText(text);
    bar->setValue(0);
    cancelKey->setEnabled(true);
    delay->start();
    if (job)
        connect(job, &BackgroundJob::progress, this, &StepProgressView::setFraction);
}

void StepProgressView::setFraction(double fraction)
{
    bar->setValue(int(fraction * 1000.0));
}

void StepProgressView::end()
{
    // Stopped before hiding: a timer still pending would show the view after the step is over.
    delay->stop();
    hide();
    cancelKey->setEnabled(false);
}
