// SPDX-License-Identifier: GPL-3.0-or-later
// Long operations and finding the modem, as the operator meets them: a
// ZM-23 write of 254 addresses stopped with "Стоп" or Esc, and the search of
// every free port from `zmconf --port auto` and " Порт " → "Найти модем".
#include "Session.h"
#include "SimProcess.h"

#include "app/FindModem.h"
#include "app/OperationView.h"
#include "comm/SerialDevice.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace zm::e2e;

namespace {

// A ZM-23 settings list with every address 1 to 254 enabled.
QByteArray fullZm23List()
{
    QByteArray text = "\r\n*B5 *R3 *G25 *V1 *M1 *F0 *T63\r\n";
    for (int a = 1; a <= 254; ++a)
        text += 'A' + QByteArray::number(a) + ":0 ";
    return text + "\r\n";
}

int count(const QByteArray &text, const QByteArray &what)
{
    return static_cast<int>(text.count(what));
}

// Holds a port the way another program does: its device open, locked.
class Holder {
public:
    explicit Holder(const QString &device)
        : m_fd(::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
    {
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Holder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Holder(const Holder &) = delete;
    Holder &operator=(const Holder &) = delete;
    bool holds() const { return m_fd >= 0; }

private:
    int m_fd;
};

QString linkTarget(const SimProcess &sim)
{
    return QFile::symLinkTarget(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/zmconf/ports/") +
                                sim.portName());
}

} // namespace

class E2eOperations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stop_cutsALongWriteAfterTheCommandOnTheWire_data();
    void stop_cutsALongWriteAfterTheCommandOnTheWire();
    void portAuto_findsTheOneModemAmongSeveralFreePorts();
    void findModem_noneOrSeveral_data();
    void findModem_noneOrSeveral();
    void noPortChosen_saysWhereAPortIsChosen();
};

void E2eOperations::stop_cutsALongWriteAfterTheCommandOnTheWire_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("the Стоп button") << false;
    QTest::newRow("Esc") << true;
}

void E2eOperations::stop_cutsALongWriteAfterTheCommandOnTheWire()
{
    QFETCH(bool, byKey);
    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("--model"), QStringLiteral("ZM-23")}), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());
    s.takeSettings(fullZm23List());
    QPushButton *stop = s.form->operationView()->stopButton();
    QVERIFY(stop->isHidden());
    QWidget *panelRow = s.form->Panels[0]->parentWidget();
    const int rowWidth = panelRow->sizeHint().width();

    s.window().write();
    // Greyed, with the time left and the button to stop it.
    QTRY_VERIFY_WITH_TIMEOUT(!s.form->centralWidget()->isEnabled(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(stop->isVisible(), kWaitMs);
    QVERIFY(stop->isEnabled());
    // The button and the bar's words had their room: the status bar keeps its width.
    QCoreApplication::processEvents();
    QCOMPARE(panelRow->sizeHint().width(), rowWidth);
    const QRegularExpression left(QStringLiteral("^осталось (\\d+) с$"));
    const QRegularExpressionMatch match = left.match(s.window().progressText());
    QVERIFY2(match.hasMatch(), qPrintable(s.window().progressText()));
    // 263 commands at one a beat: 88 s at the start.
    QVERIFY(match.captured(1).toInt() <= 88 && match.captured(1).toInt() > 60);
    QTRY_VERIFY_WITH_TIMEOUT(sim.received().contains("AT*A10:0"), 2 * kWaitMs);

    if (byKey) {
        s.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.form.get()));
        QTest::keyClick(s.form.get(), Qt::Key_Escape);
    } else {
        QTest::mouseClick(stop, Qt::LeftButton);
    }
    QVERIFY(s.waitIdle());
    QCOMPARE(s.window().status(), QStringLiteral("Запись не завершена"));
    QVERIFY(s.form->centralWidget()->isEnabled());
    QVERIFY(stop->isHidden());
    QVERIFY(!s.window().progressShown());

    // Cut after the command on the wire: it was answered, nothing came after
    // it, and the store never went out.
    const QByteArray received = sim.received();
    QVERIFY(!received.contains("AT&W"));
    QVERIFY(count(received, "AT*A") < 100);
    const QList<Traffic> traffic = sim.traffic();
    QVERIFY(!traffic.isEmpty());
    qsizetype lastCommand = traffic.size() - 1;
    while (lastCommand >= 0 && !traffic[lastCommand].bytes.startsWith("AT*A"))
        --lastCommand;
    QVERIFY(lastCommand >= 0);
    QVERIFY(lastCommand + 1 < traffic.size() && !traffic[lastCommand + 1].toModem);
    QVERIFY(traffic[lastCommand].bytes.endsWith('\r'));
}

