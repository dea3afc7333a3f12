/*
 * Turns SIGTERM and SIGHUP into a call of onEnd_ on the Qt event loop: the handler writes a byte
 * into one end of a socket pair, and the notifier on the other end drains it and makes the call.
 */
#include "app/sessionend.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <csignal>

namespace temparix {

namespace {
int pipeEnds[2] = {-1, -1};

void Handler(int) {
    const int saved = errno;
    const char byte = 1;
    if (pipeEnds[0] >= 0) (void)!write(pipeEnds[0], &byte, 1);
    errno = saved;
}

void Drain() {
    char buffer[64];
    while (read(pipeEnds[1], buffer, sizeof buffer) > 0) {
    }
}
}  // namespace

struct SessionEnd::Watch {
    QSocketNotifier* notifier = nullptr;
};

SessionEnd::SessionEnd(std::function<void()> onEnd, QObject* parent)
    : QObject(parent), onEnd_(std::move(onEnd)), watch_(std::make_unique<Watch>()) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0) return;
    // Non-blocking on both ends: a full buffer cannot hang the handler, and the loop in Drain ends
    // once nothing is left to read.
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
    watch_->notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(watch_->notifier, &QSocketNotifier::activated, this, [this] {
        Drain();
        if (onEnd_) onEnd_();
    });
    struct sigaction action {};
    action.sa_handler = Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

SessionEnd::~SessionEnd() {
    // The default actions come back first, so that no handler writes to a descriptor already
    // closed.
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    for (int& fd : pipeEnds) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

}  // namespace temparix
