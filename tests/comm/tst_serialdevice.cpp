// SPDX-License-Identifier: GPL-3.0-or-later
// The port manager with real widgets, a recording prompter, a fake terminal
// and two virtual ports that lead to pseudo-terminals.
#include "PtyPair.h"

#include "comm/SerialDevice.h"
#include "comm/posix/SerialPort.h"
#include "core/Prompter.h"
#include "core/TerminalMessage.h"
#include "support/RecordingPrompter.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FakeSink : public ITerminalSink {
public:
    QList<TerminalMessage> messages;
    int shown = 0, hidden = 0;

    void AddMessage(std::unique_ptr<TerminalMessage> message) override { messages << *message; }
    void showTerminal() override { ++shown; }
    void hideTerminal() override { ++hidden; }
};

using Change = QPair<bool, QByteArray>; // what was told, and PortName() at that moment

// One main window's worth of serial plumbing around the manager.
struct Rig {
    QTemporaryDir root;
    PtyPair a, b;
    QMenu menu{QStringLiteral(" Порт ")};
    QAction terminal{QStringLiteral(" Терминал ")};
    QLabel status{QStringLiteral("Не выбран")};
    TCommDevice device;
    zm::test::RecordingPrompter prompter;
    FakeSink sink;
    QList<Change> changes;
    QList<QByteArray> replies;
    std::function<void()> duringReply;
    int opens = 0;
    std::unique_ptr<TSerialDevice> manager;

    explicit Rig(bool withPorts = true)
    {
        const QString ports = root.filePath(QStringLiteral("ports"));
        QDir().mkpath(ports);
        if (withPorts) {
            QFile::link(QString::fromLatin1(a.slavePath()), ports + QStringLiteral("/zmA"));
            QFile::link(QString::fromLatin1(b.slavePath()), ports + QStringLiteral("/zmB"));
        }
        zm::setDeviceMapRoots({root.filePath(QStringLiteral("sys")), root.filePath(QStringLiteral("dev")), ports});
        device.SetOnOpen([this](QObject *) { ++opens; });
        manager = std::make_unique<TSerialDevice>(
            &device, &menu, &terminal, [this](char *data, unsigned *length) {
                replies << QByteArray(data, *length);
                if (duringReply)
                    duringReply();
            },
            &status);
        manager->SetPrompter(&prompter);
        manager->SetTerminalSink(&sink);
        manager->SetOnPortChange([this](bool chosen) { changes << Change(chosen, manager->PortName()); });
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
        for (QAction *a : menu.actions())
            if (a->text() == text || a->text().startsWith(text + QStringLiteral(" (")))
                return a;
        return nullptr;
    }
    bool choose(const QString &text)
    {
        Q_EMIT menu.aboutToShow();
        QAction *a = item(text);
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    QString linkPath(const char *name) const { return root.filePath(QStringLiteral("ports/") + QLatin1String(name)); }
};

} // namespace