void E2eOperations::portAuto_findsTheOneModemAmongSeveralFreePorts()
{
    SimProcess silentA;
    SimProcess modem;
    SimProcess silentB;
    SimProcess busy;
    QVERIFY2(silentA.start({QStringLiteral("--silent")}), qPrintable(silentA.error()));
    QVERIFY2(modem.start({}), qPrintable(modem.error()));
    QVERIFY2(silentB.start({QStringLiteral("--silent")}), qPrintable(silentB.error()));
    QVERIFY2(busy.start({}), qPrintable(busy.error()));
    // Another program has the fourth port: it is not opened, not polled.
    Holder holder(linkTarget(busy));
    QVERIFY(holder.holds());

    Session s;
    s.form->setStartPort(QStringLiteral("auto")); // zmconf --port auto
    QVERIFY(s.show());
    QVERIFY(s.waitReady());
    QCOMPARE(s.form->serialDevice()->PortName(), QFile::encodeName(modem.portName()));
    QCOMPARE(s.prompter.boxes.size(), 1);
    QCOMPARE(s.prompter.boxes[0].text,
             QStringLiteral("Найден модем ZM-21 на порту %1.").arg(modem.portName()));
    QCOMPARE(s.prompter.boxes[0].type, int(zm::MsgPlain));
    // The silent ports heard the poll once and were let go; the busy one nothing.
    QCOMPARE(silentA.received(), QByteArray("at*c\r\n"));
    QCOMPARE(silentB.received(), QByteArray("at*c\r\n"));
    QCOMPARE(busy.received(), QByteArray());
    // The modem (asked "ati0" after its "OK") was sent back to data mode by
    // the search, then polled again by the window.
    QVERIFY2(modem.received().startsWith("at*c\r\nati0\r\nATO\r\nat*c\r\n"),
             modem.received().left(60).constData());
}

void E2eOperations::findModem_noneOrSeveral_data()
{
    QTest::addColumn<int>("modems");
    QTest::addColumn<int>("pick"); // what the operator picks among several; -1: none
    QTest::newRow("none: said so") << 0 << -1;
    QTest::newRow("two: the operator picks the second") << 2 << 1;
    QTest::newRow("two: the operator picks none") << 2 << -1;
}

void E2eOperations::findModem_noneOrSeveral()
{
    QFETCH(int, modems);
    QFETCH(int, pick);
    SimProcess first;
    SimProcess second;
    const QStringList options = modems ? QStringList() : QStringList{QStringLiteral("--silent")};
    QVERIFY2(first.start(options), qPrintable(first.error()));
    QVERIFY2(second.start(modems ? QStringList{QStringLiteral("--model"), QStringLiteral("ZM-23")} : options),
             qPrintable(second.error()));
    Session s;
    QVERIFY(s.show());
    zm::FindModemCommand *find = s.form->findModem();
    QList<QByteArrayList> offered;
    find->setChooser([&](const std::vector<zm::PortProbe> &found) {
        QByteArrayList ports;
        for (const zm::PortProbe &probe : found)
            ports << probe.port + ' ' + probe.model;
        offered << ports;
        return pick;
    });
    // The item is in " Порт ", below the ports.
    const QList<QAction *> items = s.window().portItems();
    QCOMPARE(items.constLast(), find->item());
    QCOMPARE(items.constFirst()->text(), QStringLiteral("Отключен"));

    find->item()->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!find->searching(), kWaitMs);
    if (modems == 0) {
        QCOMPARE(s.prompter.boxes.size(), 1);
        QVERIFY2(s.prompter.boxes[0].text.startsWith(QStringLiteral("Модем не найден\n\nОпрошены порты: ")),
                 qPrintable(s.prompter.boxes[0].text));
        QVERIFY(s.prompter.boxes[0].text.contains(first.portName()));
        QVERIFY(s.prompter.boxes[0].text.contains(second.portName()));
        QCOMPARE(s.form->serialDevice()->PortName(), std::nullopt);
        return;
    }
    QCOMPARE(offered.size(), 1);
    QVERIFY(offered[0].contains(QFile::encodeName(first.portName()) + " ZM-21"));
    QVERIFY(offered[0].contains(QFile::encodeName(second.portName()) + " ZM-23"));
    if (pick < 0) {
        QVERIFY(s.prompter.boxes.isEmpty());
        QCOMPARE(s.form->serialDevice()->PortName(), std::nullopt);
        return;
    }
    const QByteArray chosen = offered[0][pick].split(' ').first();
    QVERIFY(s.waitReady());
    QCOMPARE(s.form->serialDevice()->PortName(), chosen);
}

void E2eOperations::noPortChosen_saysWhereAPortIsChosen()
{
    Session s;
    QVERIFY(s.show());
    // An operation asked for on a poll tick is dropped without a word: ask again.
    for (int i = 0; i < 20 && s.prompter.boxes.isEmpty(); ++i) {
        s.window().read();
        QTest::qWait(200);
    }
    QCOMPARE(s.prompter.boxes.size(), 1);
    // The design's text ("СОМ" in Cyrillic letters), then where, on a line of its own.
    QCOMPARE(s.prompter.boxes[0].text, QString::fromUtf8("Не указан \xD0\xA1\xD0\x9E\xD0\x9C-порт") +
                                           QStringLiteral("\n\nПорт выбирается в меню «Порт» (там же "
                                                          "«Найти модем»)."));
    QCOMPARE(s.prompter.boxes[0].caption, QStringLiteral("Ошибка!"));
}

ZM_E2E_MAIN(E2eOperations)
#include "tst_e2e_operations.moc"
