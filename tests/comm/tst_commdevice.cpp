// SPDX-License-Identifier: GPL-3.0-or-later
// TCommDevice and its worker threads on real pseudo-terminals: the slave is
// the port, the test plays the far end on the master.
#include "PtyPair.h"

#include "comm/CommDevice.h"
#include "comm/DeviceMap.h"
#include "comm/posix/SerialPort.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>

namespace {

// Drives TCommDevice through opening, writing, receiving, errors and closing, with the device on
// the slave side of a pseudo-terminal and the test on the master side. The handlers count calls or
// collect data on the test's thread; reports from the worker threads arrive there through its
// event loop, so the tests wait with the QTRY macros, qWait or PtyPair::read, which keep events
// running. One test blocks events on purpose, and another works on SerialPort directly. Property
// pairs a setter with its getter, so that the range tests can pick both from a table by name.
struct Property {
    std::function<void(TCommDevice &, int)> set;
    std::function<int(const TCommDevice &)> get;
};

// The table is built on the first call and shared from then on. Parity and StopBits return enums,
// so small lambdas turn them into int to fit the common getter type.
const QMap<QString, Property> &properties()
{
    static const QMap<QString, Property> table = {
        {QStringLiteral("BaudRate"), {&TCommDevice::SetBaudRate, &TCommDevice::BaudRate}},
        {QStringLiteral("Parity"),
         {&TCommDevice::SetParity, [](const TCommDevice &d) { return int(d.Parity()); }}},
        {QStringLiteral("StopBits"),
         {&TCommDevice::SetStopBits, [](const TCommDevice &d) { return int(d.StopBits()); }}},
        {QStringLiteral("ReadTimeout"), {&TCommDevice::SetReadTimeout, &TCommDevice::ReadTimeout}},
        {QStringLiteral("WriteTimeout"), {&TCommDevice::SetWriteTimeout, &TCommDevice::WriteTimeout}},
        {QStringLiteral("RxBufferSize"), {&TCommDevice::SetRxBufferSize, &TCommDevice::RxBufferSize}},
        {QStringLiteral("TxBufferSize"), {&TCommDevice::SetTxBufferSize, &TCommDevice::TxBufferSize}},
    };
    return table;
}

// Byte i is i % 251, so the pattern does not line up with buffer sizes that are powers of two:
// offset 64 holds 64, offset 256 holds 5. Lost, repeated or swapped blocks therefore change the
// comparison.
QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

} // namespace

