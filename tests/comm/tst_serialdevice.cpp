// SPDX-License-Identifier: GPL-3.0-or-later
// The port manager with real widgets, a recording prompter, a fake terminal
// and two virtual ports that lead to pseudo-terminals.
#include "PtyPair.h"

#include "comm/PortMenu.h"
#include "comm/PortWatcher.h"
#include "comm/SerialDevice.h"
#include "comm/posix/SerialPort.h"
#include "core/Prompter.h"
#include "core/TerminalMessage.h"
#include "support/NoFreeDescriptors.h"
#include "support/OpenWatch.h"
#include "support/RecordingPrompter.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using zm::PortMenu;

namespace {

// Stands in for the terminal window and keeps what it was told, so that a test can look at it
// after the manager's call has returned.
class FakeSink : public zm::ITerminalSink {
public:
    QList<TerminalMessage> messages;
    int shown = 0, hidden = 0;

    // The message is owned by this call and destroyed when it ends, so the list stores a copy.
    void AddMessage(std::unique_ptr<TerminalMessage> message) override { messages << *message; }
    void showTerminal() override { ++shown; }
    void hideTerminal() override { ++hidden; }
};

using Change = QPair<bool, zm::PortChoice>; // what was told, and PortName() at that moment

// One main window's worth of serial plumbing around the manager.
struct Rig {
    // Members are destroyed from the bottom up: the view, the manager, then the sink, prompter,
    // device, widgets, ptys and folder. The manager holds pointers and callbacks into what stands
    // above it, so it has to stay below them.
    QTemporaryDir root;
    PtyPair a, b;
    QMenu menu{QStringLiteral(" Порт ")};
    QAction terminal{QStringLiteral(" Терминал ")};
    QLabel status{QStringLiteral("Не выбран")};
    TCommDevice device;
    zm::test::RecordingPrompter prompter;
    FakeSink sink;
    QList<Change> changes;
    // Each opening notice: PortName(), how many changes had been told, and
    // whether the port was open at that moment.
    QStringList openings;
    QList<QByteArray> replies;
    // Runs inside the manager's reply handler when set, after the block was added to replies. It
    // lets a test hold the handler up while other things happen.
    std::function<void()> duringReply;
    // Counts openings of the device, so a reopening for new line settings adds one as well,
    // although openings gets no entry for it.
    int opens = 0;
    std::unique_ptr<TSerialDevice> manager;
    std::unique_ptr<PortMenu> view; // the window's menu and panel; goes first

    // Without a watch the system gives none: no inotify instance is to be had
    // while the manager is made.
    explicit Rig(bool withPorts = true, bool watchable = true)
    {
        // The links are made before the manager, so its very first list already holds zmA, leading
        // to a, and zmB, leading to b.
        const QString ports = root.filePath(QStringLiteral("ports"));
        QDir().mkpath(ports);
        if (withPorts) {
            QFile::link(QString::fromLatin1(a.slavePath()), ports + QStringLiteral("/zmA"));
            QFile::link(QString::fromLatin1(b.slavePath()), ports + QStringLiteral("/zmB"));
        }
        // The roots are not handed to the manager but set for the whole process, so they must
        // stand before it is made. Each new Rig points them at its own temporary tree.
        zm::setDeviceMapRoots(
            {root.filePath(QStringLiteral("sys")), root.filePath(QStringLiteral("dev")), ports});
        device.SetOnOpen([this](QObject *) { ++opens; });
        // The optional lets the shortage of descriptors begin on demand and end at the reset
        // below, so it covers the making of the manager and nothing else.
        std::optional<zm::test::NoFreeDescriptors> noWatch;
        if (!watchable)
            noWatch.emplace();
        // The block is copied with its given length, so it needs no terminating zero and may
        // contain zero bytes.
        manager = std::make_unique<TSerialDevice>(&device, [this](char *data, unsigned *length) {
            replies << QByteArray(data, *length);
            if (duringReply)
                duringReply();
        });
        // Descriptors have to be free again before the tests open ports, lock files or ptys.
        noWatch.reset();
        view = std::make_unique<PortMenu>(*manager, &menu, &terminal, &status);
        manager->SetPrompter(&prompter);
        manager->SetTerminalSink(&sink);
        // PortName() is asked inside the notice, so the list shows what a listener would see at
        // that moment. After a loss, {false, "zmA"} means that the name was still there when the
        // notice came, even if it is gone afterwards.
        manager->SetOnPortChange([this](bool chosen) { changes << Change(chosen, manager->PortName()); });
        // value() throws when no port is named, so an opening notice without a port would not pass
        // unnoticed. A first choice of zmA gives "zmA after 2 changes, open".
        manager->SetOnPortOpened([this] {
            openings << QStringLiteral("%1 after %2 changes, %3")
                            .arg(QString::fromLatin1(manager->PortName().value()))
                            .arg(changes.size())
                            .arg(device.Active() ? QStringLiteral("open") : QStringLiteral("closed"));
        });
    }

    QStringList items() const
    {
        QStringList texts;
        for (QAction *a : menu.actions())
            texts << a->text();
        return texts;
    }
    // The item of a port: its caption is the name, with the reason after it
    // when the port cannot be chosen.
    QAction *item(const QString &text) const
    {
        // "zmA" finds both "zmA" and "zmA (ожидание)", but not "zmAB", because the suffix must
        // begin with a space and a bracket.
        for (QAction *a : menu.actions())
            if (a->text() == text || a->text().startsWith(text + QStringLiteral(" (")))
                return a;
        return nullptr;
    }
    // Acts as a user would: the menu is about to show, which refreshes the list, and only then is
    // the item looked up. True means that an enabled item was triggered, not that its port opened.
    // A disabled item is reported as false because trigger() would silently do nothing on it.
    bool choose(const QString &text)
    {
        Q_EMIT menu.aboutToShow();
        QAction *a = item(text);
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    QString linkPath(const char *name) const
    {
        return root.filePath(QStringLiteral("ports/") + QLatin1String(name));
    }
    bool relink(const char *name, const PtyPair &to) const
    {
        // QFile::link() fails when the name is taken, so the old link goes first. The result of
        // the removal is ignored because the link may already be gone, as after a simulated loss.
        QFile::remove(linkPath(name));
        return QFile::link(QString::fromLatin1(to.slavePath()), linkPath(name));
    }
};

// Both speeds of a pty as its other users see them.
int inputSpeed(const PtyPair &pty)
{
    // Line settings belong to the terminal and not to a descriptor, so a second descriptor shows
    // what the manager has set. Speeds of 19200 both ways give 19200; 9600 in and 19200 out give
    // -1.
    const int view = ::open(pty.slavePath().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    int in = 0, out = 0;
    zm::posix::lineSpeeds(view, &in, &out);
    ::close(view);
    return in == out ? in : -1;
}

} // namespace

// Every test builds its own Rig, so links, ptys, counters and recorded notices start afresh and
// the order of the tests does not matter. Most tests clear rig.changes after the setup, so that
// the later comparison covers the step under test alone.
class TestSerialDevice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Silences the informational lines of this category only. Warnings stay on, and the test
    // without a device watch waits for one.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zmconf.comm.info=false")); }

