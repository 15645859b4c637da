// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "comm/posix/SerialPort.h"
#include "core/SerialTypes.h"

#include <QEvent>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The three workers of an open TCommDevice. Each is created on the UI thread
// (which it reports to), gets its handlers, is started with Resume and ends
// in its destructor, which stops it and waits while dispatching UI events.
// A handler runs on the UI thread while the worker waits for it; whether it
// is set is tested by the worker and again on the UI thread, so a handler
// removed meanwhile is not called.

using TNotifyEvent = std::function<void(QObject *Sender)>;
using TCommEventHandler = std::function<void(QObject *Sender, TCommEvents Events)>;

namespace zm {

// A handler slot shared by the UI thread (install, remove) and the worker (test).
template <typename Handler> class HandlerSlot {
public:
    void set(Handler h)
    {
        std::lock_guard g(m_lock);
        m_handler = std::move(h);
    }
    Handler get() const
    {
        std::lock_guard g(m_lock);
        return m_handler;
    }
    explicit operator bool() const
    {
        std::lock_guard g(m_lock);
        return static_cast<bool>(m_handler);
    }

private:
    mutable std::mutex m_lock;
    Handler m_handler;
};

} // namespace zm

class TCommThread : public QObject {
public:
    ~TCommThread() override;

    // False when the system thread could not be started.
    bool Resume();
    // Asks the body to leave its loop; it does so within moments.
    void Terminate();
    // False when an event the thread needs could not be created.
    virtual bool Valid() const { return StopEvent.valid(); }

protected:
    explicit TCommThread(zm::posix::SerialPort &port);
    // Stops the body and waits for it; every derived destructor calls it first.
    void Shutdown();
    bool Terminated() const { return m_terminated.load(); }
    // Runs fn on the UI thread and returns when it has run there.
    void Synchronize(const std::function<void()> &fn);
    // The event that carries a Synchronize call to the UI thread.
    static QEvent::Type HandOverEvent();
    bool event(QEvent *e) override;
    // Runs the slot's handler on the UI thread with this thread as Sender,
    // if it is set both before and during the hand-over.
    void Report(const zm::HandlerSlot<TNotifyEvent> &slot);
    virtual void Execute() = 0;

    zm::posix::SerialPort &Port;
    const zm::posix::EventFd StopEvent;

private:
    void Body();

    std::thread m_thread;
    std::atomic<bool> m_terminated{false};
    mutable std::mutex m_finishedLock;
    std::condition_variable m_finishedCv;
    bool m_finished = false;
    // The call parked by Synchronize; everything of a hand-over is passed
    // under this lock, so a race detector sees the hand-over both ways.
    std::mutex m_handOverLock;
    std::condition_variable m_handOverCv;
    const std::function<void()> *m_handOver = nullptr;
    bool m_handOverRan = false;
};

class TCommTxThread : public TCommThread {
public:
    TCommTxThread(zm::posix::SerialPort &port, int bufferSize);
    ~TCommTxThread() override;
    bool Valid() const override { return TCommThread::Valid() && DataReadyEvent.valid(); }

    void SetOnTxEmpty(TNotifyEvent handler) { OnTxEmpty.set(std::move(handler)); }
    void SetOnTxError(TNotifyEvent handler) { OnTxError.set(std::move(handler)); }
    // UI thread. Queues count bytes; while the queue is full it waits up to
    // 100 ms at a time for room and drops what finds none.
    void Enqueue(const char *data, int count);

private:
    void Execute() override;
    // As TCommThread::Report, marked so that an Enqueue waiting for room can run it.
    void Report(const zm::HandlerSlot<TNotifyEvent> &slot);
    bool WaitRoomFree(std::unique_lock<std::mutex> &lock);

    const int BufferSize;
    std::vector<char> WriteBuffer;
    std::vector<char> QueueBuffer;
    int Queued = 0;
    int Room;
    bool DataReady = false;
    bool RoomFree = false;
    bool HandingOver = false; // the body waits for the UI thread
    const zm::posix::EventFd DataReadyEvent;
    std::mutex Lock;
    std::condition_variable RoomFreeCv;
    zm::HandlerSlot<TNotifyEvent> OnTxEmpty;
    zm::HandlerSlot<TNotifyEvent> OnTxError;
};

class TCommRxThread : public TCommThread {
public:
    TCommRxThread(zm::posix::SerialPort &port, int bufferSize);
    ~TCommRxThread() override;

    void SetOnRx(TNotifyEvent handler) { OnRx.set(std::move(handler)); }
    void SetOnRxError(TNotifyEvent handler) { OnRxError.set(std::move(handler)); }
    // UI thread. Waits without limit until bytes (or an error) are waiting,
    // then moves up to max of them into buffer; returns their number.
    int Fetch(char *buffer, int max);
    int Stored() const;

private:
    void Execute() override;

    const int BufferSize;
    std::vector<char> ReadBuffer;
    std::vector<char> StoreBuffer;
    int StoredCount = 0;
    int Room;
    bool DataAvailable = false;
    mutable std::mutex Lock;
    std::condition_variable DataAvailableCv;
    zm::HandlerSlot<TNotifyEvent> OnRx;
    zm::HandlerSlot<TNotifyEvent> OnRxError;
};

class TCommEventThread : public TCommThread {
public:
    explicit TCommEventThread(zm::posix::SerialPort &port);
    ~TCommEventThread() override;

    void SetOnCommEvent(TCommEventHandler handler) { OnCommEvent.set(std::move(handler)); }
    // The modem status read at creation and after each reported line event.
    std::uint32_t ModemStatus() const { return m_modemStatus.load(); }

private:
    void Execute() override;

    std::uint32_t EventMask = 0; // written by the body before a hand-over, read during it
    std::atomic<std::uint32_t> m_modemStatus;
    zm::HandlerSlot<TCommEventHandler> OnCommEvent;
};