class TestCommDevice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, before the first test.
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zmconf.comm.info=false"));
        // Names are looked up in an empty device map, never the machine's.
        QVERIFY(mapRoot.isValid());
        const QString root = mapRoot.path();
        // None of the three folders is created, so a bare name such as ttyZM9 is unknown on
        // whatever machine the test runs.
        zm::setDeviceMapRoots(
            {root + QStringLiteral("/sys"), root + QStringLiteral("/dev"), root + QStringLiteral("/ports")});
    }

    // "Ignored" rows expect the default of a fresh device: no parity, one stop bit, 1000 ms, 16384
    // bytes. Bad values are not treated alike: a baud rate is clamped at both ends, while a buffer
    // size is lowered to 16384 when too large but ignored when zero or negative.
    void setter_clampsOrIgnores_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("baud 10 is raised to 50") << "BaudRate" << 10 << 50;
        QTest::newRow("baud 230400 is lowered to 115200") << "BaudRate" << 230400 << 115200;
        QTest::newRow("baud 19200 is kept") << "BaudRate" << 19200 << 19200;
        QTest::newRow("parity 5 is ignored") << "Parity" << 5 << int(cpNone);
        QTest::newRow("parity -1 is ignored") << "Parity" << -1 << int(cpNone);
        QTest::newRow("parity 4 is kept") << "Parity" << 4 << int(cpSpace);
        QTest::newRow("stop bits 3 are ignored") << "StopBits" << 3 << int(csbOne);
        QTest::newRow("stop bits 2 are kept") << "StopBits" << 2 << int(csbTwo);
        QTest::newRow("read timeout 0 is ignored") << "ReadTimeout" << 0 << 1000;
        QTest::newRow("read timeout -5 is ignored") << "ReadTimeout" << -5 << 1000;
        QTest::newRow("read timeout 200 is kept") << "ReadTimeout" << 200 << 200;
        QTest::newRow("write timeout 0 is ignored") << "WriteTimeout" << 0 << 1000;
        QTest::newRow("rx buffer 20000 is lowered to 16384") << "RxBufferSize" << 20000 << 16384;
        QTest::newRow("rx buffer 0 is ignored") << "RxBufferSize" << 0 << 16384;
        QTest::newRow("rx buffer 100 is kept") << "RxBufferSize" << 100 << 100;
        QTest::newRow("tx buffer -1 is ignored") << "TxBufferSize" << -1 << 16384;
        QTest::newRow("tx buffer 1 is kept") << "TxBufferSize" << 1 << 1;
    }
    void setter_clampsOrIgnores()
    {
        QFETCH(QString, property);
        QFETCH(int, value);
        QFETCH(int, expected);
        TCommDevice device;
        // Indexing a const QMap returns a copy, which the reference keeps alive. A name missing
        // from the table would give empty functions, and calling one throws.
        const Property &p = properties()[property];
        p.set(device, value);
        QCOMPARE(p.get(device), expected);
    }

    // Turning automatic RTS on clears an RTS set earlier, and later requests to set it have no
    // effect. No port is open, so this is about the stored state alone.
    void autoRts_keepsRtsFalse()
    {
        TCommDevice device;
        device.SetRTS(true);
        QVERIFY(device.RTS());
        device.SetAutoRTS(true);
        QVERIFY(!device.RTS());
        device.SetRTS(true);
        QVERIFY(!device.RTS());
    }

    void inactive_openCloseReadWriteAreInert()
    {
        TCommDevice device;
        int opened = 0, failed = 0;
        device.SetOnOpen([&](QObject *) { ++opened; });
        device.SetOnOpenError([&](QObject *) { ++failed; });
        // Nothing has been opened yet, so Close answers false, Read gives 0 bytes and Write has no
        // effect.
        QVERIFY(!device.Close());
        char buffer[8];
        QCOMPARE(device.Read(buffer, sizeof buffer), 0);
        device.Write("abc", 3);
        QCOMPARE(device.GetReceived(), 0);
        QVERIFY(!device.GetCTS() && !device.GetDSR() && !device.GetRI() && !device.GetRLSD());

        PtyPair pty;
        QVERIFY(pty.valid());
        device.SetDeviceName(pty.slavePath());
        QVERIFY(device.Open());
        // Opening an open device answers false but is not an open error: neither handler is called
        // again, as the counts below show.
        QVERIFY(!device.Open());
        // No events have run since Open, so the handler is called from within it.
        QCOMPARE(opened, 1);
        QCOMPARE(failed, 0);
        QVERIFY(device.Close());
        QVERIFY(!device.Close());
        QVERIFY(!device.Active());
    }

    void lineSettings_ignoredWhileActive()
    {
        PtyPair pty;
        TCommDevice device;
        device.SetDeviceName(pty.slavePath());
        QVERIFY(device.Open());
        device.SetBaudRate(19200);
        device.SetParity(cpEven);
        device.SetStopBits(csbTwo);
        device.SetRxBufferSize(10);
        device.SetDeviceName("elsewhere");
        // The read timeout is the exception among these setters: it may change while the port is
        // open. The others keep their defaults, and the name stays the slave path.
        device.SetReadTimeout(300);
        QCOMPARE(device.BaudRate(), 9600);
        QCOMPARE(device.Parity(), cpNone);
        QCOMPARE(device.StopBits(), csbOne);
        QCOMPARE(device.RxBufferSize(), 16384);
        QCOMPARE(device.DeviceName(), pty.slavePath());
        QCOMPARE(device.ReadTimeout(), 300);
    }

    // The rows fail at different points: a path that does not exist, a name the map cannot
    // resolve, and a path that exists but is no terminal.
    void openFailure_keepsErrnoAndRaisesOnce_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("error");
        QTest::newRow("missing device path") << QByteArray("/dev/zm-no-such-port") << ENOENT;
        QTest::newRow("name not in the device map") << QByteArray("ttyZM9") << ENOENT;
        QTest::newRow("not a terminal") << QByteArray("/dev/null") << ENOTTY;
    }
    void openFailure_keepsErrnoAndRaisesOnce()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, error);
        TCommDevice device;
        int failed = 0, opened = 0;
        device.SetOnOpenError([&](QObject *sender) {
            // A failed QCOMPARE leaves the lambda at this point, so the count below would stay at
            // 0 as well.
            QCOMPARE(sender, &device);
            ++failed;
        });
        device.SetOnOpen([&](QObject *) { ++opened; });
        device.SetDeviceName(name);
        QVERIFY(!device.Open());
        // Checked straight after Open without running events, so the error handler must already
        // have been called.
        QCOMPARE(failed, 1);
        QCOMPARE(opened, 0);
        QCOMPARE(device.LastError(), error);
        QVERIFY(!device.Active());
    }

    void secondOpener_fails()
    {
        PtyPair pty;
        TCommDevice first, second;
        first.SetDeviceName(pty.slavePath());
        second.SetDeviceName(pty.slavePath());
        int failed = 0;
        second.SetOnOpenError([&](QObject *) { ++failed; });
        QVERIFY(first.Open());
        // The same process holds the port already, and even so the second device has to be refused
        // with EBUSY.
        QVERIFY(!second.Open());
        QCOMPARE(failed, 1);
        QCOMPARE(second.LastError(), EBUSY);
        // The first opener is unharmed.
        first.Write("still mine", 10);
        QCOMPARE(pty.read(10), QByteArray("still mine"));
        QVERIFY(first.Close());
        // Closing the first device frees the port, and the device that was refused can open it
        // without being set up again.
        QVERIFY(second.Open());
    }

    void txEmpty_onceAfterOpenAndAfterEachWrite()
    {
        PtyPair pty;
        TCommDevice device;
        device.SetDeviceName(pty.slavePath());
        QList<QObject *> senders;
        device.SetOnTxEmpty([&](QObject *sender) { senders << sender; });
        QVERIFY(device.Open());
        // The first report comes from opening alone, before anything is written.
        QTRY_COMPARE(senders.size(), 1);
        // Leaves time for a wrong repetition: an idle transmitter must not report again.
        QTest::qWait(300);
        QCOMPARE(senders.size(), 1);
        device.Write("at\r\n", 4);
        QCOMPARE(pty.read(4), QByteArray("at\r\n"));
        QTRY_COMPARE(senders.size(), 2);
        QCOMPARE(senders.last(), &device);
    }

    void writtenBytes_arriveInOrder()
    {
        PtyPair pty;
        TCommDevice device;
        device.SetDeviceName(pty.slavePath());
        QVERIFY(device.Open());
        QByteArray expected;
        // The chunks are queued back to back without waiting for the line. Ten are 6 bytes long
        // and ten are 7, so 130 bytes have to arrive in one unbroken order.
        for (int i = 0; i < 20; ++i) {
            const QByteArray chunk = "ati" + QByteArray::number(i) + "\r\n";
            device.Write(chunk.constData(), int(chunk.size()));
            expected += chunk;
        }
        QCOMPARE(pty.read(expected.size()), expected);
    }

    void enqueueLargerThanBuffer_arrivesWholeAndInOrder()
    {
        PtyPair pty;
        TCommDevice device;
        device.SetDeviceName(pty.slavePath());
        // Set before Open. The 5000 bytes below are 78 fills of this 64-byte buffer plus 8 bytes,
        // so they cannot be held in it at once.
        device.SetTxBufferSize(64);
        int txEmpty = 0;
        device.SetOnTxEmpty([&](QObject *) { ++txEmpty; });
        const QByteArray data = pattern(5000);
        QVERIFY(device.Open());
        // Right after opening the transmit thread waits for this thread to
        // run its first transmit-empty report; the write must not lose bytes to that.
        device.Write(data.constData(), int(data.size()));
        // PtyPair::read runs events while it waits, which lets the transmit thread get past its
        // first report and send the rest.
        QCOMPARE(pty.read(data.size()), data);
        // Reported from the transmit thread through this thread's event loop.
        QTRY_VERIFY(txEmpty >= 1);
    }

    // The read timeout in the test is 200 ms. A gap of 50 ms is shorter, so the block goes on; a
    // gap of 300 ms is longer, so the first block has ended before the second burst comes.
    void bursts_splitIntoBlocksByQuietTime_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<int>("blocks");
        QTest::newRow("50 ms apart make one block") << 50 << 1;
        QTest::newRow("300 ms apart make two blocks") << 300 << 2;
    }
    void bursts_splitIntoBlocksByQuietTime()
    {
        QFETCH(int, gapMs);
        QFETCH(int, blocks);
        PtyPair pty;
        TCommDevice device;
        device.SetDeviceName(pty.slavePath());
        device.SetReadTimeout(200);
        QList<QByteArray> received;
        device.SetOnRx([&](QObject *) {
            char buffer[256];
            // Adds one entry per call, so the length of the list is the number of blocks. Read
            // fills the buffer before the QByteArray constructor copies from it.
            received << QByteArray(buffer, device.Read(buffer, sizeof buffer));
        });
        QVERIFY(device.Open());
        QVERIFY(pty.write("first"));
        QTest::qWait(gapMs);
        QVERIFY(pty.write("second"));
        QTRY_COMPARE(received.join(), QByteArray("firstsecond"));
        QTest::qWait(400); // long enough for any further block to end
        QCOMPARE(received.size(), blocks);
    }

    // Two blocks of 40 bytes go into a store of 64. The first fits whole, the second has room for
    // 64 - 40 = 24 bytes, and its last 16 are lost. What was stored first stays, and the newest
    // bytes are the ones dropped.
    void receiveStore_dropsWhatDoesNotFit()
    {
        PtyPair pty;
        TCommDevice device;
        device.SetDeviceName(pty.slavePath());
        device.SetRxBufferSize(64);
        device.SetReadTimeout(50);
        int reports = 0;
        device.SetOnRx([&](QObject *) { ++reports; }); // nobody fetches
        QVERIFY(device.Open());
        const QByteArray first = pattern(40), second = QByteArray(40, 'x');
        QVERIFY(pty.write(first));
        // Waiting for the report before writing again keeps the two writes from merging into one
        // block.
        QTRY_COMPARE(reports, 1);
        QVERIFY(pty.write(second));
        QTRY_COMPARE(reports, 2);
        QCOMPARE(device.GetReceived(), 64);
        QVERIFY(pty.write("lost"));
        QTest::qWait(300);
        QCOMPARE(reports, 2); // a block with no room at all is not reported
        char buffer[128];
        QCOMPARE(QByteArray(buffer, device.Read(buffer, sizeof buffer)), first + second.left(24));
        QCOMPARE(device.GetReceived(), 0);
    }

    void fetchSmallerThanStored_leavesTheRestInFront()
    {
        PtyPair pty;
        TCommDevice device;
        device.SetDeviceName(pty.slavePath());
        device.SetReadTimeout(50);
        QVERIFY(device.Open());
        QVERIFY(pty.write("0123456789abcdefghij"));
        // No receive handler is set; the stored count is enough to see that the bytes have come.
        QTRY_COMPARE(device.GetReceived(), 20);
        char buffer[32];
        // Reading takes from the front: 8 of the 20 bytes go, and the other 12 stay in order for
        // the next call.
        QCOMPARE(QByteArray(buffer, device.Read(buffer, 8)), QByteArray("01234567"));
        QCOMPARE(device.GetReceived(), 12);
        QCOMPARE(QByteArray(buffer, device.Read(buffer, sizeof buffer)), QByteArray("89abcdefghij"));
    }

    // Close has to return although the receive thread is waiting for this very thread; if it
    // waited for the report to run first, both would stand still for good.
    void close_whileReceiveThreadWaitsForHandler_dropsTheCall()
    {
        PtyPair pty;
        TCommDevice device;
        device.SetDeviceName(pty.slavePath());
        device.SetReadTimeout(20);
        int calls = 0;
        device.SetOnRx([&](QObject *) { ++calls; });
        QVERIFY(device.Open());
        QVERIFY(pty.write("abc"));
        // No UI events run here, so the receive thread stores the block and
        // then waits for its report to run on this thread.
        QElapsedTimer t;
        t.start();
        // Sleeps instead of using qWait, which would run events and so deliver the report that has
        // to stay pending.
        while (device.GetReceived() < 3 && t.elapsed() < 5000)
            QThread::msleep(5);
        QCOMPARE(device.GetReceived(), 3);
        QVERIFY(device.Close());
        // The report pending at the time of Close is dropped, not run late.
        QCOMPARE(calls, 0);
    }

    // The transmitter running empty has no member of its own in TCommEvents, so the handler is
    // still called, but with an empty set.
    void transmitterEmptyLineEvent_reachesOnCommEventWithEmptySet()
    {
        PtyPair pty;
        TCommDevice device;
        device.SetDeviceName(pty.slavePath());
        QList<TCommEvents> events;
        device.SetOnCommEvent([&](QObject *, TCommEvents e) { events << e; });
        QVERIFY(device.Open());
        device.Write("x", 1);
        QCOMPARE(pty.read(1), QByteArray("x"));
        QTRY_VERIFY(!events.isEmpty());
        QCOMPARE(events.first(), TCommEvents(0));
    }

    // A pty has no modem lines to sample: the line-event watch must sleep
    // until something happens instead of waking on its step time.
    void lineEventWatch_withoutLines_sleepsUntilMaskOrStop()
    {
        using namespace zm::posix;
        PtyPair pty;
        int err = 0;
        auto port = SerialPort::open(pty.slavePath(), {}, 200, 200, &err);
        QVERIFY2(port, qPrintable(QString::number(err)));
        port->setCommMask(EvCts | EvDsr | EvRlsd | EvRing | EvBreak | EvErr);
        EventFd stop;
        // The first step takes the new mask and finds nothing to sample.
        port->waitCommEvent(stop, 10);

        // Atomic because the watcher thread counts while this thread reads.
        std::atomic<int> returned{0};
        std::thread watcher([&] {
            port->waitCommEvent(stop, 10);
            returned.fetch_add(1);
            port->waitCommEvent(stop, 10);
            returned.fetch_add(1);
        });
        // Thirty times the step of 10 ms, so a watch that woke on its step would have returned by
        // now.
        QThread::msleep(300);
        // Kept now and compared after the join: a failed check leaves the function, and destroying
        // a std::thread that is still joinable ends the program.
        const int afterSleep = returned.load();
        // A new mask has to wake the first wait; the second one is ended by the stop event below.
        port->setCommMask(EvCts);
        QTRY_COMPARE(returned.load(), 1);
        stop.set();
        watcher.join();
        QCOMPARE(afterSleep, 0);
        QCOMPARE(returned.load(), 2);
    }

    // The second row queues 5 x 16384 = 81920 bytes that nobody reads, so the transmit side is in
    // the middle of a write when the line goes away.
    void otherSideClosed_reportsOnceWithoutSpinning_data()
    {
        QTest::addColumn<int>("heldBytes");
        QTest::newRow("idle port") << 0;
        QTest::newRow("write held back by a full line") << 5 * 16384;
    }
    void otherSideClosed_reportsOnceWithoutSpinning()
    {
        QFETCH(int, heldBytes);
        PtyPair pty;
        TCommDevice device;
        device.SetDeviceName(pty.slavePath());
        int txErrors = 0, rxErrors = 0, txEmpty = 0;
        device.SetOnTxError([&](QObject *) { ++txErrors; });
        device.SetOnRxError([&](QObject *) { ++rxErrors; });
        device.SetOnTxEmpty([&](QObject *) { ++txEmpty; });
        QVERIFY(device.Open());
        // Lets the report caused by opening pass first, so that both rows start from a settled
        // device.
        QTRY_COMPARE(txEmpty, 1);
        const QByteArray data = pattern(16384);
        for (int sent = 0; sent < heldBytes; sent += int(data.size()))
            device.Write(data.constData(), int(data.size()));

        QElapsedTimer t;
        t.start();
        pty.closeMaster();
        // The macro allows five seconds for the report, and the next line then demands that it
        // took less than one.
        QTRY_COMPARE_WITH_TIMEOUT(txErrors, 1, 5000);
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed()) + " ms"));

        const double before = processCpuSeconds();
        QTest::qWait(1000);
        const double used = processCpuSeconds() - before;
        // A thread looping on the dead line would use close to a full second of CPU here; 0.3 s
        // leaves room for normal work.
        QVERIFY2(used < 0.3, qPrintable(QString::number(used) + " s of CPU in 1 s"));
        // Counted again after the extra second, so an error that repeats would show.
        QCOMPARE(txErrors, 1);
        QCOMPARE(rxErrors, 1);
        QVERIFY(device.Active()); // closing is the user's decision
        QVERIFY(device.Close());
    }

    void hundredOpenCloseCycles_leaveNoFdOrThread()
    {
        PtyPair pty;
        TCommDevice device;
        device.SetDeviceName(pty.slavePath());
        // One full cycle before counting, so that anything set up on first use is already part of
        // the baseline.
        QVERIFY(device.Open());
        QVERIFY(device.Close());
        // Listing the folder needs a descriptor too, but that adds the same to both counts and
        // cancels out.
        const int fds = countEntries("/proc/self/fd");
        const int threads = countEntries("/proc/self/task");
        for (int i = 0; i < 100; ++i) {
            QVERIFY(device.Open());
            // Nobody reads this byte, so closing has to cope with a write that was just handed
            // over.
            device.Write("z", 1);
            QVERIFY(device.Close());
        }
        QCOMPARE(countEntries("/proc/self/fd"), fds);
        QCOMPARE(countEntries("/proc/self/task"), threads);
    }

private:
    // Lives as long as the test object, so the roots given in initTestCase stay inside a folder of
    // this run.
    QTemporaryDir mapRoot;
};

QTEST_GUILESS_MAIN(TestCommDevice)
#include "tst_commdevice.moc"