    void construction_listsOtkluchenFirstThenPorts_data()
    {
        QTest::addColumn<bool>("withPorts");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("no ports: only Отключен") << false << QStringList{"Отключен"};
        QTest::newRow("two ports in order") << true << QStringList{"Отключен", "zmA", "zmB"};
    }
    void construction_listsOtkluchenFirstThenPorts()
    {
        QFETCH(bool, withPorts);
        QFETCH(QStringList, items);
        Rig rig(withPorts);
        QCOMPARE(rig.items(), items);
        QVERIFY(rig.item(QStringLiteral("Отключен"))->isChecked());
        QCOMPARE(rig.manager->PortName(), std::nullopt);
        QCOMPARE(rig.status.text(), QStringLiteral("Не выбран"));
        QVERIFY(!rig.terminal.isEnabled());
        QVERIFY(!rig.device.Active());
        QCOMPARE(rig.device.ReadTimeout(), 200);
        QCOMPARE(rig.device.WriteTimeout(), 200);
    }

    void choosingPort_opensItAndTellsTrueTwice()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        QVERIFY(rig.device.Active());
        // Both notices of a choice already name the new port. A listener cannot tell from the
        // first one that the port is open; the separate opening notice serves for that.
        QCOMPARE(rig.changes, QList<Change>({{true, "zmA"}, {true, "zmA"}}));
        QCOMPARE(rig.status.text(), QStringLiteral("zmA 9600-8N1"));
        QVERIFY(rig.terminal.isEnabled());
        // Reopening the menu keeps the open port checked and enabled.
        Q_EMIT rig.menu.aboutToShow();
        QVERIFY(rig.item(QStringLiteral("zmA"))->isChecked());
        QVERIFY(rig.item(QStringLiteral("zmA"))->isEnabled());
        QVERIFY(!rig.item(QStringLiteral("Отключен"))->isChecked());
    }

