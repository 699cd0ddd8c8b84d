#include "core/playback/liveengine.h"

#include <QCoreApplication>

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "core/playback/liveoutput.h"
#include "core/processing/processors.h"

LiveEngine::LiveEngine(QObject *parent)
    : QObject(parent)
    , m_endCheck(new QTimer(this))
{
    // Set for each wake-up: the next wrap, or the watchdog's period.
    m_endCheck->setSingleShot(true);
    m_endCheck->setTimerType(Qt::PreciseTimer);
    connect(m_endCheck, &QTimer::timeout, this, &LiveEngine::tick);
}

// Released here, while m_producer still exists: left to QObject, the child outputs would be
// deleted after the producer they pull from.
LiveEngine::~LiveEngine() { release(); }

bool LiveEngine::open(const QString &path, QString *reason)
{
    close();
    // Opened only to check the file and read its rate and length; each play() has the producer
    // open the path again.
    LiveSource source;
    if (!source.open(path, reason))
        return false;
    m_path = path;
    m_rate = source.sampleRate();
    m_frames = source.frames();
    return true;
}

void LiveEngine::close()
{
    stop();
    // What it plays is gone: no fade of it either.
    release();
    m_path.clear();
    m_rate = 0;
    m_frames = 0;
    m_stoppedAt = 0.0;
}

qint64 LiveEngine::lengthMs() const { return m_rate > 0 ? m_frames * 1000 / m_rate : 0; }

void LiveEngine::setBuffering(int queueMs, int outputMs)
{
    m_queueMs = std::max(5, queueMs);
    m_outputMs = std::max(10, outputMs);
}

qint64 LiveEngine::msToFrame(qint64 ms) const { return qBound<qint64>(0, ms * m_rate / 1000, m_frames); }

namespace {

QAudioFormat outputFormat(int rate)
{
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(2);
    format.setSampleSize(16);
    format.setSampleType(QAudioFormat::SignedInt);
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setCodec(QStringLiteral("audio/pcm"));
    return format;
}

bool checkDevice(const QAudioDeviceInfo &device, int rate, QString *reason)
{
    if (device.isNull()) {
        *reason = QCoreApplication::translate("LiveEngine", "No audio output device is available.");
        return false;
    }
    if (!device.isFormatSupported(outputFormat(rate))) {
        *reason = QCoreApplication::translate("LiveEngine", "The audio output cannot play %1 Hz stereo.").arg(rate);
        return false;
    }
    return true;
}

// An output that has played takes sound at least every period; one that stays still this
// long while fed is taken as gone. It may start playing late (a sound server waking up a
// sink took 1.5 s here), so until then it gets longer.
constexpr qint64 stillMs = 500;
constexpr qint64 startStillMs = 5000;
// The engine wakes this often to watch the output, and sooner for a wrap to tell.
constexpr int watchMs = 50;
// Ticks of the watchdog that must see it still: the event loop was free to feed it.
constexpr int stillTicks = 5;
// A longer gap between two ticks was the event loop busy elsewhere, not the output.
constexpr qint64 busyLoopMs = 2 * watchMs;

} // namespace

bool LiveEngine::outputAvailable(QString *reason)
{
    return checkDevice(QAudioDeviceInfo::defaultOutputDevice(), 44100, reason);
}

