// SPDX-License-Identifier: GPL-3.0-or-later
// The programs on the kernel's own USB-serial driver: a small machine under
// QEMU with emulated FTDI adapters on an xHCI bus, each in front of a zmsim
// pty on this side, so that the modem sits behind a real driver, udev and
// /dev/serial/by-id. The guest runs this build over a read-only share of the
// root; the test hands it jobs through a writable share and pulls and plugs
// the adapters through QEMU's monitor. One boot serves every test; each test
// starts from adapters A on ttyUSB0 and B on ttyUSB1, C unplugged.
//
// When the machine cannot be made or does not start, the tests fail: a
// missing QEMU is a broken test setup, not a reason to pass.
#include "Session.h"
#include "SimProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <signal.h>
#include <sys/prctl.h>

using zm::e2e::SimProcess;

namespace {

const QString kBuild = QStringLiteral(ZM_BINARY_DIR);
const QString kCli = kBuild + QStringLiteral("/tools/cli/zmconf-cli");
const QString kHelper = QStringLiteral(REALDRIVER_GUEST_HELPER);
const QString kPrepare = QStringLiteral(REALDRIVER_PREPARE_SCRIPT);

struct Adapter {
    QString device;  // QEMU's id
    QString chardev; // QEMU's id of the host pty it talks to
    QString serial;  // the USB serial number
    std::unique_ptr<SimProcess> sim;
    bool plugged = false;
    qsizetype mark = 0;
    QString byId() const
    {
        return QStringLiteral("/dev/serial/by-id/usb-QEMU_QEMU_USB_SERIAL_") + serial +
               QStringLiteral("-if00-port0");
    }
};

struct Job {
    int rc = -1;
    QByteArray out;
};

} // namespace

class RealDriver : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void ports_listsAdaptersWithTheirDescription_opensNone();
    void ports_deniedOutsideDialout_availableToMembers();
    void identify_throughByIdName_reachesThatAdapter();
    void lineSettings_backAfterClose();
    void cliWrite_adapterPulled_endsAtOnceWithPortLost();
    void windowWrite_adapterPulled_endsAtOnceWithPortLost();
    void window_reconnectsToItsAdapterUnderAnotherNumber();
    void station_servesAdaptersOneAfterAnotherAndTogether();

private:
    // Jobs: a shell script the guest runs as root in its chroot.
    int startJob(const QString &script);
    bool jobDone(int id) const;
    Job finishJob(int id, int ms);
    Job run(const QString &script, int ms = 60000) { return finishJob(startJob(script), ms); }
    QByteArray jobOutput(int id) const;
    // Waits until the job's output holds the text.
    bool waitOutput(int id, const QByteArray &text, int ms);

    bool qmp(const QJsonObject &command, QString *error = nullptr);
    bool plug(Adapter &a);
    bool pull(Adapter &a);
    // A on ttyUSB0, B on ttyUSB1, C unplugged.
    bool standardPlugs();
    QString tty(const Adapter &a);
    QString consoleTail() const;
    bool writeProfile();
    // What the adapter's modem received since the test began (or since mark()).
    QByteArray since(const Adapter &a) const { return a.sim->received().mid(a.mark); }
    void mark(Adapter &a) { a.mark = a.sim->received().size(); }

    QTemporaryDir m_work{QDir::tempPath() + QStringLiteral("/zm-realdriver-XXXXXX")};
    QString m_jobs;
    QProcess m_qemu;
    QLocalSocket m_monitor;
    Adapter m_adapters[3];
    Adapter &A = m_adapters[0];
    Adapter &B = m_adapters[1];
    Adapter &C = m_adapters[2];
    int m_nextJob = 1;
    bool m_up = false;
};

int RealDriver::startJob(const QString &script)
{
    const int id = m_nextJob++;
    const QString base = m_jobs + QStringLiteral("/%1").arg(id);
    QFile part(base + QStringLiteral(".part"));
    if (!part.open(QIODevice::WriteOnly))
        return -1;
    part.write("export PATH=/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 HOME=/root "
               "QT_QPA_PLATFORM=offscreen\n");
    part.write(script.toUtf8());
    part.write("\n");
    part.close();
    // Whole or not at all: the guest looks for *.job.
    QFile::rename(part.fileName(), base + QStringLiteral(".job"));
    return id;
}

