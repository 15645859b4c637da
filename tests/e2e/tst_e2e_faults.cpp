// SPDX-License-Identifier: GPL-3.0-or-later
// Faults around the window: a modem that floods, says nothing or goes away,
// ports that cannot be had, files that cannot be written or are absurd, and
// markup where only plain text belongs. After each fault nothing is lost: the
// window's settings, existing files and the error log are as they were (the
// log only appended to), and the program goes on working.
#include "ModelSettings.h"
#include "Session.h"
#include "SimProcess.h"

#include "app/ConfigFileCommands.h"
#include "app/GuiPrompter.h"
#include "app/StatusLook.h"
#include "comm/SerialDevice.h"
#include "config/ConfigFile.h"
#include "core/Cp1251.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

using zm::e2e::kWaitMs;
using zm::e2e::Session;
using zm::e2e::SimProcess;

namespace {

// Something an earlier run left in the error log; it must survive every test.
const QByteArray kEarlierLog = zm::cp1251("Запись прошлого сеанса\r\n");

QByteArray asLogged(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Root writes wherever it likes. For the read-only cases a test run as root
// acts as "nobody" while the program writes: the effective ids only, so it
// can come back.
class ActAsNobody {
public:
    ActAsNobody()
    {
        if (::geteuid() != 0)
            return;
        // The whole process changes its user, the port watch included; a real
        // user owns the runtime folder with the virtual ports, so nobody must
        // still be able to look into it or the open port would seem gone.
        // Every folder on the way, the test's own temporary ones included.
        for (QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/zmconf/ports");
             folder != QFileInfo(folder).path(); folder = QFileInfo(folder).path()) {
            QFile f(folder);
            const QFileDevice::Permissions was = f.permissions();
            if (!f.exists() || was.testFlags(QFileDevice::ReadOther | QFileDevice::ExeOther))
                continue;
            m_opened.append({folder, was});
            f.setPermissions(was | QFileDevice::ReadOther | QFileDevice::ExeOther);
        }
        m_switched = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~ActAsNobody()
    {
        if (m_switched) {
            [[maybe_unused]] const int u = ::seteuid(0);
            [[maybe_unused]] const int g = ::setegid(0);
        }
        for (const auto &[folder, permissions] : std::as_const(m_opened))
            QFile::setPermissions(folder, permissions);
    }
    ActAsNobody(const ActAsNobody &) = delete;
    ActAsNobody &operator=(const ActAsNobody &) = delete;
    bool unprivileged() const { return ::geteuid() != 0; }

private:
    bool m_switched = false;
    QList<std::pair<QString, QFileDevice::Permissions>> m_opened;
};

constexpr QFileDevice::Permissions kReadOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                     QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                     QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kOpenFolder = kReadOnlyFolder | QFileDevice::WriteOwner;

QString dataFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/zmconf");
}

QString errorLogPath()
{
    return dataFolder() + QStringLiteral("/ConfigZM.err");
}

QString iniPath()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/zmconf/ZM21conf.ini");
}

QString portLink(const QString &name)
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/zmconf/ports/") + name;
}

QAction *portAction(const Session &s, const QString &name)
{
    return s.window().portItem(name);
}

// A port whose far end is this test: a pseudo-terminal of its own, listed
// under `name` as the simulator's ports are. The test keeps a slave fd open
// too, so the configurator's probe and close never hang the line up.
class TestLine {
public:
    explicit TestLine(const QString &name)
        : m_link(portLink(name))
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        const char *slave = ::ptsname(m_master);
        m_slave = slave ? ::open(slave, O_RDWR | O_NOCTTY | O_NONBLOCK) : -1;
        QDir().mkpath(QFileInfo(m_link).path());
        QFile::remove(m_link);
        m_linked = m_slave >= 0 && QFile::link(QFile::decodeName(slave), m_link);
    }
    ~TestLine()
    {
        if (m_linked)
            QFile::remove(m_link);
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    TestLine(const TestLine &) = delete;
    TestLine &operator=(const TestLine &) = delete;

    bool ok() const { return m_linked; }
    // Everything the configurator has sent so far.
    QByteArray received()
    {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_master, buffer, sizeof buffer)) > 0)
            m_received.append(buffer, n);
        return m_received;
    }
    // Writes all of `bytes` while the event loop runs; false when the line
    // did not take them within `ms`.
    bool writeAll(const QByteArray &bytes, int ms)
    {
        qsizetype done = 0;
        return QTest::qWaitFor(
            [&] {
                received();
                const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
                if (n > 0)
                    done += n;
                return done == bytes.size();
            },
            ms);
    }