    void clickingCheckedItem_doesNothing()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        rig.changes.clear();
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        QVERIFY(rig.changes.isEmpty());
        // The first choice made the one opening. A second would mean that the click on the checked
        // item had closed and reopened the port.
        QCOMPARE(rig.opens, 1);
        QVERIFY(rig.device.Active());
    }

    void choosingAnotherPort_closesOldOpensNew()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        rig.changes.clear();
        QVERIFY(rig.choose(QStringLiteral("zmB")));
        // Changing ports is told as two notices about the new port. The closing of zmA is not
        // told, neither as a false nor as a moment without a port.
        QCOMPARE(rig.changes, QList<Change>({{true, "zmB"}, {true, "zmB"}}));
        QCOMPARE(rig.status.text(), QStringLiteral("zmB 9600-8N1"));
        // The bytes must come out of the second pty: the name on the panel alone would not prove
        // that the device was switched.
        rig.manager->Send("ati\r\n", 5);
        QCOMPARE(rig.b.read(5), QByteArray("ati\r\n"));
    }

    void choosingOtkluchen_closesPortAndTellsTrueOnce()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        rig.changes.clear();
        // Earlier steps may have hidden the terminal already, so the count starts again at zero
        // here.
        rig.sink.hidden = 0;
        QVERIFY(rig.choose(QStringLiteral("Отключен")));
        // Choosing no port is still a choice, hence true with an empty name. False is kept for a
        // port that failed to open or was lost.
        QCOMPARE(rig.changes, QList<Change>({{true, std::nullopt}}));
        QVERIFY(!rig.device.Active());
        QCOMPARE(rig.status.text(), QStringLiteral("Не выбран"));
        QVERIFY(!rig.terminal.isEnabled());
        QVERIFY(rig.sink.hidden >= 1);
    }

    void failedOpening_showsBoxAndTellsTrueFalseTrue()
    {
        Rig rig;
        Q_EMIT rig.menu.aboutToShow();
        // Another program takes zmB after the menu was shown.
        int err = 0;
        auto holder = zm::posix::SerialPort::open(rig.b.slavePath(), {}, 200, 200, &err);
        QVERIFY(holder);
        // The item is triggered directly because choose() would refresh the list first, find zmB
        // held and disabled, and never try to open it.
        rig.item(QStringLiteral("zmB"))->trigger();

        // Three notices trace the failure: zmB is chosen, zmB fails while still being named, and
        // the choice falls back to no port.
        QCOMPARE(rig.changes, QList<Change>({{true, "zmB"}, {false, "zmB"}, {true, std::nullopt}}));
        QCOMPARE(rig.prompter.boxes.size(), 1);
        QCOMPARE(rig.prompter.boxes[0].text, QStringLiteral("Невозможно открыть порт zmB"));
        QCOMPARE(rig.prompter.boxes[0].caption, QStringLiteral("Ошибка!"));
        QCOMPARE(rig.prompter.boxes[0].type, 0x4000);
        QCOMPARE(rig.prompter.boxes[0].details, qt_error_string(EBUSY));
        QCOMPARE(rig.manager->PortName(), std::nullopt);
        QVERIFY(!rig.device.Active());
        QCOMPARE(rig.status.text(), QStringLiteral("Не выбран"));
        QVERIFY(rig.item(QStringLiteral("Отключен"))->isChecked());
        QVERIFY(!rig.item(QStringLiteral("zmB"))->isEnabled()); // listed, disabled
    }

    void setLineParams_reopensOnlyWhenNeeded_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("stopBits");
        QTest::addColumn<int>("parity");
        QTest::addColumn<bool>("result");
        // The count includes the opening by the menu choice. An untouched port therefore stays at
        // 1, one reopening gives 2, and 0 means that there never was a port.
        QTest::addColumn<int>("opens");
        QTest::addColumn<QString>("status");
        QTest::newRow("no port: false, nothing opened")
            << false << 9600 << int(csbOne) << int(cpNone) << false << 0 << "Не выбран";
        QTest::newRow("same settings: port untouched")
            << true << 9600 << int(csbOne) << int(cpNone) << true << 1 << "zmA 9600-8N1";
        QTest::newRow("other settings: port reopened")
            << true << 19200 << int(csbTwo) << int(cpEven) << true << 2 << "zmA 19200-8E2";
        QTest::newRow("one and a half stop bits show as 5")
            << true << 9600 << int(csbOneAndHalf) << int(cpOdd) << true << 2 << "zmA 9600-8O5";
    }
    void setLineParams_reopensOnlyWhenNeeded()
    {
        QFETCH(bool, open);
        QFETCH(int, baud);
        QFETCH(int, stopBits);
        QFETCH(int, parity);
        QFETCH(bool, result);
        QFETCH(int, opens);
        QFETCH(QString, status);
        Rig rig;
        if (open)
            QVERIFY(rig.choose(QStringLiteral("zmA")));
        // Drops the two notices of the choice. The empty list checked at the end then shows that
        // new line settings are not told as a change of port, even when the port is reopened for
        // them.
        rig.changes.clear();
        QCOMPARE(rig.manager->SetLineParams(baud, TCommStopBits(stopBits), TCommParity(parity)), result);
        QCOMPARE(rig.opens, opens);
        QCOMPARE(rig.device.Active(), open);
        QCOMPARE(rig.status.text(), status);
        QVERIFY(rig.changes.isEmpty());
    }

    void send_echoesAndWritesOnlyWithPort_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("without port: echoed, nothing written") << false;
        QTest::newRow("with port: written and echoed") << true;
    }
    void send_echoesAndWritesOnlyWithPort()
    {
        QFETCH(bool, open);
        Rig rig;
        if (open)
            QVERIFY(rig.choose(QStringLiteral("zmA")));
        rig.manager->Send("at*c\r\n", 6);
        QCOMPARE(rig.sink.messages.size(), 1);
        QCOMPARE(rig.sink.messages[0].text, QByteArray("at*c\r\n"));
        QCOMPARE(rig.sink.messages[0].length, 6u);
        QCOMPARE(rig.sink.messages[0].kind, kMessageSent);
        // With a port the read may take up to 5 s, but it ends as soon as the six bytes are there.
        // Without one the test has to wait for silence, so that wait is kept to 300 ms.
        QCOMPARE(rig.a.read(6, open ? 5000 : 300), open ? QByteArray("at*c\r\n") : QByteArray());
    }

    void send_withoutSink_stillWrites()
    {
        Rig rig;
        // A null sink takes the echo away and nothing else: the bytes still have to reach the
        // port.
        rig.manager->SetTerminalSink(nullptr);
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        rig.manager->Send("ati0\r\n", 6);
        QCOMPARE(rig.a.read(6), QByteArray("ati0\r\n"));
    }

    void receivedBlock_reachesTerminalThenReplyHandler()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        QVERIFY(rig.a.write("\r\nOK\r\n"));
        QTRY_COMPARE(rig.replies, QList<QByteArray>({"\r\nOK\r\n"}));
        // Checked without waiting: once the reply handler has the block, the terminal must already
        // have its message.
        QCOMPARE(rig.sink.messages.size(), 1);
        QCOMPARE(rig.sink.messages[0].kind, kMessageReceived);
        QCOMPARE(rig.sink.messages[0].text, QByteArray("\r\nOK\r\n"));
    }

    // Both the transmit thread (at the next tick) and the device watch (at
    // once) notice; either way the port is closed once, without spinning.
    void otherSideClosed_portClosedSoon_toldFalseOnce()
    {
        Rig rig;
        // With the timer out of play, a pending transmit error stays pending until the test ticks,
        // so both ways of noticing the loss can be examined without a race against the 333 ms
        // step.
        rig.manager->SetTxErrorTicksByHand(true); // ticks are driven by hand
        // zmA's provider holds its lock file, so that the link is not listed
        // again when another program gets the same pty number.
        const int provider = ::open(QFile::encodeName(rig.linkPath("zmA.lock")).constData(),
                                    O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(provider >= 0 && ::flock(provider, LOCK_EX) == 0);
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        rig.changes.clear();

        QElapsedTimer t;
        t.start();
        // A terminal whose other side is gone reports itself ready at once, again and again. A
        // loop that simply retried would use a whole processor, so the CPU time of the next second
        // is measured.
        const double before = processCpuSeconds();
        rig.a.closeMaster();
        ::close(provider);
        QTRY_VERIFY_WITH_TIMEOUT(rig.manager->TxErrorPending() || !rig.device.Active(), 5000);
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed()) + " ms"));
        QTest::qWait(1000);
        const double used = processCpuSeconds() - before;
        QVERIFY2(used < 0.3, qPrintable(QString::number(used) + " s of CPU in 1 s"));

        // If the error is still pending, this tick closes the port. If the device watch was
        // faster, the tick finds nothing to do; the checks below hold in both cases.
        rig.manager->TxErrorTimerTick();
        QVERIFY(!rig.device.Active());
        QVERIFY(!rig.manager->TxErrorPending());
        QCOMPARE(rig.changes, QList<Change>({{false, "zmA"}}));
        // No SetOnPortLost() handler is installed here, so the loss ends the choice at once. With
        // a handler the manager keeps the name and waits for the port.
        QCOMPARE(rig.manager->PortName(), std::nullopt);
        QCOMPARE(rig.status.text(), QStringLiteral("Не выбран"));
        QCOMPARE(rig.items(), QStringList({"Отключен", "zmB"})); // the link now leads nowhere
        // A tick with no error pending must tell nothing, so the count stays at 1.
        rig.manager->TxErrorTimerTick();
        QCOMPARE(rig.changes.size(), 1);
    }

    // The check wakes nothing while the port is healthy; an error arms it,
    // and it closes the port at the next 333 ms step on its own.
    void transmitErrorCheck_armedOnlyByAnError()
    {
        Rig rig;
        // The timer is found by its object name. If that name changes in the manager, the search
        // yields null and this test has to change with it.
        auto *timer = rig.manager->findChild<QTimer *>(QStringLiteral("TxErrorTimer"));
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        rig.changes.clear();
        QTest::qWait(400);
        QVERIFY(!timer->isActive());
        rig.a.closeMaster();
        QTRY_VERIFY_WITH_TIMEOUT(rig.manager->TxErrorPending() || !rig.device.Active(), 5000);
        // The device watch may have closed the port first, in which case there is no pending error
        // and no armed timer to look at.
        if (rig.manager->TxErrorPending()) {
            QVERIFY(timer->isActive());
            QVERIFY(timer->remainingTime() <= 333);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!rig.device.Active() && !rig.manager->TxErrorPending(), 5000);
        QTRY_VERIFY(!timer->isActive());
        // value(0) gives a default pair when the list is empty, so a missing notice shows up as a
        // failed comparison and not as an access out of range.
        QCOMPARE(rig.changes.value(0), Change(false, "zmA"));
    }

    void tickInsideReplyHandler_waitsUntilTheHandlerReturned()
    {
        Rig rig;
        rig.manager->SetTxErrorTicksByHand(true);
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        rig.changes.clear();
        bool openAfterTick = false;
        // Starts at -1 so that a reply hook that never got this far cannot be mistaken for one
        // that saw no notices. A failed check inside the lambda only leaves the lambda, and these
        // two values then make the test itself fail.
        qsizetype toldDuringReply = -1;
        // As a modal box inside the reply handler would: the event loop runs
        // on while the receive thread waits for the handler to return. The
        // device watch sees the pty go meanwhile, and must wait as well.
        rig.duringReply = [&] {
            rig.a.closeMaster();
            QTRY_VERIFY(rig.manager->TxErrorPending());
            rig.manager->TxErrorTimerTick();
            // Gives the event loop time to deliver whatever would close the port too early,
            // including the device watch's own finding.
            QTest::qWait(200);
            openAfterTick = rig.device.Active();
            toldDuringReply = rig.changes.size();
        };
        QVERIFY(rig.a.write("ERROR\r\n"));
        QTRY_COMPARE(rig.replies.size(), 1);
        QVERIFY(openAfterTick);
        QCOMPARE(toldDuringReply, 0);
        // The earlier tick was held back, not carried out, so a second one after the handler's
        // return does the closing.
        rig.manager->TxErrorTimerTick();
        QTRY_VERIFY(!rig.device.Active());
        QVERIFY(!rig.device.Active());
        QCOMPARE(rig.changes, QList<Change>({{false, "zmA"}}));
    }

    void transmitErrorPending_choosingAnotherPort_keepsTheNewPortOpen()
    {
        Rig rig;
        // Ticks by hand keep the error of zmA pending until zmB has been chosen, which is the
        // overlap this test is about.
        rig.manager->SetTxErrorTicksByHand(true);
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        rig.a.closeMaster();
        QTRY_VERIFY_WITH_TIMEOUT(rig.manager->TxErrorPending(), 5000);
        QVERIFY(rig.choose(QStringLiteral("zmB")));
        rig.changes.clear();
        // The choice must drop the old port's error. If it stayed, the next tick would close zmB
        // for a fault that belonged to zmA.
        QVERIFY(!rig.manager->TxErrorPending());
        rig.manager->TxErrorTimerTick();
        QVERIFY(rig.device.Active());
        QCOMPARE(rig.manager->PortName(), QByteArray("zmB"));
        QVERIFY(rig.changes.isEmpty());
        QVERIFY(rig.prompter.boxes.isEmpty());
        // A reply from the new pty shows that receiving works too, not just that the device calls
        // itself open.
        QVERIFY(rig.b.write("\r\nOK\r\n"));
        QTRY_COMPARE(rig.replies, QList<QByteArray>({"\r\nOK\r\n"}));
    }

    void deniedOpening_detailsTellToJoinDialout()
    {
        // The mode bits do not stop root, so the denial that this test needs could not be
        // produced.
        if (::geteuid() == 0)
            QSKIP("root opens any device regardless of its mode");
        Rig rig;
        QVERIFY(::chmod(rig.b.slavePath().constData(), 0) == 0);
        // True although the opening fails: the result says that the name was known and the choice
        // was carried out. The failure itself is told by the box.
        QVERIFY(rig.manager->ChoosePort("zmB"));
        QCOMPARE(rig.prompter.boxes.size(), 1);
        // The system's text comes first and the advice follows it, so the details are compared by
        // their beginning and by one word.
        QVERIFY(rig.prompter.boxes[0].details.startsWith(qt_error_string(EACCES)));
        QVERIFY(rig.prompter.boxes[0].details.contains(QStringLiteral("dialout")));
    }

    void enumerationFindsChosenPortGone_closesAndTellsFalse()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        rig.changes.clear();
        // Only the link goes; the pty behind it stays alive. The loss can therefore be learnt from
        // the list of ports alone, not from a hang-up.
        QVERIFY(QFile::remove(rig.linkPath("zmA")));
        Q_EMIT rig.menu.aboutToShow();
        // Nothing is waited for after aboutToShow(): refreshing the menu must close the port and
        // tell of it before the signal returns.
        QCOMPARE(rig.changes, QList<Change>({{false, "zmA"}}));
        QCOMPARE(rig.manager->PortName(), std::nullopt);
        QVERIFY(!rig.device.Active());
        QCOMPARE(rig.status.text(), QStringLiteral("Не выбран"));
        QVERIFY(!rig.terminal.isEnabled());
        QCOMPARE(rig.items(), QStringList({"Отключен", "zmB"}));
        QVERIFY(rig.item(QStringLiteral("Отключен"))->isChecked());
    }

    void transmitterEmptyWhileClosing_requestsQuit()
    {
        Rig rig;
        bool closing = false;
        int quits = 0;
        // Both callbacks capture by reference, so the manager sees closing change later without
        // being told again.
        rig.manager->SetIsClosing([&] { return closing; });
        rig.manager->SetRequestQuit([&] { ++quits; });
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        QTest::qWait(200); // the report right after opening comes while not closing
        QCOMPARE(quits, 0);
        // From here on an emptied transmitter asks to quit. The short command below provides the
        // one emptying that is expected, so quits must reach 1.
        closing = true;
        rig.manager->Send("ATO\r\n", 5);
        QCOMPARE(rig.a.read(5), QByteArray("ATO\r\n"));
        QTRY_COMPARE(quits, 1);
    }

    // Steps: a menu item to choose; "held zmB" chooses zmB while another
    // program holds it; "19200" changes the line settings of the open port.
    void openingNotice_onlyAfterAChosenPortOpened_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("openings");
        // A choice tells two changes before its opening notice. The first port therefore says
        // "after 2 changes", and a second one, counted from the same start, says "after 4
        // changes".
        const QString a = QStringLiteral("zmA after 2 changes, open");
        QTest::newRow("port chosen") << QStringList{"zmA"} << QStringList{a};
        QTest::newRow("another port chosen")
            << QStringList{"zmA", "zmB"} << QStringList{a, QStringLiteral("zmB after 4 changes, open")};
        QTest::newRow("Отключен chosen") << QStringList{"zmA", "Отключен"} << QStringList{a};
        QTest::newRow("checked item clicked again") << QStringList{"zmA", "zmA"} << QStringList{a};
        QTest::newRow("opening fails") << QStringList{"held zmB"} << QStringList{};
        // The port is opened twice in this row, as the check on rig.opens confirms, but only the
        // opening that followed a choice is told.
        QTest::newRow("line settings changed") << QStringList{"zmA", "19200"} << QStringList{a};
    }
    void openingNotice_onlyAfterAChosenPortOpened()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, openings);
        Rig rig;
        for (const QString &step : steps) {
            if (step == QStringLiteral("held zmB")) {
                Q_EMIT rig.menu.aboutToShow();
                int err = 0;
                // The holder lives to the end of this step, so zmB stays taken for the whole
                // attempt and is given back afterwards.
                auto holder = zm::posix::SerialPort::open(rig.b.slavePath(), {}, 200, 200, &err);
                QVERIFY(holder);
                rig.item(QStringLiteral("zmB"))->trigger();
                QCOMPARE(rig.prompter.boxes.size(), 1);
            } else if (step == QStringLiteral("19200")) {
                QVERIFY(rig.manager->SetLineParams(19200, csbOne, cpNone));
                QCOMPARE(rig.opens, 2);
            } else {
                QVERIFY(rig.choose(step));
            }
        }
        QCOMPARE(rig.openings, openings);
    }

    void choosePortByName_actsAsTheMenuClick()
    {
        Rig rig;
        // An unknown name is refused by the result alone: no box is needed and no change is told.
        QVERIFY(!rig.manager->ChoosePort("zmNope"));
        QVERIFY(rig.changes.isEmpty());
        QVERIFY(rig.manager->ChoosePort("zmB"));
        QVERIFY(rig.device.Active());
        QCOMPARE(rig.manager->PortName(), QByteArray("zmB"));
        QVERIFY(rig.item(QStringLiteral("zmB"))->isChecked());
        QCOMPARE(rig.changes, QList<Change>({{true, "zmB"}, {true, "zmB"}}));
        QCOMPARE(rig.openings, QStringList{QStringLiteral("zmB after 2 changes, open")});
    }

    void terminalMenu_showsTerminal()
    {
        Rig rig;
        // The terminal item is disabled until a port is chosen, and triggering a disabled action
        // does nothing.
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        rig.terminal.trigger();
        QCOMPARE(rig.sink.shown, 1);
    }

    void devicesComingAndGoing_updateTheMenuWithoutOpeningIt_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("a link is added") << "add" << QStringList{"Отключен", "zmA", "zmB", "zmC"};
        QTest::newRow("a link is removed") << "remove" << QStringList{"Отключен", "zmA"};
        QTest::newRow("the pty behind a link goes") << "hangup" << QStringList{"Отключен", "zmA"};
        QTest::newRow("the provider holding the lock file ends")
            << "provider" << QStringList{"Отключен", "zmA"};
    }
    void devicesComingAndGoing_updateTheMenuWithoutOpeningIt()
    {
        QFETCH(QString, event);
        QFETCH(QStringList, items);
        Rig rig;
        PtyPair c;
        int lock = -1;
        // In this row the lock file is created after the rig. It lies in the same folder as the
        // links, so the wait below also shows that it is not listed as a port.
        if (event == QLatin1String("provider")) {
            lock = ::open(QFile::encodeName(rig.linkPath("zmB.lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            QVERIFY(lock >= 0 && ::flock(lock, LOCK_EX) == 0);
        }
        QTRY_COMPARE(rig.items(), QStringList({"Отключен", "zmA", "zmB"}));
        // Counting starts once the setup is over. From here on the list has to follow the devices
        // without opening any of the three ptys, because opening a real serial port can move its
        // modem lines.
        zm::test::OpenWatch opens({rig.a.slavePath(), rig.b.slavePath(), c.slavePath()});
        QVERIFY(opens.valid());

        if (event == QLatin1String("add"))
            QVERIFY(QFile::link(QString::fromLatin1(c.slavePath()), rig.linkPath("zmC")));
        else if (event == QLatin1String("remove"))
            QVERIFY(QFile::remove(rig.linkPath("zmB")));
        else if (event == QLatin1String("hangup"))
            rig.b.closeMaster();
        else
            ::close(lock); // as a provider killed with SIGKILL: link and lock file stay
        // The menu is never opened: the list follows by itself.
        if (event == QLatin1String("hangup")) {
            // Waits by hand because a mismatch is not yet a failure here: if the slave's path
            // exists again after its master was closed, somebody else owns that number and the
            // case cannot be judged.
            QDeadlineTimer deadline(5000);
            while (rig.items() != items && !deadline.hasExpired())
                QTest::qWait(20);
            // Programs running beside this test open terminals too: one that
            // was given the freed number at once makes the link lead to its
            // terminal, which is then a port like any other.
            if (rig.items() != items && QFileInfo::exists(QString::fromLatin1(rig.b.slavePath())))
                QSKIP("another program was given the pty's number at once");
        }
        QTRY_COMPARE_WITH_TIMEOUT(rig.items(), items, 5000);
        QCOMPARE(opens.opens(), 0);
        QVERIFY(rig.changes.isEmpty());
    }

    void lostPort_isWaitedForAndReopenedWithItsSettings_data()
    {
        QTest::addColumn<bool>("hangUp");
        QTest::newRow("its link is removed") << false;
        QTest::newRow("its other side closes") << true;
    }
    void lostPort_isWaitedForAndReopenedWithItsSettings()
    {
        QFETCH(bool, hangUp);
        Rig rig;
        QList<QByteArray> lost;
        // Having this handler is what makes the manager wait for a lost port. The handler reads
        // the name itself, so the name must still be set when the loss is told.
        rig.manager->SetOnPortLost([&] { lost << rig.manager->PortName().value(); });
        // zmA is served the way zmsim serves it: with its lock file held, so
        // that a foreign pty that gets its number is never taken for it.
        const QByteArray lockFile = QFile::encodeName(rig.linkPath("zmA.lock"));
        int provider = ::open(lockFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(provider >= 0 && ::flock(provider, LOCK_EX) == 0);
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        // These settings differ from the 9600-8N1 of a fresh choice, so a port that came back with
        // the defaults would be noticed.
        QVERIFY(rig.manager->SetLineParams(19200, csbTwo, cpEven));
        QCOMPARE(rig.status.text(), QStringLiteral("zmA 19200-8E2"));
        rig.changes.clear();

        if (hangUp) {
            rig.a.closeMaster();
            ::close(provider);
        } else {
            QVERIFY(QFile::remove(rig.linkPath("zmA")));
        }
        QTRY_VERIFY_WITH_TIMEOUT(rig.manager->WaitingForPort(), 5000);
        QCOMPARE(lost, QList<QByteArray>({"zmA"}));
        // A loss that is waited out goes to the lost handler alone. Listeners for changes of port
        // hear nothing until the port is back.
        QVERIFY(rig.changes.isEmpty());
        QVERIFY(!rig.device.Active());
        QCOMPARE(rig.manager->PortName(), QByteArray("zmA"));
        QCOMPARE(rig.status.text(), QStringLiteral("zmA: ожидание"));
        QVERIFY(rig.terminal.isEnabled());
        QAction *waiting = rig.item(QStringLiteral("zmA"));
        QVERIFY(waiting);
        QCOMPARE(waiting->text(), QStringLiteral("zmA (ожидание)"));
        // Checked because it is still the chosen port, disabled because there is nothing to open
        // at the moment.
        QVERIFY(waiting->isChecked() && !waiting->isEnabled());
        QVERIFY(!rig.item(QStringLiteral("Отключен"))->isChecked());

        PtyPair back;
        if (hangUp) {
            // The lock is taken before the link is remade, so the manager never meets the new link
            // without a living provider behind it.
            provider = ::open(lockFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            QVERIFY(provider >= 0 && ::flock(provider, LOCK_EX) == 0);
        }
        QVERIFY(rig.relink("zmA", back));
        QTRY_VERIFY_WITH_TIMEOUT(rig.device.Active(), 5000);
        QVERIFY(!rig.manager->WaitingForPort());
        // Coming back is told once, unlike a choice from the menu, which is told twice.
        QCOMPARE(rig.changes, QList<Change>({{true, "zmA"}}));
        QCOMPARE(rig.status.text(), QStringLiteral("zmA 19200-8E2"));
        // The panel could show remembered text, so the speed is read from the new pty itself.
        QCOMPARE(inputSpeed(back), 19200);
        QCOMPARE(rig.items(), QStringList({"Отключен", "zmA", "zmB"}));
        QVERIFY(rig.item(QStringLiteral("zmA"))->isChecked());
        rig.manager->Send("at*c\r\n", 6);
        QCOMPARE(back.read(6), QByteArray("at*c\r\n"));
        QCOMPARE(lost.size(), 1);
        ::close(provider);
    }

    // No watch to be had: the manager rescans, says so once in the log and on
    // the port's panel, and a lost port still comes back.
    void noWatch_lostPortStillReconnects_andTheRescanIsSaid()
    {
        // The expectation has to stand before the rig is built, since the manager may warn as soon
        // as it is made. Qt also fails the test if the announced message never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^no watch on the devices \\(inotify_init1: .*\\): "
                                               "ports are rescanned every 2 s$")));
        Rig rig(true, false);
        // The handler does nothing, but its presence switches on the waiting for a lost port.
        rig.manager->SetOnPortLost([] {});
        const QString note =
            QStringLiteral("Порты проверяются каждые 2 с: система не дала следить за устройствами.");
        QTRY_COMPARE(rig.status.toolTip(), note);
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        QCOMPARE(rig.status.toolTip(), note);
        QVERIFY(QFile::remove(rig.linkPath("zmA")));
        // A rescan notices the loss only at its next turn, so the limit spans three intervals to
        // leave room on a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(rig.manager->WaitingForPort(), 3 * TPortWatcher::kRescanMs);
        // While waiting, the panel has a text of its own in the tooltip; the note on rescanning
        // follows it on a new line and must not be pushed out.
        QVERIFY(rig.status.toolTip().endsWith(QLatin1Char('\n') + note));
        PtyPair back;
        QVERIFY(rig.relink("zmA", back));
        QTRY_VERIFY_WITH_TIMEOUT(rig.device.Active(), 3 * TPortWatcher::kRescanMs);
        rig.manager->Send("at*c\r\n", 6);
        QCOMPARE(back.read(6), QByteArray("at*c\r\n"));
    }

    // A link without NAME.lock leads to a pty number; once its pty is gone,
    // that number may be handed to another program's terminal. The same link
    // is then never followed there; only a link made anew is taken.
    void locklessLink_numberTakenByAnother_isNotReopened()
    {
        Rig rig;
        rig.manager->SetOnPortLost([] {});
        // The link leads to a name in a folder of ptys, as a link into /dev/pts
        // does; the name is what the kernel hands out again.
        const QString number = rig.root.filePath(QStringLiteral("pts/3"));
        QVERIFY(QDir().mkpath(QFileInfo(number).path()));
        QVERIFY(QFile::link(QString::fromLatin1(rig.a.slavePath()), number));
        QVERIFY(QFile::remove(rig.linkPath("zmA")));
        QVERIFY(QFile::link(number, rig.linkPath("zmA")));
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        QVERIFY(rig.device.Active());
        rig.changes.clear();

        // The pty itself stays open. Only the name goes, so ports/zmA now dangles and the port
        // counts as lost.
        QVERIFY(QFile::remove(number));
        QTRY_VERIFY_WITH_TIMEOUT(rig.manager->WaitingForPort(), 5000);
        // Another program's terminal gets the number.
        PtyPair foreign;
        // Set before the number leads to the foreign terminal, so even a single brief opening of
        // it would be counted.
        zm::test::OpenWatch opens({foreign.slavePath()});
        QVERIFY(opens.valid());
        QVERIFY(QFile::link(QString::fromLatin1(foreign.slavePath()), number));
        // Asks the manager's own list because the menu shows an item for zmA during the wait
        // anyway and would prove nothing.
        const auto listed = [&] {
            const auto &ports = rig.manager->Ports();
            return std::any_of(ports.begin(), ports.end(),
                               [](const zm::SerialDeviceStruct &p) { return p.Name == "zmA"; });
        };
        // Listed again, so the manager has looked, and still waits.
        QTRY_VERIFY_WITH_TIMEOUT(listed(), 5000);
        QVERIFY(rig.manager->WaitingForPort());
        QVERIFY(!rig.device.Active());
        QCOMPARE(opens.opens(), 0);
        QVERIFY(rig.changes.isEmpty());

        // The provider makes its link anew: that is the port again.
        PtyPair back;
        QVERIFY(rig.relink("zmA", back));
        QTRY_VERIFY_WITH_TIMEOUT(rig.device.Active(), 5000);
        QCOMPARE(rig.changes, QList<Change>({{true, "zmA"}}));
        rig.manager->Send("at*c\r\n", 6);
        QCOMPARE(back.read(6), QByteArray("at*c\r\n"));
        QCOMPARE(opens.opens(), 0);
    }

    void choosingOtkluchenWhileWaiting_endsTheWait()
    {
        Rig rig;
        rig.manager->SetOnPortLost([] {});
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        rig.changes.clear();
        QVERIFY(QFile::remove(rig.linkPath("zmA")));
        QTRY_VERIFY_WITH_TIMEOUT(rig.manager->WaitingForPort(), 5000);
        QVERIFY(rig.choose(QStringLiteral("Отключен")));
        QVERIFY(!rig.manager->WaitingForPort());
        QCOMPARE(rig.manager->PortName(), std::nullopt);
        // Giving up the wait looks like any other choice of no port: one notice, true, with an
        // empty name.
        QCOMPARE(rig.changes, QList<Change>({{true, std::nullopt}}));
        QCOMPARE(rig.status.text(), QStringLiteral("Не выбран"));

        QVERIFY(rig.relink("zmA", rig.a));
        QTRY_COMPARE(rig.items(), QStringList({"Отключен", "zmA", "zmB"}));
        // The port is listed again by now. The pause gives an unwanted reopening time to happen
        // before the checks.
        QTest::qWait(300);
        QVERIFY(!rig.device.Active());
        QCOMPARE(rig.changes.size(), 1);
    }

    void adapterBackUnderAnotherName_isFoundByItsByIdName()
    {
        Rig rig(false);
        QList<QByteArray> lost;
        rig.manager->SetOnPortLost([&] { lost << rig.manager->PortName().value(); });
        const QString ttys = rig.root.filePath(QStringLiteral("sys")); // the rig's /sys/class/tty
        const QString dev = rig.root.filePath(QStringLiteral("dev"));
        // An adapter: its device in sysfs, its node and its by-id name.
        auto plug = [&](const char *name, const PtyPair &pty, const char *byId) {
            const QString device =
                rig.root.filePath(QStringLiteral("devices/usb1/1-2/")) + QLatin1String(name);
            // The node in dev is linked last, so its sysfs entry and by-id name are complete when
            // it appears. The by-id link is relative: "../../ttyUSB0" seen from dev/serial/by-id
            // is dev/ttyUSB0.
            return QDir().mkpath(device) && QDir().mkpath(ttys + QLatin1Char('/') + QLatin1String(name)) &&
                   QFile::link(device,
                               ttys + QLatin1Char('/') + QLatin1String(name) + QStringLiteral("/device")) &&
                   QDir().mkpath(dev + QStringLiteral("/serial/by-id")) &&
                   QFile::link(QStringLiteral("../../") + QLatin1String(name),
                               dev + QStringLiteral("/serial/by-id/") + QLatin1String(byId)) &&
                   QFile::link(QString::fromLatin1(pty.slavePath()),
                               dev + QLatin1Char('/') + QLatin1String(name));
        };
        auto unplug = [&](const char *name, const char *byId) {
            // Removes the class entry with its device link but leaves the folder under devices. As
            // mkpath() accepts a folder that exists, the same name can be plugged in again.
            QDir(ttys + QLatin1Char('/') + QLatin1String(name)).removeRecursively();
            QFile::remove(dev + QStringLiteral("/serial/by-id/") + QLatin1String(byId));
            return QFile::remove(dev + QLatin1Char('/') + QLatin1String(name));
        };
        const char *ours = "usb-FTDI_FT232R_USB_UART_A10KZP1D-if00-port0";
        const char *another = "usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0";
        QVERIFY(plug("ttyUSB0", rig.a, ours));
        QVERIFY(rig.manager->ChoosePort("ttyUSB0"));
        QVERIFY(rig.device.Active());
        rig.changes.clear();

        QVERIFY(unplug("ttyUSB0", ours));
        QTRY_VERIFY_WITH_TIMEOUT(rig.manager->WaitingForPort(), 5000);
        QCOMPARE(lost, QList<QByteArray>({"ttyUSB0"}));
        // Another adapter takes the first free name: not ours, not opened.
        QVERIFY(plug("ttyUSB0", rig.b, another));
        QTRY_COMPARE(rig.items(), QStringList({"Отключен", "ttyUSB0"}));
        QTest::qWait(300);
        QVERIFY(!rig.device.Active());
        // Ours comes back as the next one.
        PtyPair back;
        QVERIFY(plug("ttyUSB1", back, ours));
        QTRY_VERIFY_WITH_TIMEOUT(rig.device.Active(), 5000);
        // The choice follows the adapter, so PortName(), the notice and the panel all take the new
        // name.
        QCOMPARE(rig.manager->PortName(), QByteArray("ttyUSB1"));
        QCOMPARE(rig.changes, QList<Change>({{true, "ttyUSB1"}}));
        QCOMPARE(rig.status.text(), QStringLiteral("ttyUSB1 9600-8N1"));
        rig.manager->Send("ati0\r\n", 6);
        QCOMPARE(back.read(6), QByteArray("ati0\r\n"));
    }

    void namedNonTerminal_isRefusedWithItsReasonAndNeverOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("virtual link to a regular file") << "link";
        QTest::newRow("path of a regular file") << "path";
        QTest::newRow("path of a FIFO") << "fifo";
    }
    void namedNonTerminal_isRefusedWithItsReasonAndNeverOpened()
    {
        QFETCH(QString, kind);
        Rig rig;
        const QByteArray content = "keep me\n";
        const QString target = rig.root.filePath(QStringLiteral("target"));
        int reader = -1;
        if (kind == QLatin1String("fifo")) {
            QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0600) == 0);
            // Opening a FIFO for reading with O_NONBLOCK succeeds without a writer. The reader is
            // kept open so that anything written to the FIFO would still be there to be found at
            // the end.
            reader = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        } else {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
        }
        QByteArray name = QFile::encodeName(target);
        if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(target, rig.linkPath("zmFile")));
            name = "zmFile";
        }
        QTRY_COMPARE(rig.items(), QStringList({"Отключен", "zmA", "zmB"})); // never listed
        // The test's own writing is done by now, so every opening counted from here on would be
        // the manager's.
        zm::test::OpenWatch opens({QFile::encodeName(target)});
        QVERIFY(opens.valid());

        // A target that exists but is no terminal is accepted as a choice and then refused with a
        // box. A path where nothing exists, tried at the end, returns false at once.
        QVERIFY(rig.manager->ChoosePort(name));
        QCOMPARE(rig.prompter.boxes.size(), 1);
        QCOMPARE(rig.prompter.boxes[0].text,
                 QStringLiteral("Невозможно открыть порт ") + QString::fromLocal8Bit(name));
        QVERIFY2(rig.prompter.boxes[0].details.startsWith(target + QStringLiteral(" — не терминал (")),
                 qPrintable(rig.prompter.boxes[0].details));
        QCOMPARE(rig.changes, QList<Change>({{true, name}, {false, name}, {true, std::nullopt}}));
        QVERIFY(!rig.device.Active());
        // This has to come before the contents are checked, since reading the file back opens it
        // as well.
        QCOMPARE(opens.opens(), 0);
        if (reader >= 0) {
            char byte = 0;
            // Zero means end of file: nothing was written and no writer has the FIFO open. A
            // writer still holding it would give -1 instead.
            QCOMPARE(::read(reader, &byte, 1), ssize_t(0));
            ::close(reader);
        } else {
            QFile f(target);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        }
        QVERIFY(!rig.manager->ChoosePort(QFile::encodeName(rig.root.filePath(QStringLiteral("nothing")))));
    }

    void terminalNamedByItsPath_opensAndStaysChosen()
    {
        Rig rig(false);
        PtyPair pty;
        QVERIFY(rig.manager->ChoosePort(pty.slavePath()));
        QVERIFY(rig.device.Active());
        // The path lies under none of the rig's roots, so a refresh does not find it by searching.
        // It must not be taken for a port that has gone.
        Q_EMIT rig.menu.aboutToShow();
        QVERIFY(rig.device.Active());
        QCOMPARE(rig.items(), QStringList({"Отключен", QString::fromLatin1(pty.slavePath())}));
        QVERIFY(rig.item(QString::fromLatin1(pty.slavePath()))->isChecked());
        rig.manager->Send("ati0\r\n", 6);
        QCOMPARE(pty.read(6), QByteArray("ati0\r\n"));
    }

    void listPorts_needsNoManager()
    {
        Rig rig(true);
        // The function is static and works from the roots that the rig has set, so the rig serves
        // here only for its folder and links.
        const auto ports = TSerialDevice::ListPorts();
        QCOMPARE(ports.size(), size_t(2));
        QCOMPARE(ports[0].Name, QByteArray("zmA"));
        // The name is that of the link, while the path is the slave that the link leads to.
        QCOMPARE(ports[0].DevicePath, rig.a.slavePath());
        QVERIFY(ports[0].Available);
    }
};

// The rig holds real widgets, a menu and a label, so this program needs a full QApplication and
// not the guiless main.
QTEST_MAIN(TestSerialDevice)
#include "tst_serialdevice.moc"