bool RealDriver::jobDone(int id) const
{
    return QFileInfo::exists(m_jobs + QStringLiteral("/%1.rc").arg(id));
}

QByteArray RealDriver::jobOutput(int id) const
{
    QFile out(m_jobs + QStringLiteral("/%1.out").arg(id));
    return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
}

Job RealDriver::finishJob(int id, int ms)
{
    Job job;
    if (id < 0 || !QTest::qWaitFor([&] { return jobDone(id); }, ms))
        return job;
    QFile rc(m_jobs + QStringLiteral("/%1.rc").arg(id));
    if (rc.open(QIODevice::ReadOnly))
        job.rc = rc.readAll().trimmed().toInt();
    job.out = jobOutput(id);
    return job;
}

bool RealDriver::waitOutput(int id, const QByteArray &text, int ms)
{
    return QTest::qWaitFor([&] { return jobOutput(id).contains(text) || jobDone(id); }, ms) &&
           jobOutput(id).contains(text);
}

bool RealDriver::qmp(const QJsonObject &command, QString *error)
{
    m_monitor.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    m_monitor.flush();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        while (!m_monitor.canReadLine()) {
            if (!m_monitor.waitForReadyRead(200) && t.elapsed() >= 10000)
                return false;
        }
        const QJsonObject reply = QJsonDocument::fromJson(m_monitor.readLine()).object();
        if (reply.contains(QStringLiteral("return")))
            return true;
        if (reply.contains(QStringLiteral("error"))) {
            if (error)
                *error = QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
            return false;
        }
        // An event: the deletion of a device is also waited for in the guest.
    }
    return false;
}

bool RealDriver::plug(Adapter &a)
{
    QString error;
    if (!qmp(QJsonObject{{QStringLiteral("execute"), QStringLiteral("device_add")},
                         {QStringLiteral("arguments"),
                          QJsonObject{{QStringLiteral("driver"), QStringLiteral("usb-serial")},
                                      {QStringLiteral("id"), a.device},
                                      {QStringLiteral("chardev"), a.chardev},
                                      {QStringLiteral("bus"), QStringLiteral("xhci.0")},
                                      {QStringLiteral("serial"), a.serial}}}},
             &error)) {
        qWarning("device_add %s: %s", qPrintable(a.device), qPrintable(error));
        return false;
    }
    a.plugged = true;
    // udev has done its part once the by-id link is there and the queue is empty.
    const Job j = run(QStringLiteral("for i in $(seq 200); do [ -e %1 ] && break; sleep 0.05; done; "
                                     "udevadm settle --timeout=10; test -e %1")
                          .arg(a.byId()));
    return j.rc == 0;
}

bool RealDriver::pull(Adapter &a)
{
    if (!qmp(QJsonObject{{QStringLiteral("execute"), QStringLiteral("device_del")},
                         {QStringLiteral("arguments"), QJsonObject{{QStringLiteral("id"), a.device}}}}))
        return false;
    a.plugged = false;
    const Job j = run(QStringLiteral("for i in $(seq 200); do [ -e %1 ] || break; sleep 0.05; done; "
                                     "udevadm settle --timeout=10; test ! -e %1")
                          .arg(a.byId()));
    // QEMU lets the device id go only once the guest has let the device go.
    const bool gone = QTest::qWaitFor(
        [&] {
            return !qmp(QJsonObject{
                {QStringLiteral("execute"), QStringLiteral("qom-get")},
                {QStringLiteral("arguments"),
                 QJsonObject{{QStringLiteral("path"), QStringLiteral("/machine/peripheral/") + a.device},
                             {QStringLiteral("property"), QStringLiteral("type")}}}});
        },
        10000);
    return j.rc == 0 && gone;
}

QString RealDriver::tty(const Adapter &a)
{
    const Job j = run(QStringLiteral("readlink -f %1").arg(a.byId()));
    return QString::fromUtf8(j.out.trimmed());
}

