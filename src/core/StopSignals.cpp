// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/StopSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zm {
namespace {

// Written by the handler, read in the event loop: a handler may do nothing
// but async-signal-safe calls, and windows may only be touched from the UI
// thread.
int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_count = 0;
volatile std::sig_atomic_t g_repeatEndsProgram = 0;

extern "C" void onStopSignal(int signal)
{
    if (g_repeatEndsProgram && g_count > 0) {
        // The first request is still being served, or it could not end the
        // program: the operator insists.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    g_count = 1;
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a signal the loop has not read; losing this
    // one changes nothing.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

StopSignals::StopSignals(std::function<void()> onFirstSignal, QObject *parent)
    : QObject(parent)
    , m_signals{SIGTERM, SIGINT, SIGHUP}
    , m_onSignal([first = std::move(onFirstSignal)](int) {
        if (first)
            first();
    })
    , m_onlyFirst(true)
{
    install(true);
}

StopSignals::StopSignals(std::initializer_list<int> signalNumbers, std::function<void(int)> onSignal,
                         QObject *parent)
    : QObject(parent)
    , m_signals(signalNumbers)
    , m_onSignal(std::move(onSignal))
{
    install(false);
}

void StopSignals::install(bool repeatEndsProgram)
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Another instance holds the pipe, or none could be made.
        if (g_pipe[0] < 0)
            g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    g_count = 0;
    g_repeatEndsProgram = repeatEndsProgram ? 1 : 0;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::readSignals);

    struct sigaction action {};
    action.sa_handler = &onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    m_previous.resize(m_signals.size());
    for (std::size_t i = 0; i < m_signals.size(); ++i)
        ::sigaction(m_signals[i], &action, &m_previous[i]);
}

StopSignals::~StopSignals()
{
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < m_signals.size(); ++i)
        ::sigaction(m_signals[i], &m_previous[i], nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void StopSignals::readSignals()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1) {
        if (m_onlyFirst && m_called)
            continue;
        m_called = true;
        if (m_onSignal)
            m_onSignal(byte);
    }
}

} // namespace zm
