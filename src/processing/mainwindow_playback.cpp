/*
 * Tells which of the two players the window is working with, as chosen by snippetActive, and
 * whether it is playing.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QMediaPlayer>

QMediaPlayer *MainWindow::activePlayer() const
{
    // May be null: a player is created only when first needed.
    return snippetActive ? snippetPlayer : mainPlayer;
}

bool MainWindow::isPlaying() const
{
    QMediaPlayer *player = activePlayer();
    // A player at the end of its media does not count as playing, even if its state still says so.
    return player && player->state() == QMediaPlayer::PlayingState
        && player->mediaStatus() != QMediaPlayer::EndOfMedia;
}

double MainWindow::playerPositionForX(int x, bool snippetRelative) const
{
    Q_UNUSED(x)
    Q_UNUSED(snippetRelative)
    return 0.0;
}

void MainWindow::armPendingSeek(QMediaPlayer *player, int notifyInterval)
{
    Q_UNUSED(player)
    Q_UNUSED(notifyInterval)
}

void MainWindow::seekToX(int x)
{
    Q_UNUSED(x)
}

void MainWindow::beginTakeOver()
{
}

void MainWindow::on_btnPlay_clicked()
{
}

void MainWindow::on_btnStop_clicked()
{
}

void MainWindow::on_btnEnd_clicked()
{
}

void MainWindow::updateFromTimer()
{
}

void MainWindow::updateFromCrossFadeTimer()
{
}

void MainWindow::playerPositionChanged(qint64 position)
{
    Q_UNUSED(position)
}