private:
    QString m_link;
    int m_master = -1;
    int m_slave = -1;
    bool m_linked = false;
    QByteArray m_received;
};

// Whether the received blocks of the terminal's journal, one after the
// other, are `bytes`, as the journal records a block: line ends at its end
// dropped, the others shown as blanks.
bool journalHolds(const ProgramState &state, const QByteArray &bytes)
{
    QByteArray shown = bytes;
    shown.replace('\r', ' ').replace('\n', ' ');
    const auto lineEnd = [&bytes](qsizetype i) { return bytes[i] == '\r' || bytes[i] == '\n'; };
    qsizetype at = 0;
    const auto &journal = state.Terminal;
    for (quint64 s = journal.firstSequence(); s < journal.nextSequence(); ++s) {
        if (journal.kind(s) == kMessageSent)
            continue;
        const QByteArray &text = journal.recorded(s);
        while (at < shown.size() && !QByteArrayView(shown).sliced(at).startsWith(text) && lineEnd(at))
            ++at;
        if (!QByteArrayView(shown).sliced(at).startsWith(text))
            return false;
        at += text.size();
    }
    while (at < shown.size() && lineEnd(at))
        ++at;
    return at == shown.size();
}

// The program still works after the fault: a sound modem on a fresh port is
// found and answers a read.
bool findsSoundModem(Session &s, SimProcess &sim)
{
    if (!sim.start({}) || !s.choosePort(sim) || !s.waitReady())
        return false;
    s.window().read();
    return QTest::qWaitFor([&] { return sim.repliesTo("ati4").size() == 1; }, kWaitMs) && s.waitReady();
}

} // namespace

class E2eFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void mutedCommand_isSentThreeTimesThenLoggedAsUnanswered();
    void garbageFlood_keepsSettingsAndPollsAgain();
    void silentModem_readDroppedByOkInWaitingDialog();
    void unplugWhileWriting_keepsTheWindowsSettings();
    void busyPort_isListedDisabledAndRefusedWithReason();
    void deniedPort_isRefusedWithReason();
    void saveToUnwritablePath_namesFileAndReasonAndChangesNothing_data();
    void saveToUnwritablePath_namesFileAndReasonAndChangesNothing();
    void errorLogFolderUnwritable_givenUpCommandStillReported_data();
    void errorLogFolderUnwritable_givenUpCommandStillReported();
    void hugeConfigFile_isRefusedQuickly();
    void junkIniFile_startsWithAtMostFiveRecentFiles();
    void markupInModemReply_isShownLiterally();
    void markupInPortName_isShownLiterally();
    void markupInRecentPath_isShownLiterally();
};

void E2eFaults::init()
{
    QFile::remove(iniPath());
    QDir().mkpath(dataFolder());
    QVERIFY(writeFile(errorLogPath(), kEarlierLog));
}

void E2eFaults::cleanup()
{
    if (QFileInfo(dataFolder()).isFile())
        QFile::remove(dataFolder());
    if (QFileInfo(dataFolder()).isDir())
        QFile::setPermissions(dataFolder(), kOpenFolder);
    // Appended to, never rewritten.
    if (QFileInfo::exists(errorLogPath()))
        QVERIFY(readFile(errorLogPath()).startsWith(kEarlierLog));
}