bool LiveEngine::play(qint64 fromMs)
{
    release();
    if (!isOpen())
        return fail(QCoreApplication::translate("LiveEngine", "No recording is open for live playback."));
    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
    QString why;
    if (!checkDevice(device, m_rate, &why))
        return fail(why);
    const QAudioFormat format = outputFormat(m_rate);

    m_producer = std::make_unique<LiveProducer>(m_path, &m_controls, int(qint64(m_queueMs) * m_rate / 1000),
                                                int(qint64(m_outputMs) * m_rate / 1000));
    m_producer->setLoop(msToFrame(m_loopStart), msToFrame(m_loopEnd));
    QString reason;
    if (!m_producer->start(msToFrame(fromMs), &reason)) {
        release();
        return fail(reason);
    }
    m_output = new LiveOutput(m_producer.get(), &m_controls, m_rate, this);
    m_output->open(QIODevice::ReadOnly);
    m_audio = new QAudioOutput(device, format, this);
    m_audio->setBufferSize(int(qint64(m_outputMs) * m_rate / 1000) * LiveOutput::frameBytes);
    // Qt's PulseAudio output feeds a "game" stream in shorter periods: a change is heard sooner.
    m_audio->setCategory(QStringLiteral("game"));
    m_output->setOutput(m_audio);
    // Queued: the output may be deleted on what it reports.
    QAudioOutput *audio = m_audio;
    connect(m_audio, &QAudioOutput::stateChanged, this, [this, audio] {
        if (audio == m_audio)
            onOutputState();
    }, Qt::QueuedConnection);
    m_audio->start(m_output);
    m_outputMoved = false;
    watchOutput();
    if (m_audio->error() != QAudio::NoError || m_audio->state() == QAudio::StoppedState) {
        release();
        return fail(QCoreApplication::translate("LiveEngine", "The audio output could not be opened."));
    }
    setState(State::Playing);
    return true;
}

namespace {

// Long enough that the sound does not click off, short enough to feel immediate.
constexpr double stopFadeSeconds = 0.008;
// Silence played after the fade before the stream is let go: the sound server holds some
// of what it was given beyond what the output reports as waiting.
constexpr double afterFadeSeconds = 0.2;
// A fade the output never gets to play (a stream that stalls) is let go after this.
constexpr qint64 fadeOutLimitMs = 3000;

} // namespace

// The watchdog starts over, its output's time as it is now.
void LiveEngine::watchOutput()
{
    m_endClock.invalidate();
    m_lastProcessed = m_audio->processedUSecs();
    m_stillTicks = 0;
    m_stillClock.start();
    m_tickClock.invalidate();
    m_endCheck->start(watchMs);
}

void LiveEngine::pause()
{
    if (m_state != State::Playing)
        return;
    // The output is let go rather than suspended: Qt's PulseAudio output aborts the program
    // on suspend() or resume() of a stream the server has killed (a device unplugged while
    // paused), where stop() and delete are safe.
    fadeOut();
    setState(State::Paused);
}

void LiveEngine::resume()
{
    if (m_state != State::Paused)
        return;
    QString why;
    if (m_fadeEndsAt >= 0 && (fadingStreamDead() || !outputAvailable(&why)))
        release(); // nothing more of it is heard; play() says why it cannot go on
    if (m_fadeEndsAt >= 0) {
        // The stream that fades out is still there: it turns back up, at once, rather than
        // a new one after its tail.
        m_output->fadeIn(std::max(1, int(stopFadeSeconds * m_rate)));
        m_fadeEndsAt = -1;
        watchOutput();
        setState(State::Playing);
        return;
    }
    // A new stream, where it was paused or sent since.
    play(qint64(m_stoppedAt * 1000.0 / m_rate));
}

void LiveEngine::stop()
{
    if (m_state == State::Playing && m_audio)
        fadeOut();
    else
        release();
    setState(State::Stopped);
}

void LiveEngine::fadeOut()
{
    if (m_fadeEndsAt >= 0)
        return;
    const int frames = std::max(1, int(stopFadeSeconds * m_rate));
    m_fadeEndsAt = m_output->fadeOut(frames);
    m_stoppedAt = m_producer->sourceFrameAt(m_output->producedAt(m_fadeEndsAt - frames / 2));
    m_fadeClock.start();
    // Watched until it has been heard, whatever the watch was doing.
    m_endCheck->start(watchMs);
}

bool LiveEngine::fadingStreamDead() const
{
    // As checkOutput() tells a stream the server has killed.
    return m_audio->bytesFree() < 0 || m_audio->error() != QAudio::NoError || m_audio->state() != QAudio::ActiveState;
}

double LiveEngine::outputLatencyMs() const
{
    if (!m_audio || m_rate <= 0)
        return 0.0;
    const qint64 waiting = std::max(0, m_audio->bufferSize() - m_audio->bytesFree()) / LiveOutput::frameBytes;
    return 1000.0 * double(waiting) / m_rate;
}

