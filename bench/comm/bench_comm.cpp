// SPDX-License-Identifier: GPL-3.0-or-later
// Bulk throughput of TCommDevice over a pseudo-terminal, against a plain
// read()/write() loop on the same pty pair, in both directions: transmit (the
// port side writes, the far side reads) and receive (the far side writes, the
// port side reads). The far side is always a plain loop on the pty master in
// its own thread. Besides the rate, the process's CPU time per MiB (all
// threads, both ends) tells work from waiting. Exit status 1 when bytes were
// lost or a transfer did not finish in time; the figures pass or fail nothing.
#include "comm/CommDevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr qint64 kTotal = 8LL << 20; // bytes per transfer
constexpr int kChunk = 16384;        // the component's buffer size
constexpr int kRounds = 15;
constexpr qint64 kTimeoutMs = 60000;

struct Pty {
    Pty()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
            std::perror("posix_openpt");
            std::exit(1);
        }
        slavePath = ::ptsname(master);
        // Raw before anyone opens the slave, so no byte is echoed or translated.
        termios tio{};
        const int slave = ::open(slavePath.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ::tcgetattr(slave, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(slave, TCSANOW, &tio);
        ::close(slave);
    }
    ~Pty() { ::close(master); }
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    int master = -1;
    QByteArray slavePath;
};