void E2eFaults::mutedCommand_isSentThreeTimesThenLoggedAsUnanswered()
{
    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("--mute"), QStringLiteral("*B")}), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());

    s.prompter.answers = {zm::MrOk, zm::MrNo};
    s.window().write();
    // Each time-out is followed by a presence check, which the modem answers.
    const QByteArray expected = "AT*B8\r\nati0\r\nAT*B8\r\nati0\r\nAT*B8\r\nati0\r\n";
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QByteArray received = sim.received();
            return received.mid(received.indexOf("AT*B8")).size() >= expected.size();
        },
        4 * kWaitMs));
    QVERIFY(s.waitIdle());
    // The write lost a command: the status says so until a whole operation.
    QCOMPARE(s.window().status(), QStringLiteral("Запись не завершена"));
    // Red, in the shade that reads on the desktop's field.
    QCOMPARE(s.window().statusColour(),
             zm::statusLook({255, 0, 0}, QApplication::palette(s.form->StatusLabel)).text);
    QCOMPARE(s.prompter.boxes.size(), 2);
    const QByteArray received = sim.received();
    QCOMPARE(received.mid(received.indexOf("AT*B8")), expected);
    // No block from the modem ever followed the muted command.
    const QList<zm::e2e::Traffic> traffic = sim.traffic();
    for (qsizetype i = 0; i + 1 < traffic.size(); ++i) {
        if (traffic[i].toModem && traffic[i].bytes.contains("AT*B8"))
            QVERIFY(traffic[i + 1].toModem);
    }

    QCOMPARE(s.prompter.boxes[0].text,
             QStringLiteral("    Ошибка выполнения команды!\n"
                            "    Скорость обмена по последовательному интерфейсу (AT*B8)\n"
                            "    Модем не ответил на команду\n\n"
                            "Пожалуйста, свяжитесь с разработчиком\n        см. файл ") +
                 errorLogPath());
    QCOMPARE(s.prompter.boxes[1].text, QStringLiteral("Команда игнорирована\n\nПродолжить операцию?   "));
    QCOMPARE(s.prompter.boxes[1].type, int(zm::MsgWarningYesNo));

    const QByteArray log = readFile(errorLogPath());
    QVERIFY(log.startsWith(kEarlierLog));
    QCOMPARE(log.count(zm::cp1251("Ошибка выполнения команды:")), 1);
    const QByteArray entry = zm::cp1251("Информация о модеме:\r\n") +
                             asLogged(sim.repliesTo("ati0").value(0)) +
                             zm::cp1251("\r\nОшибка выполнения команды:\r\n") + asLogged("AT*B8\r\n") +
                             zm::cp1251("Ответ:\r\nМодем не отвечает на команду\r\n");
    QVERIFY2(log.contains(entry), log.constData());
}

void E2eFaults::garbageFlood_keepsSettingsAndPollsAgain()
{
    Session s;
    QVERIFY(s.show());
    s.takeSettings(zm::e2e::kZm21List);
    TestLine line(QStringLiteral("flood"));
    QVERIFY(line.ok());
    QVERIFY(s.form->serialDevice()->ChoosePort("flood"));
    QVERIFY(QTest::qWaitFor([&] { return line.received() == "at*c\r\n"; }, kWaitMs));

    // 1 MiB of random bytes as the reply, with no capital letter, so that no
    // part of it can pass for "OK" or a model name.
    QByteArray flood(1 << 20, Qt::Uninitialized);
    QRandomGenerator random(1048576);
    for (char &c : flood) {
        c = static_cast<char>(random.bounded(256));
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    }
    QVERIFY(line.writeAll(flood, 4 * kWaitMs));
    // Nothing of it is lost on the way, and the poll goes on as designed.
    // Nothing of it is lost on the way, and the poll goes on as designed.
    QVERIFY(QTest::qWaitFor([&] { return journalHolds(s.state, flood); }, 4 * kWaitMs));
    const qsizetype polls = line.received().count("at*c\r\n");
    QVERIFY(QTest::qWaitFor([&] { return line.received().count("at*c\r\n") > polls; }, kWaitMs));
    QCOMPARE(line.received().replace("at*c\r\n", ""), QByteArray());
    QVERIFY(!s.state.Dialogue.CommandMode);
    QVERIFY(s.prompter.boxes.isEmpty());
    QCOMPARE(s.describeLike(zm::e2e::kZm21Shown), zm::e2e::kZm21Shown);
    QCOMPARE(readFile(errorLogPath()), kEarlierLog);

    SimProcess sound;
    QVERIFY(findsSoundModem(s, sound));
}