bool RealDriver::standardPlugs()
{
    if (A.plugged && B.plugged && !C.plugged && tty(A) == QStringLiteral("/dev/ttyUSB0") &&
        tty(B) == QStringLiteral("/dev/ttyUSB1"))
        return true;
    for (Adapter &a : m_adapters) {
        if (a.plugged && !pull(a))
            return false;
    }
    return plug(A) && plug(B) && tty(A) == QStringLiteral("/dev/ttyUSB0") &&
           tty(B) == QStringLiteral("/dev/ttyUSB1");
}

QString RealDriver::consoleTail() const
{
    QFile console(m_work.filePath(QStringLiteral("console.log")));
    if (!console.open(QIODevice::ReadOnly))
        return QStringLiteral("(no console log)");
    const QByteArray all = console.readAll();
    return QString::fromUtf8(all.right(3000));
}

bool RealDriver::writeProfile()
{
    QProcess cli;
    cli.start(kCli, {QStringLiteral("defaults"), QStringLiteral("--model"), QStringLiteral("ZM-21"),
                     QStringLiteral("-o"), m_jobs + QStringLiteral("/profile.cfg")});
    return cli.waitForFinished(30000) && cli.exitCode() == 0;
}

void RealDriver::initTestCase()
{
    QVERIFY(m_work.isValid());
    m_jobs = m_work.filePath(QStringLiteral("jobs"));
    QVERIFY(QDir().mkpath(m_jobs));

    // The kernel and initramfs, made once and kept in the build folder.
    QProcess prepare;
    prepare.setProcessChannelMode(QProcess::MergedChannels);
    prepare.start(QStringLiteral("bash"),
                  {kPrepare, QStringLiteral("prepare"), kBuild + QStringLiteral("/realdriver-guest")});
    QVERIFY2(prepare.waitForFinished(600000), "making the guest took too long");
    const QByteArray prepared = prepare.readAll();
    QVERIFY2(prepare.exitCode() == 0, prepared.constData());
    const QString cache = QString::fromUtf8(prepared.trimmed().split('\n').last());

    const char *names[] = {"A", "B", "C"};
    const char *serials[] = {"ZMA001", "ZMB002", "ZMC003"};
    QStringList args{
        QStringLiteral("-accel"),
        QStringLiteral("tcg"),
        QStringLiteral("-m"),
        QStringLiteral("512"),
        QStringLiteral("-nographic"),
        QStringLiteral("-no-reboot"),
        QStringLiteral("-nic"),
        QStringLiteral("none"),
        QStringLiteral("-kernel"),
        cache + QStringLiteral("/vmlinuz"),
        QStringLiteral("-initrd"),
        cache + QStringLiteral("/initrd.cpio.gz"),
        QStringLiteral("-append"),
        QStringLiteral("console=ttyS0 quiet panic=-1 zmjobs=") + m_jobs + QStringLiteral(" zmkeep=") + kBuild,
        QStringLiteral("-virtfs"),
        QStringLiteral("local,path=/,mount_tag=host,security_model=none,readonly=on,multidevs=remap"),
        QStringLiteral("-virtfs"),
        QStringLiteral("local,path=%1,mount_tag=jobs,security_model=none").arg(m_jobs),
        QStringLiteral("-device"),
        QStringLiteral("qemu-xhci,id=xhci"),
        QStringLiteral("-qmp"),
        QStringLiteral("unix:%1,server=on,wait=off").arg(m_work.filePath(QStringLiteral("qmp")))};
    for (int i = 0; i < 3; ++i) {
        Adapter &a = m_adapters[i];
        a.device = QStringLiteral("us%1").arg(names[i]);
        a.chardev = QStringLiteral("c%1").arg(names[i]);
        a.serial = QString::fromLatin1(serials[i]);
        a.sim = std::make_unique<SimProcess>();
        QVERIFY2(a.sim->start({}), qPrintable(a.sim->error()));
        const QString link =
            qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/zmconf/ports/") + a.sim->portName();
        const QString pty = QFileInfo(link).symLinkTarget();
        QVERIFY2(!pty.isEmpty(), qPrintable(link));
        args << QStringLiteral("-chardev") << QStringLiteral("serial,id=%1,path=%2").arg(a.chardev, pty);
        if (i < 2) {
            args << QStringLiteral("-device")
                 << QStringLiteral("usb-serial,chardev=%1,bus=xhci.0,serial=%2,id=%3")
                        .arg(a.chardev, a.serial, a.device);
            a.plugged = true;
        }
    }

    m_qemu.setProcessChannelMode(QProcess::MergedChannels);
    m_qemu.setStandardOutputFile(m_work.filePath(QStringLiteral("console.log")));
    m_qemu.setStandardInputFile(QProcess::nullDevice());
    // The machine never outlives the test, even one killed by its timeout.
    m_qemu.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    QElapsedTimer boot;
    boot.start();
    m_qemu.start(QStringLiteral("qemu-system-x86_64"), args);
    QVERIFY2(m_qemu.waitForStarted(10000),
             qPrintable(QStringLiteral("QEMU does not start: ") + m_qemu.errorString()));
    // About 5 s here under TCG; a loaded machine may take several times that.
    const bool ready = QTest::qWaitFor(
        [&] {
            return QFileInfo::exists(m_jobs + QStringLiteral("/ready")) ||
                   m_qemu.state() == QProcess::NotRunning;
        },
        180000);
    QVERIFY2(ready && QFileInfo::exists(m_jobs + QStringLiteral("/ready")),
             qPrintable(QStringLiteral("the guest did not come up:\n") + consoleTail()));
    qInfo("guest up in %lld ms", static_cast<long long>(boot.elapsed()));

    m_monitor.connectToServer(m_work.filePath(QStringLiteral("qmp")));
    QVERIFY2(m_monitor.waitForConnected(10000), qPrintable(m_monitor.errorString()));
    QVERIFY(
        QTest::qWaitFor([&] { return m_monitor.canReadLine() || m_monitor.waitForReadyRead(100); }, 10000));
    m_monitor.readLine(); // the greeting
    QVERIFY(qmp(QJsonObject{{QStringLiteral("execute"), QStringLiteral("qmp_capabilities")}}));
    m_up = true;
    QVERIFY(writeProfile());
}

