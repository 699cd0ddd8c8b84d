#include "gui/mainwindow/mainwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

#include "core/audio/editjob.h"
#include "core/files/openjob.h"
#include "core/session/editcontroller.h"

namespace {

// A step that ends sooner shows no progress at all.
constexpr int progressDelayMs = 500;

} // namespace

void MainWindow::setUpStepProgress()
{
    // In the status bar rather than a dialog of its own: the window keeps the keyboard,
    // so its keys and clicks go on working during a long open or edit.
    stepProgress = new QWidget(this);
    auto *layout = new QHBoxLayout(stepProgress);
    layout->setContentsMargins(0, 0, 0, 0);
    stepProgressLabel = new QLabel(stepProgress);
    stepProgressBar = new QProgressBar(stepProgress);
    stepProgressBar->setRange(0, 1000);
    stepProgressBar->setTextVisible(false);
    stepProgressBar->setMaximumWidth(200);
    stepCancelButton = new QPushButton(tr("Cancel"), stepProgress);
    stepCancelButton->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(stepProgressLabel);
    layout->addWidget(stepProgressBar);
    layout->addWidget(stepCancelButton);
    statusBar()->addPermanentWidget(stepProgress);
    stepProgress->hide();
    connect(stepCancelButton, &QPushButton::clicked, this, &MainWindow::cancelStep);

    stepCancelKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    stepCancelKey->setContext(Qt::WindowShortcut);
    stepCancelKey->setEnabled(false);
    connect(stepCancelKey, &QShortcut::activated, this, &MainWindow::cancelStep);

    stepProgressDelay = new QTimer(this);
    stepProgressDelay->setSingleShot(true);
    stepProgressDelay->setInterval(progressDelayMs);
    connect(stepProgressDelay, &QTimer::timeout, this, [this] {
        if (openJob || edits->busy())
            stepProgress->show();
    });
}

void MainWindow::showStepProgress(const QString &text)
{
    stepProgressLabel->setText(text);
    stepProgressBar->setValue(0);
    stepCancelKey->setEnabled(true);
    stepProgressDelay->start();
}

void MainWindow::setStepProgress(double fraction)
{
    stepProgressBar->setValue(int(fraction * 1000.0));
}

void MainWindow::hideStepProgress()
{
    stepProgressDelay->stop();
    stepProgress->hide();
    stepCancelKey->setEnabled(false);
}

void MainWindow::cancelStep()
{
    // One of them at a time: an open stops any edit before it starts.
    if (openJob)
        cancelOpen();
    else if (edits->busy())
        cancelEdit();
}