void E2eFaults::silentModem_readDroppedByOkInWaitingDialog()
{
    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("--silent")}), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    s.takeSettings(zm::e2e::kZm21List);
    QVERIFY(s.choosePort(sim));

    s.window().read();
    QTRY_COMPARE_WITH_TIMEOUT(s.prompter.waitDialogsOpened, 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(sim.received().count("at*c\r\n") >= 2, 2 * kWaitMs);
    QVERIFY(!s.state.Dialogue.CommandMode);
    QCOMPARE(s.prompter.waitDialogsOpened, 1);

    s.prompter.finishWait(zm::MrOk);
    QVERIFY(s.state.Dialogue.ModemQueries.empty());
    QVERIFY(s.prompter.boxes.isEmpty());
    QCOMPARE(s.describeLike(zm::e2e::kZm21Shown), zm::e2e::kZm21Shown);
    QCOMPARE(readFile(errorLogPath()), kEarlierLog);

    SimProcess sound;
    QVERIFY(findsSoundModem(s, sound));
    QCOMPARE(s.prompter.waitDialogsOpened, 1);
}

void E2eFaults::unplugWhileWriting_keepsTheWindowsSettings()
{
    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("--hangup-after"), QStringLiteral("6")}), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());
    s.takeSettings(zm::e2e::kZm21List);

    s.window().write();
    QTRY_COMPARE_WITH_TIMEOUT(s.prompter.boxes.size(), 1, 2 * kWaitMs);
    // The write was cut off: the operator is told it did not finish.
    QCOMPARE(s.prompter.boxes[0].text,
             QStringLiteral("Порт ") + sim.portName() + QStringLiteral(" отключен!\n\nОперация прервана!"));
    QVERIFY(s.form->centralWidget()->isEnabled());
    QCOMPARE(s.describeLike(zm::e2e::kZm21Shown), zm::e2e::kZm21Shown);
    QCOMPARE(readFile(errorLogPath()), kEarlierLog);

    // A sound modem: found, shown as holding a write that did not finish,
    // until a whole operation (here a read) has gone through.
    SimProcess sound;
    QVERIFY(sound.start({}));
    QVERIFY(s.choosePort(sound));
    QVERIFY(s.waitIdle());
    QCOMPARE(s.window().status(), QStringLiteral("Запись не завершена"));
    s.window().read();
    QTRY_COMPARE_WITH_TIMEOUT(sound.repliesTo("ati4").size(), 1, kWaitMs);
    QVERIFY(s.waitReady());
    QCOMPARE(s.prompter.boxes.size(), 1);
}

void E2eFaults::busyPort_isListedDisabledAndRefusedWithReason()
{
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    const QString device = QFileInfo(portLink(sim.portName())).symLinkTarget();
    QVERIFY2(!device.isEmpty(), qPrintable(portLink(sim.portName())));
    int holder = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(holder >= 0);
    QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);

    Session s;
    QVERIFY(s.show());
    const QAction *item = portAction(s, sim.portName());
    QVERIFY(item);
    QVERIFY(!item->isEnabled());
    // The holder is named, found without the port being opened.
    QCOMPARE(item->text(), sim.portName() + QStringLiteral(" (занят — ") +
                               QString::fromLocal8Bit(readFile(QStringLiteral("/proc/self/comm")).trimmed()) +
                               QStringLiteral(" (PID %1))").arg(QCoreApplication::applicationPid()));

    // The failed opening is told as a port change first, as designed, so the
    // "disconnected" box comes before the one with the reason.
    QVERIFY(s.choosePort(sim));
    QTRY_COMPARE_WITH_TIMEOUT(s.prompter.boxes.size(), 2, kWaitMs);
    QCOMPARE(s.prompter.boxes[0].text,
             QStringLiteral("Порт ") + sim.portName() + QStringLiteral(" отключен!"));
    QCOMPARE(s.prompter.boxes[1].text, QStringLiteral("Невозможно открыть порт ") + sim.portName());
    QCOMPARE(s.prompter.boxes[1].caption, QStringLiteral("Ошибка!"));
    QCOMPARE(s.prompter.boxes[1].type, int(zm::MsgError));
    QCOMPARE(s.prompter.boxes[1].details, QString::fromLocal8Bit(::strerror(EBUSY)));
    QCOMPARE(s.form->serialDevice()->PortName(), std::nullopt);

    // Once the other holder lets go, the same port works.
    ::close(holder);
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());
    QCOMPARE(s.prompter.boxes.size(), 2);
}