class TestSerialDevice : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
        QCOMPARE(rig.manager->PortName(), QByteArray("NULL"));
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
        QCOMPARE(rig.opens, 1);
        QVERIFY(rig.device.Active());
    }

    void choosingAnotherPort_closesOldOpensNew()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        rig.changes.clear();
        QVERIFY(rig.choose(QStringLiteral("zmB")));
        QCOMPARE(rig.changes, QList<Change>({{true, "zmB"}, {true, "zmB"}}));
        QCOMPARE(rig.status.text(), QStringLiteral("zmB 9600-8N1"));
        rig.manager->Send("ati\r\n", 5);
        QCOMPARE(rig.b.read(5), QByteArray("ati\r\n"));
    }

    void choosingOtkluchen_closesPortAndTellsTrueOnce()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        rig.changes.clear();
        rig.sink.hidden = 0;
        QVERIFY(rig.choose(QStringLiteral("Отключен")));
        QCOMPARE(rig.changes, QList<Change>({{true, "NULL"}}));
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
        rig.item(QStringLiteral("zmB"))->trigger();

        QCOMPARE(rig.changes, QList<Change>({{true, "zmB"}, {false, "zmB"}, {true, "NULL"}}));
        QCOMPARE(rig.prompter.boxes.size(), 1);
        QCOMPARE(rig.prompter.boxes[0].text, QStringLiteral("Невозможно открыть порт zmB"));
        QCOMPARE(rig.prompter.boxes[0].caption, QStringLiteral("Ошибка!"));
        QCOMPARE(rig.prompter.boxes[0].type, 0x4000);
        QCOMPARE(rig.prompter.boxes[0].details, qt_error_string(EBUSY));
        QCOMPARE(rig.manager->PortName(), QByteArray("NULL"));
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
        QCOMPARE(rig.a.read(6, open ? 5000 : 300), open ? QByteArray("at*c\r\n") : QByteArray());
    }

    void send_withoutSink_stillWrites()
    {
        Rig rig;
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
        QCOMPARE(rig.sink.messages.size(), 1);
        QCOMPARE(rig.sink.messages[0].kind, kMessageReceived);
        QCOMPARE(rig.sink.messages[0].text, QByteArray("\r\nOK\r\n"));
    }

    void otherSideClosed_portClosedAtNextTick_toldFalseOnce()
    {
        Rig rig;
        rig.manager->findChild<QTimer *>(QStringLiteral("TxErrorTimer"))->stop(); // ticks are driven by hand
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        rig.changes.clear();

        QElapsedTimer t;
        t.start();
        rig.a.closeMaster();
        QTRY_VERIFY_WITH_TIMEOUT(rig.manager->TxErrorPending(), 5000);
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed()) + " ms"));
        QVERIFY(rig.device.Active());

        const double before = processCpuSeconds();
        QTest::qWait(1000);
        const double used = processCpuSeconds() - before;
        QVERIFY2(used < 0.3, qPrintable(QString::number(used) + " s of CPU in 1 s"));

        rig.manager->TxErrorTimerTick();
        QVERIFY(!rig.device.Active());
        QVERIFY(!rig.manager->TxErrorPending());
        QCOMPARE(rig.changes, QList<Change>({{false, "zmA"}}));
        QCOMPARE(rig.manager->PortName(), QByteArray("NULL"));
        QCOMPARE(rig.status.text(), QStringLiteral("Не выбран"));
        QCOMPARE(rig.items(), QStringList({"Отключен", "zmB"})); // the link now leads nowhere
        rig.manager->TxErrorTimerTick();
        QCOMPARE(rig.changes.size(), 1);
    }

    void tickInsideReplyHandler_waitsUntilTheHandlerReturned()
    {
        Rig rig;
        rig.manager->findChild<QTimer *>(QStringLiteral("TxErrorTimer"))->stop();
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        rig.changes.clear();
        bool openAfterTick = false;
        // As a modal box inside the reply handler would: the event loop runs
        // on while the receive thread waits for the handler to return.
        rig.duringReply = [&] {
            rig.a.closeMaster();
            QTRY_VERIFY(rig.manager->TxErrorPending());
            rig.manager->TxErrorTimerTick();
            openAfterTick = rig.device.Active();
        };
        QVERIFY(rig.a.write("ERROR\r\n"));
        QTRY_COMPARE(rig.replies.size(), 1);
        QVERIFY(openAfterTick);
        QVERIFY(rig.changes.isEmpty());
        rig.manager->TxErrorTimerTick();
        QVERIFY(!rig.device.Active());
        QCOMPARE(rig.changes, QList<Change>({{false, "zmA"}}));
    }

    void deniedOpening_detailsTellToJoinDialout()
    {
        if (::geteuid() == 0)
            QSKIP("root opens any device regardless of its mode");
        Rig rig;
        QVERIFY(::chmod(rig.b.slavePath().constData(), 0) == 0);
        QVERIFY(rig.manager->ChoosePort("zmB"));
        QCOMPARE(rig.prompter.boxes.size(), 1);
        QVERIFY(rig.prompter.boxes[0].details.startsWith(qt_error_string(EACCES)));
        QVERIFY(rig.prompter.boxes[0].details.contains(QStringLiteral("dialout")));
    }

    void enumerationFindsChosenPortGone_closesAndTellsFalse()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        rig.changes.clear();
        QVERIFY(QFile::remove(rig.linkPath("zmA")));
        Q_EMIT rig.menu.aboutToShow();
        QCOMPARE(rig.changes, QList<Change>({{false, "zmA"}}));
        QCOMPARE(rig.manager->PortName(), QByteArray("NULL"));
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
        rig.manager->SetIsClosing([&] { return closing; });
        rig.manager->SetRequestQuit([&] { ++quits; });
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        QTest::qWait(200); // the report right after opening comes while not closing
        QCOMPARE(quits, 0);
        closing = true;
        rig.manager->Send("ATO\r\n", 5);
        QCOMPARE(rig.a.read(5), QByteArray("ATO\r\n"));
        QTRY_COMPARE(quits, 1);
    }

    void choosePortByName_actsAsTheMenuClick()
    {
        Rig rig;
        QVERIFY(!rig.manager->ChoosePort("zmNope"));
        QVERIFY(rig.changes.isEmpty());
        QVERIFY(rig.manager->ChoosePort("zmB"));
        QVERIFY(rig.device.Active());
        QCOMPARE(rig.manager->PortName(), QByteArray("zmB"));
        QVERIFY(rig.item(QStringLiteral("zmB"))->isChecked());
        QCOMPARE(rig.changes, QList<Change>({{true, "zmB"}, {true, "zmB"}}));
    }

    void terminalMenu_showsTerminal()
    {
        Rig rig;
        QVERIFY(rig.choose(QStringLiteral("zmA")));
        rig.terminal.trigger();
        QCOMPARE(rig.sink.shown, 1);
    }

    void listPorts_needsNoManager()
    {
        Rig rig(true);
        const auto ports = TSerialDevice::ListPorts();
        QCOMPARE(ports.size(), size_t(2));
        QCOMPARE(ports[0].Name, QByteArray("zmA"));
        QCOMPARE(ports[0].DevicePath, rig.a.slavePath());
        QVERIFY(ports[0].Available);
    }
};

QTEST_MAIN(TestSerialDevice)
#include "tst_serialdevice.moc"
