// Which way the sound of new settings is made: the recording as it is, a render that is
// ready, a snippet first, or the whole in the foreground.
#include <QtTest>

#include "core/processing/processingroute.h"

Q_DECLARE_METATYPE(ProcessingRoute)

class TestProcessingRoute : public QObject
{
    Q_OBJECT

private slots:
    void route_data();
    void route();
};

void TestProcessingRoute::route_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("lengthMs");
    QTest::addColumn<bool>("hasFrames");
    QTest::addColumn<bool>("background");
    QTest::addColumn<bool>("renderReady");
    QTest::addColumn<ProcessingRoute>("route");

    const auto R = ProcessingRoute::Recording;
    const auto S = ProcessingRoute::Snippet;
    const auto W = ProcessingRoute::Whole;
    QTest::newRow("neutral, long") << 100 << 0.0 << 600000.0 << true << true << false << R;
    QTest::newRow("neutral with a render ready") << 100 << 0.0 << 600000.0 << true << false << true << R;
    QTest::newRow("no frames, slowed") << 50 << 0.0 << 0.0 << false << true << false << R;
    QTest::newRow("short, slowed") << 50 << 0.0 << 30000.0 << true << true << false << W;
    QTest::newRow("pitch only, short") << 100 << 2.0 << 60000.0 << true << true << false << W;
    // The processed time counts: a minute at half speed is two.
    QTest::newRow("a minute at half speed") << 50 << 0.0 << 60000.0 << true << true << false << S;
    QTest::newRow("90 s processed exactly") << 100 << 1.0 << 90000.0 << true << true << false << W;
    QTest::newRow("sped up under the limit") << 200 << 0.0 << 170000.0 << true << true << false << W;
    QTest::newRow("ready render, snippet cut again")
        << 50 << 0.0 << 600000.0 << true << false << true << ProcessingRoute::RenderReady;
    // New settings are processed anew: the ready render is of the settings before.
    QTest::newRow("ready render, new settings") << 50 << 0.0 << 600000.0 << true << true << true << S;
}

void TestProcessingRoute::route()
{
    QFETCH(int, speed);
    QFETCH(double, pitch);
    QFETCH(double, lengthMs);
    QFETCH(bool, hasFrames);
    QFETCH(bool, background);
    QFETCH(bool, renderReady);
    QFETCH(ProcessingRoute, route);

    ProcessingRequest request;
    request.settings.speed = speed;
    request.settings.pitch = pitch;
    request.lengthMs = lengthMs;
    request.hasFrames = hasFrames;
    request.background = background;
    request.renderReady = renderReady;
    QCOMPARE(processingRoute(request), route);
}

QTEST_APPLESS_MAIN(TestProcessingRoute)
#include "test_processingroute.moc"