void E2eFaults::deniedPort_isRefusedWithReason()
{
    if (::geteuid() == 0)
        QSKIP("root opens a port whatever its permissions; run the tests as an ordinary user to check this");
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    const QString device = QFileInfo(portLink(sim.portName())).symLinkTarget();
    QVERIFY(QFile::setPermissions(device, QFileDevice::Permissions()));

    Session s;
    QVERIFY(s.show());
    QVERIFY(s.choosePort(sim));
    QTRY_COMPARE_WITH_TIMEOUT(s.prompter.boxes.size(), 2, kWaitMs);
    QCOMPARE(s.prompter.boxes[1].text, QStringLiteral("Невозможно открыть порт ") + sim.portName());
    QVERIFY2(s.prompter.boxes[1].details.startsWith(QString::fromLocal8Bit(::strerror(EACCES))),
             qPrintable(s.prompter.boxes[1].details));

    QVERIFY(QFile::setPermissions(device, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());
}

void E2eFaults::saveToUnwritablePath_namesFileAndReasonAndChangesNothing_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("a device that is always full") << QStringLiteral("/dev/full");
    QTest::newRow("a folder that does not exist") << QStringLiteral("no such folder/settings.cfg");
    QTest::newRow("a read-only folder") << QStringLiteral("read-only/settings.cfg");
}

void E2eFaults::saveToUnwritablePath_namesFileAndReasonAndChangesNothing()
{
    QFETCH(QString, target);

    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("kept.cfg"));
    const QString path = target.startsWith(QLatin1Char('/')) ? target : dir.filePath(target);
    const bool readOnly = target.startsWith(QLatin1String("read-only/"));
    if (readOnly) {
        const QString folder = QFileInfo(path).path();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, kReadOnlyFolder));
        QVERIFY(QFile::setPermissions(dir.path(), kOpenFolder)); // "nobody" may pass through
    }
    Session s;
    QVERIFY(s.show());
    zm::ConfigFileCommands *commands = s.form->configCommands();
    QString chosen = existing;
    commands->setSavePathChooser([&chosen] { return chosen; });
    s.takeSettings(zm::e2e::kZm21List);
    s.window().save();
    const QByteArray kept = readFile(existing);
    QVERIFY(!kept.isEmpty());
    const QList<QByteArray> recent = commands->recentFiles().entries();
    QCOMPARE(recent, QList<QByteArray>{QFile::encodeName(existing)});

    {
        std::optional<ActAsNobody> nobody;
        if (readOnly) {
            nobody.emplace();
            QVERIFY(nobody->unprivileged());
        }
        QVERIFY(!SaveConfigFile(path, s.state.Params));
        chosen = path;
        s.window().save();
    }
    // One box names the file and says why, in words.
    QCOMPARE(s.prompter.boxes.size(), 1);
    QCOMPARE(s.prompter.boxes[0].caption, QStringLiteral("Ошибка!"));
    QCOMPARE(s.prompter.boxes[0].type, int(zm::MsgError));
    const QString head =
        QStringLiteral("Не удалось сохранить файл конфигурации\n\n") + path + QStringLiteral("\n\n");
    QVERIFY2(s.prompter.boxes[0].text.startsWith(head), qPrintable(s.prompter.boxes[0].text));
    QVERIFY2(!s.prompter.boxes[0].text.mid(head.size()).trimmed().isEmpty(),
             qPrintable(s.prompter.boxes[0].text));
    QCOMPARE(commands->recentFiles().entries(), recent);
    QCOMPARE(s.window().recentFiles().size(), 1);
    QCOMPARE(readFile(existing), kept);
    QVERIFY(!QFileInfo(path).isFile());
    QCOMPARE(s.describeLike(zm::e2e::kZm21Shown), zm::e2e::kZm21Shown);

    // Saving still works where it can.
    const QString other = dir.filePath(QStringLiteral("other.cfg"));
    chosen = other;
    s.window().save();
    QCOMPARE(readFile(other), kept);
}

