// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/CommThreads.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include <poll.h>

#include <chrono>
#include <cstring>
#include <system_error>
#include <utility>

using zm::posix::IoResult;
using zm::posix::IoStatus;
using zm::posix::SerialPort;
using namespace std::chrono_literals;

// Runs the blocking reads, writes and event waits of a serial port on worker threads and hands the
// results to the UI thread. Body calls the derived Execute loop, and a loop that has something to
// report goes through Synchronize, which parks a call, posts an event and waits until event() has
// run it. Outgoing bytes pass from Enqueue through QueueBuffer to WriteBuffer and the port;
// incoming ones pass from ReadBuffer through StoreBuffer to Fetch. Each buffer pair is guarded by
// its worker's Lock, which must be free during a hand-over because handlers may call back into
// these methods.
TCommThread::TCommThread(SerialPort &port)
    : Port(port)
{
}

TCommThread::~TCommThread() = default;

bool TCommThread::Resume()
{
    // On failure m_thread stays unjoinable, so a later Shutdown returns without waiting.
    try {
        m_thread = std::thread([this] { Body(); });
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}

void TCommThread::Terminate()
{
    // The flag is stored before the event is set, so a loop woken by StopEvent already finds
    // Terminated() true.
    m_terminated.store(true);
    StopEvent.set();
}

void TCommThread::Body()
{
    Execute();
    std::lock_guard g(m_finishedLock);
    m_finished = true;
    m_finishedCv.notify_all();
}

void TCommThread::Shutdown()
{
    // Must run while the derived object is still whole: Execute is virtual and uses derived
    // members, which are gone by the time the base destructor runs.
    Terminate();
    if (!m_thread.joinable())
        return;
    std::unique_lock lock(m_finishedLock);
    while (!m_finished) {
        // Released while dispatching, so that Body can record its end meanwhile.
        lock.unlock();
        // A body parked in Synchronize needs this thread to run its call.
        QCoreApplication::processEvents();
        lock.lock();
        // A newly posted hand-over does not signal this condition, so the short timeout is what
        // brings the loop back to processEvents.
        m_finishedCv.wait_for(lock, 5ms, [this] { return m_finished; });
    }
    lock.unlock();
    // m_finished is set just before the thread function returns; the join is still needed, since
    // destroying a joinable std::thread ends the program.
    m_thread.join();
}

// Not Qt::BlockingQueuedConnection: its hand-over goes through futexes inside
// Qt that ThreadSanitizer cannot see, so every report looked like a race.
// Here the worker builds the event and parks the call under m_handOverLock,
// and the UI thread takes that lock before it reads either. Shutdown()
// delivers the event before this object goes away.
void TCommThread::Synchronize(const std::function<void()> &fn)
{
    // For the worker only: on the UI thread the wait below would block the very thread that has to
    // deliver the event.
    std::unique_lock lock(m_handOverLock);
    auto *wake = new QEvent(HandOverEvent());
    // A pointer to the caller's function is enough, because this method does not return before the
    // call has run.
    m_handOver = &fn;
    m_handOverRan = false;
    lock.unlock();
    QCoreApplication::postEvent(this, wake);
    lock.lock();
    // The flag covers both a spurious wake-up and a UI thread that was done before this wait
    // began.
    m_handOverCv.wait(lock, [this] { return m_handOverRan; });
}

QEvent::Type TCommThread::HandOverEvent()
{
    // The static initialiser registers the type once, whichever thread gets here first.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool TCommThread::event(QEvent *e)
{
    std::unique_lock lock(m_handOverLock);
    if (e->type() != HandOverEvent()) {
        lock.unlock();
        return QObject::event(e);
    }
    // Emptying the slot keeps a pointer into the worker's stack from being used again after the
    // worker has moved on.
    const std::function<void()> *call = std::exchange(m_handOver, nullptr);
    // The call runs unlocked: a handler that spins a nested event loop can re-enter event(), and
    // this mutex is not recursive.
    lock.unlock();
    if (call)
        (*call)();
    lock.lock();
    m_handOverRan = true;
    m_handOverCv.notify_all();
    return true;
}

void TCommThread::Report(const zm::HandlerSlot<TNotifyEvent> &slot)
{
    if (!slot)
        return;
    Synchronize([this, &slot] {
        // get() returns a copy, so the handler can replace or remove itself in the slot while it
        // runs.
        if (const TNotifyEvent h = slot.get())
            h(this);
    });
}

// Room and Queued add up to bufferSize whenever Lock is free.
TCommTxThread::TCommTxThread(SerialPort &port, int bufferSize)
    : TCommThread(port)
    , BufferSize(bufferSize)
    , WriteBuffer(static_cast<size_t>(bufferSize))
    , QueueBuffer(static_cast<size_t>(bufferSize))
    , Room(bufferSize)
{
}

TCommTxThread::~TCommTxThread()
{
    Shutdown();
}

void TCommTxThread::Report(const zm::HandlerSlot<TNotifyEvent> &slot)
{
    if (!slot)
        return;
    {
        std::lock_guard g(Lock);
        HandingOver = true;
    }
    // Wakes an Enqueue already waiting for room, so that it notices HandingOver and runs the
    // report itself.
    RoomFreeCv.notify_all();
    TCommThread::Report(slot);
    std::lock_guard g(Lock);
    HandingOver = false;
}

void TCommTxThread::Execute()
{
    {
        std::lock_guard g(Lock);
        RoomFree = true;
    }
    RoomFreeCv.notify_all();
    while (!Terminated()) {
        bool ready;
        {
            // Only a copy of the flag leaves this block, because Report takes Lock itself.
            std::lock_guard g(Lock);
            ready = DataReady;
        }
        // Once right after the start and after every write that left nothing queued.
        if (!ready)
            Report(OnTxEmpty);

        while (!ready) {
            switch (Port.waitEvent(DataReadyEvent, StopEvent)) {
            case SerialPort::Wake::Stop:
                return;
            case SerialPort::Wake::Vanished:
                Report(OnTxError);
                Terminate();
                return;
            case SerialPort::Wake::Event: {
                // Enqueue sets the flag and the event under this lock, so clearing one and reading
                // the other here loses no data signal. If the flag is still false, the loop waits
                // again.
                std::lock_guard g(Lock);
                DataReadyEvent.clear();
                ready = DataReady;
                break;
            }
            }
        }

        int k;
        {
            std::lock_guard g(Lock);
            DataReady = false;
            DataReadyEvent.clear();
            // Takes the whole queue at once, so Enqueue can refill it during the slow write. With
            // a buffer of 10 and 7 queued, Room goes from 3 back to 10.
            k = Queued;
            Room += k;
            Queued = 0;
            std::memcpy(WriteBuffer.data(), QueueBuffer.data(), static_cast<size_t>(k));
            RoomFree = true;
        }
        RoomFreeCv.notify_all();

        const IoResult r = Port.write(WriteBuffer.data(), k, StopEvent);
        if (r.status == IoStatus::Stopped)
            return;
        if (r.status == IoStatus::Vanished) {
            Report(OnTxError);
            Terminate();
            return;
        }
        // A short write is reported and the loop goes on; the unwritten rest of the block is not
        // kept.
        if (r.count != k)
            Report(OnTxError);
    }
}

// Expects Lock to be held and returns with it held, though it is released in between, so the
// caller must read Room and Queued afresh.
bool TCommTxThread::WaitRoomFree(std::unique_lock<std::mutex> &lock)
{
    auto deadline = std::chrono::steady_clock::now() + 100ms;
    while (!RoomFree && !Terminated()) {
        if (HandingOver) {
            // The body is parked until this (the UI) thread runs its report, and
            // cannot free room before; run the report here rather than let the
            // 100 ms run out and drop the caller's bytes.
            lock.unlock();
            // Limited to this object's hand-over event, so no other UI event runs in the middle of
            // an Enqueue.
            QCoreApplication::sendPostedEvents(this, HandOverEvent());
            lock.lock();
            RoomFreeCv.wait_for(lock, 1ms);
            // Time spent in the handler does not count against the wait for room.
            deadline = std::chrono::steady_clock::now() + 100ms;
            continue;
        }
        if (RoomFreeCv.wait_until(lock, deadline) == std::cv_status::timeout)
            break;
    }
    return RoomFree;
}

void TCommTxThread::Enqueue(const char *data, int count)
{
    if (count <= 0)
        return;
    std::unique_lock lock(Lock);
    // With a buffer of 10, Room 3 and count 8, three bytes go in at offset 7 and the caller waits;
    // once the body has taken the queue, the other five go in at offset 0. A count equal to Room
    // skips the loop and does not wait.
    while (Room < count) {
        std::memcpy(QueueBuffer.data() + Queued, data, static_cast<size_t>(Room));
        data += Room;
        count -= Room;
        Queued += Room;
        Room = 0;
        RoomFree = false;
        DataReady = true;
        DataReadyEvent.set();
        if (!WaitRoomFree(lock))
            return; // the rest is dropped
    }
    std::memcpy(QueueBuffer.data() + Queued, data, static_cast<size_t>(count));
    Queued += count;
    Room -= count;
    DataReady = true;
    DataReadyEvent.set();
}

TCommRxThread::TCommRxThread(SerialPort &port, int bufferSize)
    : TCommThread(port)
    , BufferSize(bufferSize)
    , ReadBuffer(static_cast<size_t>(bufferSize))
    , StoreBuffer(static_cast<size_t>(bufferSize))
    , Room(bufferSize)
{
}

TCommRxThread::~TCommRxThread()
{
    Shutdown();
}

void TCommRxThread::Execute()
{
    while (!Terminated()) {
        const IoResult r = Port.readBlock(ReadBuffer.data(), BufferSize, StopEvent);
        if (r.status == IoStatus::Stopped)
            return;
        int k = r.count;
        if (k > 0) {
            {
                std::lock_guard g(Lock);
                DataAvailable = true;
                // With Room 2 and 5 bytes read, 2 are stored and 3 are lost.
                k = std::min(k, Room); // what does not fit is dropped
                Room -= k;
                std::memcpy(StoreBuffer.data() + StoredCount, ReadBuffer.data(), static_cast<size_t>(k));
                StoredCount += k;
            }
            DataAvailableCv.notify_all();
            // Called after Lock is released, since an OnRx handler that calls Fetch needs it while
            // this thread waits.
            if (k > 0)
                Report(OnRx);
        }
        // Tested after the bytes are stored, so data that came with an error is still delivered
        // first.
        if (r.status == IoStatus::Done)
            continue;
        {
            std::lock_guard g(Lock);
            DataAvailable = true; // a waiting Fetch returns
        }
        DataAvailableCv.notify_all();
        Report(OnRxError);
        if (r.status == IoStatus::Vanished) {
            SerialPort::waitStop(StopEvent);
            return;
        }
        // An unexpected error may persist; try again in the usual 100 ms step.
        pollfd p{StopEvent.fd(), POLLIN, 0};
        ::poll(&p, 1, 100);
    }
}

int TCommRxThread::Fetch(char *buffer, int max)
{
    max = std::max(max, 0);
    std::unique_lock lock(Lock);
    DataAvailableCv.wait(lock, [this] { return DataAvailable; });
    if (max < StoredCount) {
        std::memcpy(buffer, StoreBuffer.data(), static_cast<size_t>(max));
        // The rest moves to the front, as the body appends at StoredCount. DataAvailable stays
        // true, so the next Fetch does not wait.
        std::memmove(StoreBuffer.data(), StoreBuffer.data() + max, static_cast<size_t>(StoredCount - max));
        StoredCount -= max;
        Room += max;
        return max;
    }
    const int n = StoredCount;
    std::memcpy(buffer, StoreBuffer.data(), static_cast<size_t>(n));
    Room += n;
    StoredCount = 0;
    // With the store empty, the next Fetch blocks until the body sets this again. After an error
    // without data this path returns 0.
    DataAvailable = false;
    return n;
}

int TCommRxThread::Stored() const
{
    std::lock_guard g(Lock);
    return StoredCount;
}

TCommEventThread::TCommEventThread(SerialPort &port)
    : TCommThread(port)
    , m_modemStatus(port.modemStatus())
{
}

TCommEventThread::~TCommEventThread()
{
    Shutdown();
}

void TCommEventThread::Execute()
{
    while (!Terminated()) {
        const std::uint32_t mask = Port.waitCommEvent(StopEvent, 100);
        // Without a handler the event is skipped entirely, and the stored modem status is not
        // refreshed either.
        if (mask == 0 || Terminated() || !OnCommEvent)
            continue;
        EventMask = mask;
        Synchronize([this] {
            using namespace zm::posix;
            // Line changes seen together arrive in one call: EvCts with EvDsr gives a set holding
            // both ceCTS and ceDSR.
            TCommEvents events = 0;
            if (EventMask & EvErr)
                events |= commEventBit(ceRxError);
            if (EventMask & EvCts)
                events |= commEventBit(ceCTS);
            if (EventMask & EvDsr)
                events |= commEventBit(ceDSR);
            if (EventMask & EvRlsd)
                events |= commEventBit(ceRLSD);
            if (EventMask & EvRing)
                events |= commEventBit(ceRing);
            if (EventMask & EvBreak)
                events |= commEventBit(ceBreak);
            // Stored before the handler runs, so ModemStatus() called from it gives the new state.
            m_modemStatus.store(Port.modemStatus());
            if (const TCommEventHandler h = OnCommEvent.get())
                h(this, events);
        });
    }
}