bool writeAll(int fd, const char *data, qint64 count)
{
    while (count > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(std::min<qint64>(count, kChunk)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        count -= n;
    }
    return true;
}

// Reads until total bytes came; returns how many came.
qint64 readAll(int fd, qint64 total)
{
    std::vector<char> buffer(kChunk);
    qint64 got = 0;
    while (got < total) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

std::vector<char> payload()
{
    std::vector<char> bytes(kChunk);
    for (int i = 0; i < kChunk; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>('!' + i % 90);
    return bytes;
}

double mbPerSecond(qint64 bytes, qint64 ns)
{
    return ns > 0 ? bytes / 1e6 / (ns / 1e9) : 0;
}

// The two ends of a transfer both run plain loops.
double plainTransmit(const std::vector<char> &data)
{
    Pty pty;
    const int slave = ::open(pty.slavePath.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    qint64 received = 0;
    QElapsedTimer clock;
    clock.start();
    std::thread far([&] { received = readAll(pty.master, kTotal); });
    for (qint64 sent = 0; sent < kTotal; sent += kChunk)
        writeAll(slave, data.data(), kChunk);
    far.join();
    const qint64 ns = clock.nsecsElapsed();
    ::close(slave);
    return received == kTotal ? mbPerSecond(kTotal, ns) : -1;
}

double plainReceive(const std::vector<char> &data)
{
    Pty pty;
    const int slave = ::open(pty.slavePath.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    QElapsedTimer clock;
    clock.start();
    std::thread far([&] {
        for (qint64 sent = 0; sent < kTotal; sent += kChunk)
            writeAll(pty.master, data.data(), kChunk);
    });
    const qint64 received = readAll(slave, kTotal);
    const qint64 ns = clock.nsecsElapsed();
    far.join();
    ::close(slave);
    return received == kTotal ? mbPerSecond(kTotal, ns) : -1;
}

bool openDevice(TCommDevice &device, const Pty &pty)
{
    device.SetDeviceName(pty.slavePath);
    device.SetBaudRate(115200);
    // The port manager's read interval. A received block then ends only when
    // the buffer is full (the transfers are whole buffers), never because the
    // pty paused between two pushes; a short interval would cut the blocks at
    // every 4 KiB push of the pty and measure that instead.
    device.SetReadTimeout(200);
    if (!device.Open()) {
        std::fprintf(stderr, "TCommDevice::Open %s: %s\n", pty.slavePath.constData(),
                     std::strerror(device.LastError()));
        return false;
    }
    return true;
}

// Runs the UI event loop, as the program's exec() does, until finished()
// is called from any thread or the time is up.
class Waiter {
public:
    void finished() { QMetaObject::invokeMethod(&m_loop, &QEventLoop::quit, Qt::QueuedConnection); }
    void wait()
    {
        QTimer::singleShot(kTimeoutMs, &m_loop, &QEventLoop::quit);
        m_loop.exec();
    }

private:
    QEventLoop m_loop;
};

// The port side is the component, with the UI event loop sleeping between
// its reports as in the program. Write is called back to back: it waits
// itself while the transmit queue is full.
double componentTransmit(const std::vector<char> &data)
{
    Pty pty;
    TCommDevice device;
    if (!openDevice(device, pty))
        return -1;
    qint64 received = 0;
    Waiter waiter;
    QElapsedTimer clock;
    clock.start();
    std::thread far([&] {
        received = readAll(pty.master, kTotal);
        waiter.finished();
    });
    for (qint64 sent = 0; sent < kTotal; sent += kChunk)
        device.Write(data.data(), kChunk);
    waiter.wait();
    const qint64 ns = clock.nsecsElapsed();
    if (received != kTotal) {
        // The reader still waits for the missing bytes: nothing to clean up.
        std::fprintf(stderr, "transmit: %lld of %lld bytes arrived\n", static_cast<long long>(received),
                     static_cast<long long>(kTotal));
        std::_Exit(1);
    }
    far.join();
    device.Close();
    return mbPerSecond(kTotal, ns);
}

double componentReceive(const std::vector<char> &data)
{
    Pty pty;
    TCommDevice device;
    std::vector<char> buffer(kChunk);
    qint64 received = 0;
    Waiter waiter;
    device.SetOnRx([&](QObject *) {
        received += device.Read(buffer.data(), kChunk);
        if (received == kTotal)
            waiter.finished();
    });
    if (!openDevice(device, pty))
        return -1;
    QElapsedTimer clock;
    clock.start();
    std::thread far([&] {
        for (qint64 sent = 0; sent < kTotal; sent += kChunk)
            writeAll(pty.master, data.data(), kChunk);
    });
    waiter.wait();
    const qint64 ns = clock.nsecsElapsed();
    if (received != kTotal) {
        std::fprintf(stderr, "receive: %lld of %lld bytes arrived\n", static_cast<long long>(received),
                     static_cast<long long>(kTotal));
        std::_Exit(1);
    }
    far.join();
    device.Close();
    return mbPerSecond(kTotal, ns);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double cpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Figures {
    std::vector<double> rate; // MB/s
    std::vector<double> cpu;  // ms of CPU per MiB
};

void measure(Figures &figures, double (*transfer)(const std::vector<char> &), const std::vector<char> &data)
{
    const double before = cpuSeconds();
    const double rate = transfer(data);
    figures.rate.push_back(rate);
    figures.cpu.push_back((cpuSeconds() - before) * 1000 / static_cast<double>(kTotal >> 20));
}

// The median of the rounds' component/plain ratios of one figure.
double pairedRatio(const std::vector<double> &component, const std::vector<double> &plain)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < component.size(); ++i)
        ratios.push_back(component[i] / plain[i]);
    return median(ratios);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<char> data = payload();

    // The pty's throughput swings with whatever else the machine runs, so the
    // plain loop and the component run back to back in every round (taking
    // turns at going first) and each ratio is the median of the rounds' ratios.
    Figures txPlain, txComponent, rxPlain, rxComponent;
    for (int round = 0; round < kRounds; ++round) {
        const bool plainFirst = round % 2 == 0;
        if (plainFirst)
            measure(txPlain, plainTransmit, data);
        measure(txComponent, componentTransmit, data);
        if (!plainFirst)
            measure(txPlain, plainTransmit, data);
        if (plainFirst)
            measure(rxPlain, plainReceive, data);
        measure(rxComponent, componentReceive, data);
        if (!plainFirst)
            measure(rxPlain, plainReceive, data);
    }
    for (const Figures *f : {&txPlain, &txComponent, &rxPlain, &rxComponent}) {
        if (std::any_of(f->rate.begin(), f->rate.end(), [](double r) { return r <= 0; })) {
            std::printf("FAIL: a transfer lost bytes or did not finish\n");
            return 1;
        }
    }

    std::printf("comm: bulk throughput over a pty, %lld MiB per transfer, medians of %d rounds\n",
                static_cast<long long>(kTotal >> 20), kRounds);
    std::printf("%10s  %12s  %16s  %10s  %14s  %18s\n", "direction", "plain [MB/s]", "component [MB/s]",
                "rate ratio", "plain [ms/MiB]", "component [ms/MiB]");
    const auto row = [](const char *name, const Figures &plain, const Figures &component) {
        std::printf("%10s  %12.1f  %16.1f  %10.2f  %14.2f  %18.2f\n", name, median(plain.rate),
                    median(component.rate), pairedRatio(component.rate, plain.rate), median(plain.cpu),
                    median(component.cpu));
    };
    row("transmit", txPlain, txComponent);
    row("receive", rxPlain, rxComponent);
    return 0;
}