void E2eFaults::errorLogFolderUnwritable_givenUpCommandStillReported_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("a file in the folder's place") << false;
    QTest::newRow("a read-only folder") << true;
}

void E2eFaults::errorLogFolderUnwritable_givenUpCommandStillReported()
{
    QFETCH(bool, readOnly);
    if (readOnly) {
        // No log yet: an existing file of one's own could still be appended to.
        QVERIFY(QFile::remove(errorLogPath()));
        QVERIFY(QFile::setPermissions(dataFolder(), kReadOnlyFolder));
    } else {
        QVERIFY(QDir(dataFolder()).removeRecursively());
        QVERIFY(writeFile(dataFolder(), "not a folder\n"));
    }

    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("--refuse"), QStringLiteral("*B:3")}), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());

    s.prompter.answers = {zm::MrOk, zm::MrNo};
    {
        std::optional<ActAsNobody> nobody;
        if (readOnly) {
            nobody.emplace();
            QVERIFY(nobody->unprivileged());
        }
        s.window().write();
        QTRY_COMPARE_WITH_TIMEOUT(s.prompter.boxes.size(), 2, 4 * kWaitMs);
    }
    if (readOnly)
        QVERIFY(QFile::setPermissions(dataFolder(), kOpenFolder));
    QCOMPARE(s.prompter.boxes[0].text,
             QStringLiteral("    Ошибка выполнения команды!\n"
                            "    Скорость обмена по последовательному интерфейсу (AT*B8)\n"
                            "    Модем отказал: ERROR\n\n"
                            "Пожалуйста, свяжитесь с разработчиком\n        см. файл ") +
                 errorLogPath());
    QCOMPARE(s.prompter.boxes[1].caption, QStringLiteral("Ошибка выполнения команды!"));
    QVERIFY(s.waitIdle());
    QCOMPARE(s.window().status(), QStringLiteral("Запись не завершена"));
    if (readOnly)
        QVERIFY(!QFileInfo::exists(errorLogPath()));
    else
        QCOMPARE(readFile(dataFolder()), QByteArray("not a folder\n"));

    s.window().read();
    QVERIFY(QTest::qWaitFor([&] { return sim.repliesTo("ati4").size() == 1; }, kWaitMs));
    QVERIFY(s.waitReady());
}

void E2eFaults::hugeConfigFile_isRefusedQuickly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.cfg"));
    Session s;
    QVERIFY(s.show());
    zm::ConfigFileCommands *commands = s.form->configCommands();
    commands->setSavePathChooser([&path] { return path; });
    commands->setOpenPathChooser([&path] { return path; });
    // A real file of the window's settings, blown up to 10 MiB.
    s.takeSettings(zm::e2e::kZm21List);
    s.window().save();
    const QByteArray real = readFile(path);
    QVERIFY(!real.isEmpty());
    QByteArray huge = real;
    while (huge.size() < 10 * 1024 * 1024)
        huge += real;
    QVERIFY(writeFile(path, huge));
    const QStringList before = s.describeLike(zm::e2e::kZm21Shown);
    const QList<QByteArray> recent = commands->recentFiles().entries();

    QElapsedTimer clock;
    clock.start();
    s.window().open();
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(s.prompter.boxes.size(), 1);
    QCOMPARE(
        s.prompter.boxes[0].text,
        QStringLiteral("Ошибка открытия файла конфигурации\n\nФайл больше %1 байт.").arg(kMaxConfigFileSize));
    QCOMPARE(s.describeLike(zm::e2e::kZm21Shown), before);
    QCOMPARE(commands->recentFiles().entries(), recent);
    QCOMPARE(QFileInfo(path).size(), huge.size());
}