void RealDriver::init()
{
    QVERIFY2(m_up, "no guest");
    QVERIFY2(standardPlugs(), qPrintable(consoleTail()));
    for (Adapter &a : m_adapters)
        mark(a);
}

void RealDriver::cleanupTestCase()
{
    if (m_qemu.state() != QProcess::NotRunning) {
        m_qemu.kill();
        m_qemu.waitForFinished(10000);
    }
}

void RealDriver::ports_listsAdaptersWithTheirDescription_opensNone()
{
    const Job j =
        run(QStringLiteral("%1 opens /dev/ttyUSB0 /dev/ttyUSB1 -- %2 --lang en ports").arg(kHelper, kCli));
    QCOMPARE(j.rc, 0);
    QVERIFY2(j.out.contains("ttyUSB0\tavailable\tQEMU USB SERIAL (QEMU)\n"), j.out.constData());
    QVERIFY2(j.out.contains("ttyUSB1\tavailable\tQEMU USB SERIAL (QEMU)\n"), j.out.constData());
    QVERIFY2(j.out.contains("EXIT 0\n"), j.out.constData());
    QVERIFY2(j.out.contains("OPENS 0\n"), j.out.constData());
    // The watch sees an open when there is one.
    const Job opened = run(QStringLiteral("%1 opens /dev/ttyUSB0 -- stty -F /dev/ttyUSB0 -g").arg(kHelper));
    QVERIFY2(opened.out.contains("OPENS 1\n"), opened.out.constData());
}

void RealDriver::ports_deniedOutsideDialout_availableToMembers()
{
    const QString as = QStringLiteral("setpriv --reuid=65534 --regid=65534 %1 %2 --lang en ports");
    const Job outside = run(as.arg(QStringLiteral("--clear-groups"), kCli));
    QCOMPARE(outside.rc, 0);
    QVERIFY2(outside.out.contains("ttyUSB0\tdenied\tno access — group dialout; QEMU USB SERIAL (QEMU)\n"),
             outside.out.constData());
    const Job member = run(as.arg(QStringLiteral("--groups=dialout"), kCli));
    QCOMPARE(member.rc, 0);
    QVERIFY2(member.out.contains("ttyUSB0\tavailable\tQEMU USB SERIAL (QEMU)\n"), member.out.constData());
    // Denied means denied: the driver refuses the opening too.
    const Job open =
        run(QStringLiteral("setpriv --reuid=65534 --regid=65534 --clear-groups %1 --lang en --port "
                           "ttyUSB0 identify")
                .arg(kCli));
    QCOMPARE(open.rc, 4);
    QVERIFY2(open.out.contains("dialout"), open.out.constData());
}

