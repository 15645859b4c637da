// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/PortFinder.h"

#include "comm/posix/SerialPort.h"

#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zm {

namespace {

using Clock = std::chrono::steady_clock;

// A block ends after this much quiet, as the port manager reads them.
constexpr int kReadIntervalMs = 200;
constexpr int kWriteTimeoutMs = 1000;
// "ATO" gets the time the dialogue gives it before anything else happens.
constexpr int kLeavePauseMs = 100;

const QByteArray kPoll = QByteArrayLiteral("at*c\r\n");
const QByteArray kIdentify = QByteArrayLiteral("ati0\r\n");
const QByteArray kLeave = QByteArrayLiteral("ATO\r\n");

// Asks one port until its modem names itself, the port fails, or stop is set
// (the deadline). Every wait also watches stop.
void probe(PortProbe &result, const posix::EventFd &stop)
{
    posix::LineSettings line; // 9600 8N1, no flow control
    int error = 0;
    const std::unique_ptr<posix::SerialPort> port =
        posix::SerialPort::open(result.devicePath, line, kReadIntervalMs, kWriteTimeoutMs, &error);
    if (!port) {
        result.error = error;
        return;
    }
    auto send = [&](const QByteArray &bytes) {
        return port->write(bytes.constData(), static_cast<int>(bytes.size()), stop).status ==
               posix::IoStatus::Done;
    };
    if (!send(kPoll))
        return;
    bool askedIdentity = false;
    char buffer[1024];
    for (;;) {
        const posix::IoResult got = port->readBlock(buffer, static_cast<int>(sizeof buffer), stop);
        if (got.status != posix::IoStatus::Done)
            break;
        const QByteArray block(buffer, got.count);
        result.reply += block;
        const qsizetype z = block.indexOf("ZM");
        if (z >= 0) {
            result.answered = true;
            result.model = block.mid(z, 5);
            break;
        }
        // A modem that says only "OK" to the poll names itself to "ati0".
        if (!askedIdentity && block.contains("OK")) {
            askedIdentity = true;
            if (!send(kIdentify))
                break;
        }
    }
    // The poll put the modem into command mode: back to data mode, as it
    // was found. The port's own line settings come back as it closes.
    if (result.answered || askedIdentity) {
        send(kLeave);
        std::this_thread::sleep_for(std::chrono::milliseconds(kLeavePauseMs));
    }
}

} // namespace

std::vector<PortProbe> probePorts(const std::vector<SerialDeviceStruct> &ports, int timeoutMs)
{
    std::vector<PortProbe> results(ports.size());
    if (ports.empty())
        return results;
    posix::EventFd stop;
    std::mutex mutex;
    std::condition_variable allDone;
    std::size_t finished = 0;
    std::vector<std::thread> workers;
    workers.reserve(ports.size());
    for (std::size_t i = 0; i < ports.size(); ++i) {
        results[i].port = ports[i].Name;
        results[i].devicePath = ports[i].DevicePath;
        workers.emplace_back([&, i] {
            probe(results[i], stop);
            const std::lock_guard<std::mutex> lock(mutex);
            ++finished;
            allDone.notify_one();
        });
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        allDone.wait_until(lock, Clock::now() + std::chrono::milliseconds(timeoutMs),
                           [&] { return finished == ports.size(); });
    }
    // The ports still waiting for an answer give up now.
    stop.set();
    for (std::thread &worker : workers)
        worker.join();
    return results;
}

std::vector<SerialDeviceStruct> portsToTry(const PortChoice &chosen)
{
    std::vector<SerialDeviceStruct> free;
    for (SerialDeviceStruct &port : enumerateSerialPorts(chosen)) {
        if (port.Available && port.Name != chosen && !port.DevicePath.isEmpty())
            free.push_back(std::move(port));
    }
    return free;
}

PortFinder::PortFinder(QObject *parent)
    : QObject(parent)
{
}

PortFinder::~PortFinder()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool PortFinder::start(std::vector<SerialDeviceStruct> ports, int timeoutMs)
{
    if (m_running)
        return false;
    if (m_thread.joinable())
        m_thread.join();
    m_running = true;
    m_results.clear();
    m_thread = std::thread([this, ports = std::move(ports), timeoutMs] {
        std::vector<PortProbe> results = probePorts(ports, timeoutMs);
        // The destructor joins this thread, so the object is there to post
        // to; a call still queued when it goes is dropped with it.
        QMetaObject::invokeMethod(
            this, [this, results = std::move(results)]() mutable { done(std::move(results)); },
            Qt::QueuedConnection);
    });
    return true;
}

void PortFinder::done(std::vector<PortProbe> results)
{
    if (m_thread.joinable())
        m_thread.join();
    m_results = std::move(results);
    m_running = false;
    Q_EMIT finished();
}

std::vector<PortProbe> PortFinder::answered() const
{
    std::vector<PortProbe> found;
    for (const PortProbe &probe : m_results) {
        if (probe.answered)
            found.push_back(probe);
    }
    return found;
}

} // namespace zm