void E2eFaults::junkIniFile_startsWithAtMostFiveRecentFiles()
{
    QByteArray ini(4096, Qt::Uninitialized);
    QRandomGenerator random(20261215);
    for (char &c : ini)
        c = static_cast<char>(random.bounded(256));
    for (int n = 0; n < 10000; ++n)
        ini += "/tmp/zmconf-junk/settings" + QByteArray::number(n) + ".cfg\r\n";
    QDir().mkpath(QFileInfo(iniPath()).path());
    QVERIFY(writeFile(iniPath(), ini));

    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    QVERIFY(s.window().recentFiles().size() <= 5);
    QVERIFY(s.form->configCommands()->recentFiles().shown().size() <= 5);
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());
}

void E2eFaults::markupInModemReply_isShownLiterally()
{
    SimProcess sim;
    // The model name is "ZM" and the three bytes after it.
    QVERIFY2(sim.start({QStringLiteral("--model"), QStringLiteral("ZM<b>")}), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    QVERIFY(s.choosePort(sim));
    QTRY_VERIFY_WITH_TIMEOUT(!s.prompter.boxes.isEmpty(), kWaitMs);
    const QString text = s.prompter.boxes[0].text;
    QCOMPARE(text, QStringLiteral("  Обнаруженный модем ZM<b>\n\nпрограммой не поддерживается"));

    // The window's own boxes take such a text as plain text.
    zm::GuiPrompter gui(s.form.get());
    QString shown;
    int format = -1;
    QTimer::singleShot(0, s.form.get(), [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = box->text();
        format = int(box->textFormat());
        box->accept();
    });
    gui.message(text, s.prompter.boxes[0].caption, zm::MsgError);
    QCOMPARE(shown, text);
    QCOMPARE(format, int(Qt::PlainText));
}

void E2eFaults::markupInPortName_isShownLiterally()
{
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    const QString name = QStringLiteral("<i>x&y<br>");
    const QString link = portLink(name);
    QFile::remove(link);
    QVERIFY(QFile::link(QFileInfo(portLink(sim.portName())).symLinkTarget(), link));
    // The simulator's own link goes, so only the marked-up one leads to it.
    QVERIFY(QFile::remove(portLink(sim.portName())));

    Session s;
    QVERIFY(s.show());
    const QAction *item = portAction(s, name);
    QVERIFY(item);
    // An ampersand doubled, so it is shown and makes no mnemonic.
    QCOMPARE(item->text(), QStringLiteral("<i>x&&y<br>"));
    QVERIFY(s.form->serialDevice()->ChoosePort(QFile::encodeName(name)));
    QVERIFY(s.waitReady());
    const QLabel *panel = s.form->Panels[1];
    QVERIFY2(panel->text().startsWith(name + QLatin1Char(' ')), qPrintable(panel->text()));
    QCOMPARE(panel->textFormat(), Qt::PlainText);
    QFile::remove(link);
}

void E2eFaults::markupInRecentPath_isShownLiterally()
{
    const QByteArray path = "/tmp/zmconf-faults/<b>&x</b>.cfg";
    QDir().mkpath(QFileInfo(iniPath()).path());
    QVERIFY(writeFile(iniPath(), path + "\r\n"));

    Session s;
    QVERIFY(s.show());
    const QStringList items = s.window().recentFiles();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0], QStringLiteral("/tmp/zmconf-faults/<b>&&x</b>.cfg"));
    QCOMPARE(s.form->configCommands()->recentFiles().entries().value(0), path);
}

ZM_E2E_MAIN(E2eFaults)

#include "tst_e2e_faults.moc"