void RealDriver::identify_throughByIdName_reachesThatAdapter()
{
    const Job j = run(QStringLiteral("%1 --lang en --port %2 identify").arg(kCli, B.byId()));
    QCOMPARE(j.rc, 0);
    QCOMPARE(j.out, QByteArray("ZM-21 V1.40\n"));
    QVERIFY(since(B).startsWith("at*c\r\nati0\r\n"));
    QCOMPARE(since(A), QByteArray());
}

void RealDriver::lineSettings_backAfterClose()
{
    // Settings another program left on the adapter, read back by the driver.
    const Job j =
        run(QStringLiteral("stty -F /dev/ttyUSB0 4800 cs7 parenb parodd cstopb -icanon min 3 time 7 && "
                           "stty -F /dev/ttyUSB0 -g >%1/before && "
                           "%2 --lang en --port ttyUSB0 identify && "
                           "stty -F /dev/ttyUSB0 -g >%1/after && "
                           "cat %1/before %1/after")
                .arg(m_jobs, kCli));
    QCOMPARE(j.rc, 0);
    const QList<QByteArray> lines = j.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QByteArray("ZM-21 V1.40"));
    QCOMPARE(lines[2], lines[1]);
    // The modem was reached at 9600-8N1 all the same.
    QVERIFY(since(A).startsWith("at*c\r\nati0\r\n"));
}

void RealDriver::cliWrite_adapterPulled_endsAtOnceWithPortLost()
{
    const int job =
        startJob(QStringLiteral("%1 --lang en --port ttyUSB0 write %2/profile.cfg").arg(kCli, m_jobs));
    // Pulled once the write has begun: the first setting has reached the modem.
    QVERIFY2(QTest::qWaitFor([&] { return since(A).contains("AT*"); }, 60000), jobOutput(job).constData());
    QElapsedTimer sincePull;
    sincePull.start();
    QVERIFY(pull(A));
    const Job j = finishJob(job, 30000);
    const qint64 ms = sincePull.elapsed();
    qInfo("the write ended %lld ms after the pull", static_cast<long long>(ms));
    QCOMPARE(j.rc, 4);
    QVERIFY2(j.out.contains("Port ttyUSB0 disconnected!"), j.out.constData());
    // At once: within a second or two (of which the guest's own lookups
    // take most), not after the rest of the write's commands.
    QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
    QVERIFY(!since(A).contains("AT&W"));
}

void RealDriver::windowWrite_adapterPulled_endsAtOnceWithPortLost()
{
    const int job = startJob(QStringLiteral("%1 write ttyUSB0").arg(kHelper));
    QVERIFY2(waitOutput(job, "WRITING\n", 60000), jobOutput(job).constData());
    QVERIFY2(QTest::qWaitFor([&] { return since(A).contains("AT*"); }, 30000), jobOutput(job).constData());
    QElapsedTimer sincePull;
    sincePull.start();
    QVERIFY(pull(A));
    QVERIFY2(waitOutput(job, "WAITING 1\n", 30000), jobOutput(job).constData());
    const qint64 ms = sincePull.elapsed();
    qInfo("the window said so %lld ms after the pull", static_cast<long long>(ms));
    const Job j = finishJob(job, 30000);
    QCOMPARE(j.rc, 0);
    QVERIFY2(j.out.contains(QStringLiteral("BOX Порт ttyUSB0 отключен!||Операция прервана!\n").toUtf8()),
             j.out.constData());
    QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
    QVERIFY(!since(A).contains("AT&W"));
}