void LiveEngine::checkFadedOut()
{
    if (m_fadeEndsAt < 0 || !m_audio)
        return;
    const qint64 waiting = std::max(0, m_audio->bufferSize() - m_audio->bytesFree()) / LiveOutput::frameBytes;
    const qint64 heard = m_output->framesOut() - waiting;
    if (heard < m_fadeEndsAt + qint64(afterFadeSeconds * m_rate) && !fadingStreamDead()
        && m_fadeClock.elapsed() <= fadeOutLimitMs)
        return;
    release();
}

bool LiveEngine::seek(qint64 sourceMs)
{
    if (m_state == State::Stopped) {
        m_stoppedAt = double(msToFrame(sourceMs));
        return true;
    }
    if (m_state == State::Paused) {
        // Nothing sounds until resume(), which starts the stream there.
        release();
        m_stoppedAt = double(msToFrame(sourceMs));
        return true;
    }
    // Playing: the producer crossfades to the new place.
    m_producer->seek(msToFrame(sourceMs));
    return true;
}

void LiveEngine::setLoop(qint64 startMs, qint64 endMs)
{
    m_loopStart = startMs;
    m_loopEnd = endMs;
    if (m_producer)
        m_producer->setLoop(msToFrame(startMs), msToFrame(endMs));
}

void LiveEngine::clearLoop() { setLoop(0, 0); }

void LiveEngine::setSpeed(double percent)
{
    m_controls.speed = qBound(1.0, percent, 1000.0);
    controlsChanged();
}

void LiveEngine::setPitch(double semitones)
{
    m_controls.pitch = qBound(-48.0, semitones, 48.0);
    controlsChanged();
}

void LiveEngine::setProcessor(int method)
{
    m_controls.backend = int(processorFor(method).liveBackend);
    controlsChanged();
}

void LiveEngine::setFiner(bool on)
{
    m_controls.finer = on;
    controlsChanged();
}

void LiveEngine::setFormants(bool on)
{
    m_controls.formants = on;
    controlsChanged();
}

// Told once the caller's turn of the event loop is over: settings set one after another
// (speed, pitch, processor) make one change, not one new path each.
void LiveEngine::controlsChanged()
{
    if (m_changeTold)
        return;
    m_changeTold = true;
    QMetaObject::invokeMethod(this, [this] {
        m_changeTold = false;
        if (m_producer)
            m_producer->controlsChanged();
    }, Qt::QueuedConnection);
}

// Gain is applied as LiveOutput hands frames over, so a change skips the producer's queue and
// waits only for the audio output's buffer.
void LiveEngine::setVolume(int percent) { m_controls.gain = qBound(0, percent, 100) / 100.0f; }

void LiveEngine::setFilters(const FilterSettings &filters) { m_controls.setFilters(filters); }

void LiveEngine::setCountIn(int clicks) { m_controls.countInClicks = qBound(0, clicks, 16); }

// Needs a live chain, which the callers check first. With 10000 frames handed out, 882 still
// waiting and one 220-frame silence already heard, 9118 output frames were heard, 8898 of them
// from the producer.
qint64 LiveEngine::heardProduced() const
{
    // Frames handed over but still waiting in the audio output are not heard yet.
    const qint64 waiting = std::max(0, m_audio->bufferSize() - m_audio->bytesFree()) / LiveOutput::frameBytes;
    const qint64 heard = std::max<qint64>(0, m_output->framesOut() - waiting);
    return m_output->producedAt(heard);
}

double LiveEngine::positionFrames() const
{
    if (!m_audio || !m_producer || m_fadeEndsAt >= 0)
        return m_stoppedAt;
    return m_producer->sourceFrameAt(heardProduced());
}

double LiveEngine::positionMs() const { return m_rate > 0 ? positionFrames() * 1000.0 / m_rate : 0.0; }

void LiveEngine::onOutputState()
{
    if (!m_audio)
        return;
    if (m_fadeEndsAt >= 0) {
        checkFadedOut();
        return;
    }
    const QAudio::Error error = m_audio->error();
    if (error == QAudio::OpenError || error == QAudio::FatalError
        || (error != QAudio::NoError && m_audio->state() == QAudio::StoppedState)) {
        loseOutput(QCoreApplication::translate("LiveEngine", "The audio output failed while playing."));
        return;
    }
    if (m_audio->state() == QAudio::IdleState && m_producer->finished())
        ended();
}

