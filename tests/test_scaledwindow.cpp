// The window on a HiDPI screen: at 200 % on 1920x1080 it starts within the screen's
// available room, whole, and may be made smaller still. The scale is set before the
// application is made, as the desktop sets it.
#include <QtTest>

#include <QApplication>
#include <QScreen>

#include "windowaccess.h"
#include "windowfixtures.h"

class TestScaledWindow : public QObject
{
    Q_OBJECT

private slots:
    void windowFitsTheScreen();
};

void TestScaledWindow::windowFitsTheScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->devicePixelRatio(), 2.0);
    QCOMPARE(screen->geometry().size() * 2, QSize(1920, 1080));

    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect room = screen->availableGeometry();
    QVERIFY2(room.contains(w.frameGeometry()),
             qPrintable(QString("%1x%2 at %3,%4 in %5x%6").arg(w.width()).arg(w.height()).arg(w.x()).arg(w.y())
                            .arg(room.width()).arg(room.height())));
    QVERIFY(w.minimumSizeHint().width() <= room.width() && w.minimumSizeHint().height() <= room.height());
    // The plots show, and the controls below them too.
    MainWindowForm *ui = MainWindowTestAccess::ui(w);
    for (QWidget *c : {static_cast<QWidget *>(ui->customPlotLeft), static_cast<QWidget *>(ui->txtPitchPct),
                       static_cast<QWidget *>(ui->btnPlay), w.findChild<QWidget *>("marksPanel")}) {
        const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
        QVERIFY2(w.rect().contains(r), qPrintable(c->objectName()));
    }
}

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestScaledWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_scaledwindow.moc"