void RealDriver::window_reconnectsToItsAdapterUnderAnotherNumber()
{
    const int job = startJob(QStringLiteral("%1 follow ttyUSB0").arg(kHelper));
    QVERIFY2(waitOutput(job, "READY ttyUSB0\n", 60000), jobOutput(job).constData());
    QVERIFY(pull(A));
    QVERIFY2(waitOutput(job, "LOST ttyUSB0\n", 30000), jobOutput(job).constData());
    mark(A);
    // Another adapter takes the old number; it is not ours.
    QVERIFY(plug(C));
    QCOMPARE(tty(C), QStringLiteral("/dev/ttyUSB0"));
    // Two seconds in which nobody opens it; the window went on waiting.
    const Job quiet = run(QStringLiteral("%1 opens /dev/ttyUSB0 -- sleep 2").arg(kHelper));
    QVERIFY2(quiet.out.contains("OPENS 0\n"), quiet.out.constData());
    QVERIFY2(!jobOutput(job).contains("BACK"), jobOutput(job).constData());
    // Ours comes back under the next free number.
    QVERIFY(plug(A));
    QCOMPARE(tty(A), QStringLiteral("/dev/ttyUSB2"));
    const Job j = finishJob(job, 60000);
    QCOMPARE(j.rc, 0);
    QVERIFY2(j.out.contains("BACK ttyUSB2 ttyUSB2 9600-8N1\n"), j.out.constData());
    QCOMPARE(since(C), QByteArray());
    QVERIFY(since(A).startsWith("at*c\r\nati0\r\n"));
}

void RealDriver::station_servesAdaptersOneAfterAnotherAndTogether()
{
    const QString report = m_jobs + QStringLiteral("/units.jsonl");
    QFile::remove(report);
    const int job = startJob(QStringLiteral("%1 --lang en station %2/profile.cfg --verify --report %3 & "
                                            "echo $! >%2/station.pid; wait $!")
                                 .arg(kCli, m_jobs, report));
    // Two units at once.
    QVERIFY2(QTest::qWaitFor([&] { return jobOutput(job).count("PASS ") == 2; }, 120000),
             jobOutput(job).constData());
    QVERIFY(pull(A));
    QVERIFY(pull(B));
    // One after another.
    QVERIFY(plug(A));
    QVERIFY2(QTest::qWaitFor([&] { return jobOutput(job).count("PASS ") == 3; }, 120000),
             jobOutput(job).constData());
    QVERIFY(pull(A));
    // And two plugged together, while the station watches.
    QVERIFY(plug(B));
    QVERIFY(plug(C));
    QVERIFY2(QTest::qWaitFor([&] { return jobOutput(job).count("PASS ") == 5; }, 120000),
             jobOutput(job).constData());
    QCOMPARE(run(QStringLiteral("kill -INT $(cat %1/station.pid)").arg(m_jobs)).rc, 0);
    const Job j = finishJob(job, 30000);
    QCOMPARE(j.rc, 0);
    QCOMPARE(j.out.count("FAIL "), 0);

    QFile lines(report);
    QVERIFY(lines.open(QIODevice::ReadOnly));
    QStringList serials;
    int started = 0;
    for (const QByteArray &line : lines.readAll().trimmed().split('\n')) {
        const QJsonObject unit = QJsonDocument::fromJson(line).object();
        // Each unit's START line comes before the line that ends it.
        if (unit.value(QStringLiteral("result")).toString() == QStringLiteral("START")) {
            ++started;
            continue;
        }
        QCOMPARE(unit.value(QStringLiteral("result")).toString(), QStringLiteral("PASS"));
        serials << unit.value(QStringLiteral("usb_serial")).toString();
    }
    QCOMPARE(started, 5);
    QCOMPARE(serials.size(), 5);
    std::sort(serials.begin(), serials.begin() + 2);
    std::sort(serials.begin() + 3, serials.end());
    QCOMPARE(serials,
             (QStringList{QStringLiteral("ZMA001"), QStringLiteral("ZMB002"), QStringLiteral("ZMA001"),
                          QStringLiteral("ZMB002"), QStringLiteral("ZMC003")}));
    // Every unit written and stored.
    for (Adapter &a : m_adapters)
        QVERIFY(since(a).contains("AT&W"));
}

int main(int argc, char **argv)
{
    // Private folders when run by hand, and no links left by a killed run.
    zm::e2e::prepareEnvironment();
    QCoreApplication app(argc, argv);
    RealDriver test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_realdriver.moc"
