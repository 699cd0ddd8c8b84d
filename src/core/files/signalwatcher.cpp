/*
 * Carries a termination signal from the handler, which may interrupt the program anywhere, into
 * the event loop. The handler writes one byte to a process-wide socket pair; the notifier on the
 * other end wakes readSignals(), which emits it as terminationRequested. The constructor creates
 * the sockets before it installs handlers, and the destructor takes these steps back in reverse.
 */
#include "core/files/signalwatcher.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int watchedSignals[] = {SIGTERM, SIGINT, SIGHUP};

// [0] is read by the watcher, [1] written by the handler. Never blocking: a full socket
// already holds a request to end.
int signalSockets[2] = {-1, -1};

extern "C" void onTerminationSignal(int signalNumber)
{
    // The interrupted code may be about to check errno, which the calls below can change.
    const int savedErrno = errno;
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signalNumber, &byDefault, nullptr);
    const char byte = char(signalNumber);
    const ssize_t written = ::write(signalSockets[1], &byte, 1);
    (void)written;
    errno = savedErrno;
}

bool ignoredAtStart(int signalNumber)
{
    struct sigaction current = {};
    return ::sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void restoreDefault(int signalNumber)
{
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signalNumber, &byDefault, nullptr);
}

} // namespace

SignalWatcher::SignalWatcher(QObject *parent)
    : QObject(parent)
{
    // The sockets belong to a living watcher. This one stays inactive without a notifier, so its
    // destructor leaves them alone.
    if (signalSockets[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalSockets) != 0) {
        signalSockets[0] = signalSockets[1] = -1;
        return;
    }
    notifier = new QSocketNotifier(signalSockets[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &SignalWatcher::readSignals);

    active = true;
    struct sigaction handler = {};
    handler.sa_handler = onTerminationSignal;
    sigemptyset(&handler.sa_mask);
    // Calls that the signal interrupts elsewhere in the program go on as if nothing happened.
    handler.sa_flags = SA_RESTART;
    for (int signalNumber : watchedSignals) {
        // An ignored signal doesn't count as a failure; after a failed one, the other handlers
        // still stay installed.
        if (!ignoredAtStart(signalNumber) && ::sigaction(signalNumber, &handler, nullptr) != 0)
            active = false;
    }
}

SignalWatcher::~SignalWatcher()
{
    if (!notifier)
        return;
    for (int signalNumber : watchedSignals) {
        struct sigaction current = {};
        // A signal that was ignored, has already fired or got another handler since is left as it
        // is.
        if (::sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == onTerminationSignal)
            restoreDefault(signalNumber);
    }
    delete notifier;
    ::close(signalSockets[0]);
    ::close(signalSockets[1]);
    signalSockets[0] = signalSockets[1] = -1;
}

void SignalWatcher::readSignals()
{
    char bytes[16];
    // Reads until the non-blocking socket is empty: SIGTERM then SIGINT may arrive as bytes 15 and
    // 2 in one read, giving two emissions.
    for (;;) {
        const ssize_t n = ::read(signalSockets[0], bytes, sizeof bytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        // Set before emitting, so that connected slots already see terminationReceived() as true.
        received = true;
        for (ssize_t i = 0; i < n; ++i)
            emit terminationRequested(int(bytes[i]));
    }
}