void LiveEngine::tick()
{
    checkFadedOut();
    checkOutput();
    checkWraps();
    checkEnd();
    // Paused or stopped, the watch goes on until the fade has been heard and the output let go.
    if (!m_audio || (m_state != State::Playing && m_fadeEndsAt < 0))
        return;
    if (m_state != State::Playing) {
        m_endCheck->start(watchMs);
        return;
    }
    // A wrap is told within a ms or two of being heard.
    int wait = watchMs;
    const double wrap = m_producer->nextWrap();
    if (wrap >= 0.0)
        wait = int(qBound(1.0, std::ceil((wrap - double(heardProduced())) * 1000.0 / m_rate), double(watchMs)));
    m_endCheck->start(wait);
}

void LiveEngine::checkOutput()
{
    if (!m_audio || m_state != State::Playing)
        return;
    // Qt's PulseAudio output reports no error for a stream the server has killed (its only
    // sink removed): it stays active, and its writable size turns negative; a write it
    // tried since is an IOError.
    if (m_audio->bytesFree() < 0 || m_audio->error() == QAudio::IOError) {
        loseOutput(QCoreApplication::translate("LiveEngine", "The audio output went away while playing."));
        return;
    }
    const qint64 processed = m_audio->processedUSecs();
    const bool loopWasBusy = m_tickClock.isValid() && m_tickClock.elapsed() > busyLoopMs;
    m_tickClock.start();
    if (processed != m_lastProcessed || loopWasBusy) {
        // Its first buffer is taken at once, before anything is heard.
        const qint64 bufferUSecs = qint64(m_audio->bufferSize() / LiveOutput::frameBytes) * 1000000 / m_rate;
        m_outputMoved = m_outputMoved || processed > bufferUSecs;
        m_lastProcessed = processed;
        m_stillTicks = 0;
        m_stillClock.start();
        return;
    }
    // Run out at the end: checkEnd() ends it.
    if (m_producer->finished())
        return;
    ++m_stillTicks;
    if (m_stillTicks >= stillTicks && m_stillClock.elapsed() >= (m_outputMoved ? stillMs : startStillMs))
        loseOutput(QCoreApplication::translate("LiveEngine", "The audio output stopped taking sound."));
}

void LiveEngine::loseOutput(const QString &reason)
{
    // Stopped where it was heard. A dead stream takes stop() and delete.
    m_stoppedAt = positionFrames();
    release();
    setState(State::Stopped);
    emit outputLost(reason);
}

void LiveEngine::checkWraps()
{
    if (!m_audio || m_state != State::Playing)
        return;
    // Each may end what is playing (a slot that stops the engine).
    for (int n = m_producer->takeWrapsBefore(heardProduced()); n > 0 && m_audio; --n)
        emit loopWrapped();
}

void LiveEngine::checkEnd()
{
    if (!m_audio || m_state != State::Playing || !m_producer->finished())
        return;
    // The output may never report running dry (a stream too short to have started at
    // all): the end comes once what it holds has had time to be heard.
    const qint64 waiting = std::max(0, m_audio->bufferSize() - m_audio->bytesFree()) / LiveOutput::frameBytes;
    if (!m_endClock.isValid())
        m_endClock.start();
    // If 1764 frames stay waiting at 44100 Hz, the end is declared once more than 240 ms have
    // passed.
    if (waiting == 0 || m_endClock.elapsed() > waiting * 1000 / m_rate + 200)
        ended();
}

void LiveEngine::ended()
{
    m_stoppedAt = double(m_frames);
    release();
    setState(State::Stopped);
}

bool LiveEngine::fail(const QString &reason)
{
    setState(State::Stopped);
    emit failed(reason);
    return false;
}

void LiveEngine::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void LiveEngine::release()
{
    m_endCheck->stop();
    m_fadeEndsAt = -1;
    if (m_audio) {
        m_audio->disconnect(this);
        m_audio->stop();
        delete m_audio;
        m_audio = nullptr;
    }
    if (m_producer)
        m_producer->stop();
    delete m_output;
    m_output = nullptr;
    m_producer.reset();
}
