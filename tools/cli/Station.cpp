// SPDX-License-Identifier: GPL-3.0-or-later
#include "Station.h"

#include "ChildJob.h"
#include "CliPrompter.h"
#include "CliText.h"
#include "ExitCodes.h"
#include "FailCause.h"
#include "FileSnapshot.h"
#include "Json.h"
#include "PortClaim.h"
#include "StationReport.h"

#include "comm/DeviceMap.h"
#include "comm/PortWatcher.h"
#include "comm/SerialDevice.h"
#include "core/StopSignals.h"
#include "dialogue/Protocol.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace zmcli {
namespace {

// The dialogue polls for a modem every 8 ticks; nothing here looks at the
// ports more often than that (the watch says at once when ports come and go).
constexpr int kPollMs = 8 * zm::proto::kTickMs;
// An idle unit is checked as the window checks an idle modem: after 58 ticks.
constexpr int kPresenceMs = 58 * zm::proto::kTickMs;
// A presence check waits this long for the unit to answer.
constexpr double kPresenceSeconds = 4;
// A port that cannot be opened is tried again after kPollMs, then twice as
// long each time, up to this.
constexpr int kBackoffMaxMs = 60000;
// Waiting for the first unit on a port that was already there, or for the
// next one on a port that stays: no end.
constexpr double kNoEndSeconds = 86400;

// An unreadable or absent file gives the same empty result as an empty one, so callers cannot tell
// the two apart. Trimming takes off the newline that sysfs puts after a value.
QByteArray readSmall(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4096).trimmed() : QByteArray();
}

// Each line is flushed at once, so a reader at the other end of a pipe sees a unit's result when
// it happens and not when a buffer fills.
void printLine(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = terminalText(text).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// Messages for the operator go to stderr; stdout carries nothing but the one result line per unit
// that finishUnit prints.
void note(const QString &text)
{
    printLine(stderr, QStringLiteral("zmconf-cli: station: ") + text);
}

// Qt leaves the UTC offset out of the ISO text of a plain local time. Converting to a fixed offset
// first makes it appear, as in 10:15:00.000+02:00, so the times in a report stay unambiguous
// across time zones and clock changes.
QString timeText(const QDateTime &time)
{
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

// Keeps the key in the report with an explicit null, where an empty string could be taken for a
// real value.
QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// "V1.40" -> {1, 40}; empty when it is no version.
QList<int> versionNumbers(const QString &text)
{
    // Anchored at both ends with exactly two numbers: "1.40" and "v1.40" match, while "V1" and
    // "1.4.2" give the empty list. Compiled once, since it is static.
    static const QRegularExpression pattern(QStringLiteral("^[Vv]?(\\d+)\\.(\\d+)$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toInt(), m.captured(2).toInt()};
}

// A .cfg read once into sealed memory: what every unit is given, whatever
// happens to the file afterwards. Children inherit the descriptor and read
// it through /proc/self/fd.
class FrozenProfile {
public:
    // The object owns the descriptor, so it has to outlive every child start and every use of
    // path().
    ~FrozenProfile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Reads, hashes, copies and seals, in that order. Meant to be called once per object; on false
    // the error text is set and the profile must not be used.
    bool freeze(const QString &path, QString *error)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = file.errorString();
            return false;
        }
        m_bytes = file.readAll();
        // readAll returns whatever it got and has no failure value of its own, so a read that
        // broke off halfway shows up only here.
        if (file.error() != QFileDevice::NoError) {
            *error = file.errorString();
            return false;
        }
        // Taken from the same bytes that go into the sealed copy, so the hash in the report
        // describes what the units are given even if the file changes later.
        m_hash = QString::fromLatin1(QCryptographicHash::hash(m_bytes, QCryptographicHash::Sha256).toHex());
        // Sealing has to be allowed at creation, or adding seals further down is refused.
        // Close-on-exec keeps the descriptor out of children by default; startChild hands it to
        // the writing ones explicitly.
        m_fd = ::memfd_create("zmconf-profile", MFD_CLOEXEC | MFD_ALLOW_SEALING);
        qsizetype done = 0;
        // A write may take fewer bytes than offered, so the loop goes on from where the last one
        // ended. An empty profile skips it, and the size comparison below still holds with 0 equal
        // to 0.
        while (m_fd >= 0 && done < m_bytes.size()) {
            const ssize_t n =
                ::write(m_fd, m_bytes.constData() + done, static_cast<size_t>(m_bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        // Catches a failed creation, a short copy and a refused seal in one test. The seals forbid
        // shrinking, growing and writing, and the last one forbids changing the set of seals.
        if (m_fd < 0 || done != m_bytes.size() ||
            ::fcntl(m_fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        return true;
    }
    int fd() const { return m_fd; }
    // /proc/self means the process that opens the path, so it works in a child only if the child
    // holds the same descriptor number. Opening it this way gives a fresh file position at the
    // start, although m_fd itself stands at the end after the copying.
    QString path() const { return QStringLiteral("/proc/self/fd/%1").arg(m_fd); }
    const QString &hash() const { return m_hash; }

private:
    QByteArray m_bytes;
    QString m_hash;
    int m_fd = -1;
};

class Station : public QObject {
public:
    // Prepares the lists and connections but touches no port; that begins with run(). The profile
    // is kept by reference and the report by pointer, so both must outlive the station.
    Station(const Request &request, const FrozenProfile &profile, StationReport *report)
        : m_request(request)
        , m_profile(profile)
        , m_report(report)
        , m_stationName(request.stationName.isEmpty() ? QSysInfo::machineHostName() : request.stationName)
        , m_startedAt(QDateTime::currentDateTime())
    {
        // Resolved once, so a link such as one under /dev/serial/by-id is later compared by the
        // device it leads to.
        for (const QByteArray &port : request.ports)
            m_wanted.append(canonical(port));
        m_consoles = consolePorts();
        connect(&m_watcher, &TPortWatcher::changed, this, &Station::scan);
        // Ports that could not be used are looked at again on their own
        // timers, and the watch says when ports come and go; this only
        // catches a port another program let go of. Reading the device map
        // costs a few milliseconds: every poll, it would be most of what a
        // waiting station costs.
        m_rescan.setInterval(kPresenceMs);
        m_rescan.setTimerType(Qt::VeryCoarseTimer);
        connect(&m_rescan, &QTimer::timeout, this, &Station::scan);
    }

    // Blocks in its own event loop until childEnded or a second signal leaves it, then prints the
    // totals and works out the exit code.
    int run()
    {
        // Set up before the first scan, so that a signal arriving while the first children start
        // already goes through stop().
        const zm::StopSignals stopSignals({SIGINT, SIGTERM, SIGHUP, SIGPIPE},
                                          [this](int signal) { stop(signal); });
        // Lives in this function until the loop has ended, which is why the lambda below may hold
        // it by reference.
        std::unique_ptr<QSocketNotifier> labels;
        if (!m_request.serialFrom.isEmpty()) {
            labels = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
            // At end of input a descriptor stays readable for good. Without switching the notifier
            // off it would fire again and again while the children finish.
            connect(labels.get(), &QSocketNotifier::activated, this, [this, &labels] {
                if (!readLabels())
                    labels->setEnabled(false);
            });
        }
        note((m_request.verify ? Cli::tr("writing %1 into every modem that appears, read back; Ctrl+C ends")
                               : Cli::tr("writing %1 into every modem that appears; Ctrl+C ends"))
                 .arg(m_request.file));
        note(Cli::tr("profile SHA-256 %1, station %2").arg(m_profile.hash(), m_stationName));
        // The ports found by this first scan are taken while m_scanned is still false, so they
        // wait with no end for a modem. Setting the flag earlier would report each port that has
        // nothing attached as a silent unit.
        scan();
        m_scanned = true;
        m_rescan.start();
        int code = m_loop.exec();
        m_rescan.stop();
        // Counts finished units. One that has its number but still waits for a label when the
        // station stops is in none of the four counters and so not in the yield.
        const int units = m_passed + m_failed + m_silent + m_interrupted;
        // With 9 passed out of 10 the yield reads 90.0. With no units at all it is given as 0.0,
        // which avoids dividing by zero.
        note(Cli::tr("%1 unit(s), %2 passed, %3 failed, %4 without answer, %5 interrupted; yield %6 %")
                 .arg(units)
                 .arg(m_passed)
                 .arg(m_failed)
                 .arg(m_silent)
                 .arg(m_interrupted)
                 .arg(units > 0 ? 100.0 * m_passed / units : 0.0, 0, 'f', 1));
        QStringList reasons;
        for (const auto &[kind, count] : m_failReasons)
            reasons << QStringLiteral("%1 %2").arg(kind).arg(count);
        if (!reasons.isEmpty())
            note(Cli::tr("failed: %1").arg(reasons.join(QStringLiteral(", "))));
        // ExitDone here means an orderly end, and the units decide the code: one interrupted unit
        // outweighs any number of failed ones. Any other code, from a report that failed, a run of
        // failures or a second signal, is kept as it is.
        if (code == ExitDone)
            code = m_interrupted > 0           ? ExitInterrupted
                   : (m_failed + m_silent) > 0 ? ExitCommandFailed
                                               : ExitDone;
        return code;
    }

private:
    // Waiting, Serving and Checking have a child at work, and childDone uses the phase to tell
    // whose result it holds. Resting and Present wait for the port's timer, and Labelled waits for
    // handOutLabels.
    enum class Phase {
        Waiting,  // a child polls the port until a modem answers
        Labelled, // a unit answered and waits for its label
        Serving,  // a child writes the unit
        Present,  // served; looked at now and then until it is gone
        Checking, // a child asks whether the unit is still there
        Resting,  // the port could not be used: tried again later
    };
    // What is known of the unit now on the port. It is replaced as a whole when the next one is
    // found, so nothing of the previous unit gets into the new one's report lines.
    struct Unit {
        int number = 0;
        QDateTime started;
        QString serial;
        QString usbSerial;
        QJsonValue model;
        QJsonValue version;
    };
    // Everything about one serial port, which may see many units in turn. Lambdas hold its
    // address, so it lives behind a unique_ptr and is removed only while it has no job; the timer
    // is a member and ends with it.
    struct Port {
        QByteArray name;
        Phase phase = Phase::Waiting;
        // Set from startChild until childDone has taken the result. A null pointer is what scan
        // and childEnded go by to know that no child can still report on this port.
        std::unique_ptr<ChildJob> job;
        PortClaim claim;
        QTimer timer;
        bool bounded = false; // the next wait ends after --timeout with NO-ANSWER
        // When the port turned up. It serves as the start time of a unit that never answered, as
        // there is no moment of answering to use.
        QDateTime takenAt;
        int backoffMs = kPollMs;
        bool toldClaimed = false;
        Unit unit;
    };

    // A name without a leading slash is a bare port name and is compared as it is. A path is
    // followed through its links, and one that does not resolve is kept as given.
    static QByteArray canonical(const QByteArray &port)
    {
        if (!port.startsWith('/'))
            return port;
        const QString path = QFileInfo(QFile::decodeName(port)).canonicalFilePath();
        return path.isEmpty() ? port : QFile::encodeName(path);
    }

    // With no port named, every port but the console ones is taken. Once ports are named, that
    // list alone decides, and each may be given by bare name, by device path or by a link to it.
    bool wanted(const zm::SerialDeviceStruct &port) const
    {
        if (m_wanted.isEmpty())
            return !m_consoles.contains(port.Name);
        return m_wanted.contains(port.Name) || m_wanted.contains(canonical(port.DevicePath));
    }

    QString owner() const
    {
        return Cli::tr("station %1 (PID %2)").arg(m_stationName).arg(QCoreApplication::applicationPid());
    }

    // Brings m_ports in line with the ports that exist now. Ports already known are left alone, so
    // it may run at any time and any number of times, from the watch, the slow timer or run().
    void scan()
    {
        if (m_stopping)
            return;
        const std::vector<zm::SerialDeviceStruct> ports = TSerialDevice::ListPorts();
        m_watcher.rewatch();
        for (auto it = m_ports.begin(); it != m_ports.end();) {
            const bool present =
                std::any_of(ports.begin(), ports.end(),
                            [&](const zm::SerialDeviceStruct &p) { return p.Name == it->first; });
            // The entry must stay while its job is set, because the job's callback holds a
            // reference to it. Once childDone has let go of the job, a later scan finds the port
            // still missing and removes it.
            Port &port = *it->second;
            // A child on a port that went away ends by itself and says so.
            if (present || port.job) {
                ++it;
                continue;
            }
            if (port.phase == Phase::Present || port.phase == Phase::Checking)
                note(Cli::tr("%1 gone").arg(QString::fromLocal8Bit(it->first)));
            // Otherwise the name would stay queued, and a new unit on a port of the same name
            // could be queued twice.
            m_awaitingLabel.erase(std::remove(m_awaitingLabel.begin(), m_awaitingLabel.end(), it->first),
                                  m_awaitingLabel.end());
            it = m_ports.erase(it);
        }
        for (const zm::SerialDeviceStruct &p : ports) {
            if (!p.Available || !wanted(p) || m_ports.count(p.Name))
                continue;
            auto port = std::make_unique<Port>();
            port->name = p.Name;
            // A port that turns up while the station runs is a unit plugged
            // in: it has --timeout to answer.
            port->bounded = m_scanned;
            port->takenAt = QDateTime::currentDateTime();
            port->timer.setSingleShot(true);
            port->timer.setTimerType(Qt::VeryCoarseTimer);
            Port *raw = port.get();
            connect(&port->timer, &QTimer::timeout, this, [this, raw] { timerFired(*raw); });
            // Entered in the map before take() starts a child, so that beginStop and childEnded,
            // which walk the map, know about that child from its first moment.
            m_ports[p.Name] = std::move(port);
            take(*raw);
        }
    }

    // Only Resting and Present use the timer. A timeout in any other phase does nothing.
    void timerFired(Port &port)
    {
        if (m_stopping)
            return;
        if (port.phase == Phase::Resting)
            take(port);
        else if (port.phase == Phase::Present)
            checkPresence(port);
    }

    // The wait is started first and doubled afterwards: kPollMs, then 2, 4 and 8 times that, until
    // the cap of 60000 ms. waitDone sets it back when a unit is found.
    void rest(Port &port)
    {
        port.phase = Phase::Resting;
        port.timer.start(port.backoffMs);
        port.backoffMs = std::min(port.backoffMs * 2, kBackoffMaxMs);
    }

    // Entry point for every new wait on a port: the first one, after a rest, and after a unit has
    // gone silent. The claim is taken once and then held across units, so no other holder can slip
    // in between two of them.
    void take(Port &port)
    {
        if (!port.claim.held()) {
            QString holder;
            if (!port.claim.take(port.name, owner(), &holder)) {
                // Said once for each stay of the port, since a claimed port is tried again for as
                // long as the other holder keeps it.
                if (!port.toldClaimed)
                    note(Cli::tr("%1 is claimed by %2; left alone")
                             .arg(QString::fromLocal8Bit(port.name), holder));
                port.toldClaimed = true;
                rest(port);
                return;
            }
        }
        port.phase = Phase::Waiting;
        // A unit plugged in while the station runs gets --timeout to answer. Otherwise the child
        // polls for up to 86400 s, one day, and waitDone simply starts another when that runs out.
        startChild(port, QStringLiteral("identify"), port.bounded ? m_request.timeoutSeconds : kNoEndSeconds);
    }

    // The same identify command as in the first wait, but short. The phase is set before the child
    // starts, since childDone reads it to know that this result is about presence and not about a
    // new unit.
    void checkPresence(Port &port)
    {
        port.phase = Phase::Checking;
        startChild(port, QStringLiteral("identify"), kPresenceSeconds);
    }

    // Runs this program again for one port and one command, with the station's own request as the
    // base. The port must have no child at this point, because assigning the job would destroy the
    // old one.
    void startChild(Port &port, const QString &command, double timeoutSeconds)
    {
        Request r = m_request;
        r.command = command;
        // What belongs to the station as a whole is taken out. The port is passed separately to
        // childArguments.
        r.output.clear();
        r.ports.clear();
        // Reading back, going on after an error and the file itself make sense only for a write;
        // an identify child gets none of them.
        r.keepGoing = m_request.keepGoing && command == QStringLiteral("write");
        r.verify = m_request.verify && command == QStringLiteral("write");
        r.file = command == QStringLiteral("write") ? m_profile.path() : QString();
        r.timeoutSeconds = timeoutSeconds;
        Port *raw = &port;
        port.job = std::make_unique<ChildJob>(port.name, childArguments(r, port.name),
                                              [this, raw](ChildJob &job) { childDone(*raw, job); });
        // The station keeps the claim while the child works on the port, so the child is given the
        // claim's descriptor along with its number in the environment.
        port.job->keepOpen(port.claim.fd());
        port.job->setVariable(QStringLiteral("ZMCONF_CLAIM_FD"), QString::number(port.claim.fd()));
        // The path in r.file names this descriptor by number, so a writing child without it could
        // not open the profile.
        if (command == QStringLiteral("write"))
            port.job->keepOpen(m_profile.fd());
        port.job->start();
    }

    // Every child ends up here whatever became of it. The job is let go first, because the
    // handlers below may start the next child on the same port, and childEnded takes a set job for
    // one still running.
    void childDone(Port &port, ChildJob &job)
    {
        // Deleted later: this runs inside the job's own signal.
        port.job.release()->deleteLater();
        const int code = job.exitCode();
        const QJsonObject result = job.result();
        // An absent model and a null one both mean that no modem answered.
        const bool answered =
            result.contains(QStringLiteral("model")) && !result.value(QStringLiteral("model")).isNull();
        switch (port.phase) {
        case Phase::Waiting:
            waitDone(port, code, result, answered);
            break;
        case Phase::Serving:
            unitDone(port, code, result, job.lastMessage());
            break;
        case Phase::Checking:
            // Only a clear lack of an answer ends the unit's stay. A busy port or any other error
            // says nothing about the unit, so it is taken as still present and asked again later;
            // otherwise the same unit could be served twice.
            if (!m_stopping && code == ExitNoModem && !answered) {
                note(Cli::tr("%1: the unit stopped answering; the next one that answers is a new unit")
                         .arg(QString::fromLocal8Bit(port.name)));
                // An empty port is normal between two units, so the coming wait has no end and
                // reports no NO-ANSWER.
                port.bounded = false;
                take(port);
            } else if (!m_stopping) {
                port.phase = Phase::Present;
                port.timer.start(kPresenceMs);
            }
            break;
        default:
            break;
        }
        // Needed after each child, since during a stop the last one to come in is what lets the
        // loop end.
        childEnded();
    }

    // Decides what a finished wait means: a unit that answered, a unit that stayed silent, nothing
    // yet, or a port that cannot be used. During a stop the result is dropped, so no new unit is
    // opened.
    void waitDone(Port &port, int code, const QJsonObject &result, bool answered)
    {
        if (m_stopping)
            return;
        // The limit holds for a single wait. It is cleared at once so that later waits on this
        // port have no end unless the port itself goes and comes back.
        const bool bounded = port.bounded;
        port.bounded = false;
        if ((answered && code == ExitDone) || code == ExitFileError) {
            port.backoffMs = kPollMs;
            Unit &unit = port.unit;
            unit = Unit();
            // Numbers run across all ports and are never reused, also for silent units, so they
            // follow the order in which units were found.
            unit.number = ++m_units;
            unit.started = QDateTime::currentDateTime();
            unit.usbSerial = usbSerialNumber(port.name);
            unit.model = result.value(QStringLiteral("model"));
            unit.version = result.value(QStringLiteral("version"));
            if (code == ExitFileError) {
                // A modem of no model this program knows: a unit all the same.
                if (!writeLine(port, QStringLiteral("START"), {}, {}))
                    return;
                finishUnit(port, QStringLiteral("FAIL"), result.value(QStringLiteral("outcome")).toObject(),
                           {});
                return;
            }
            // Without labels the unit is written at once. With them it joins the queue, and
            // handOutLabels may serve it straight away if a label was scanned beforehand.
            if (m_request.serialFrom.isEmpty()) {
                serve(port);
            } else {
                port.phase = Phase::Labelled;
                m_awaitingLabel.push_back(port.name);
                if (m_request.serialFrom == QStringLiteral("prompt"))
                    note(Cli::tr("%1: %2 found; scan its label")
                             .arg(QString::fromLocal8Bit(port.name), unit.model.toString()));
                handOutLabels();
            }
            return;
        }
        if (code == ExitNoModem && bounded) {
            // A unit plugged in that never answered.
            Unit &unit = port.unit;
            unit = Unit();
            unit.number = ++m_units;
            unit.started = port.takenAt;
            unit.usbSerial = usbSerialNumber(port.name);
            unit.model = QJsonValue(QJsonValue::Null);
            unit.version = QJsonValue(QJsonValue::Null);
            if (!writeLine(port, QStringLiteral("START"), {}, {}))
                return;
            QJsonObject outcome = outcomeJson(ExitNoModem, false);
            QJsonObject cause = plainCause(QStringLiteral("no-answer"));
            // The limit the unit was given, for the cause text and the report.
            cause.insert(QStringLiteral("seconds"), m_request.timeoutSeconds);
            outcome.insert(QStringLiteral("cause"), cause);
            finishUnit(port, QStringLiteral("NO-ANSWER"), outcome, {});
            return;
        }
        // An unlimited wait ran its full day without a modem. The port is taken again and no unit
        // is counted.
        if (code == ExitNoModem) {
            take(port);
            return;
        }
        // Busy, held exclusively, claimed, or gone: not a unit; the port is
        // looked at again later rather than at once.
        rest(port);
    }

    // Expects port.unit to be filled in. START is written before the modem is touched, so a unit
    // whose writing is cut short still has a trace in the report; if that line cannot be written,
    // the unit is not served.
    void serve(Port &port)
    {
        if (!writeLine(port, QStringLiteral("START"), {}, {}))
            return;
        const QString version = port.unit.version.toString();
        if (!m_request.requireVersion.isEmpty() && !versionAccepted(version)) {
            // The unit ends as a FAIL with the cause "version" before any write child exists, so
            // its settings stay untouched.
            QJsonObject outcome = outcomeJson(ExitFileError, false);
            QJsonObject cause = plainCause(QStringLiteral("version"));
            cause.insert(QStringLiteral("model"), port.unit.model);
            cause.insert(QStringLiteral("value"), version);
            cause.insert(QStringLiteral("expected"), m_request.requireVersion);
            outcome.insert(QStringLiteral("cause"), cause);
            finishUnit(port, QStringLiteral("FAIL"), outcome, {});
            return;
        }
        port.phase = Phase::Serving;
        startChild(port, QStringLiteral("write"), m_request.timeoutSeconds);
    }

    // A unit whose version is missing or unreadable is refused, as it cannot be shown to meet the
    // demand. The wanted text has already passed the same parser in runStation.
    bool versionAccepted(const QString &version) const
    {
        QString wanted = m_request.requireVersion;
        const bool atLeast = wanted.startsWith(QStringLiteral(">="));
        if (atLeast)
            wanted = wanted.mid(2);
        const QList<int> have = versionNumbers(version);
        const QList<int> need = versionNumbers(wanted);
        if (have.isEmpty())
            return false;
        // Lists compare number by number from the left, so V1.40 satisfies >=V1.9 because 40 is
        // more than 9; comparing as text would say the opposite. Without >= both numbers must be
        // equal.
        return atLeast ? have >= need : have == need;
    }

    // Turns the end of a writing child into one of the four results. It also runs during a stop,
    // so a unit cut off by the stop still gets its closing line.
    void unitDone(Port &port, int code, const QJsonObject &result, const QString &lastMessage)
    {
        QJsonObject outcome = result.value(QStringLiteral("outcome")).toObject();
        if (outcome.isEmpty()) {
            // The child died before it could say anything.
            outcome = outcomeJson(code, false, lastMessage);
            outcome.insert(QStringLiteral("cause"), plainCause(QStringLiteral("crashed")));
        }
        // The writing child asked the modem itself, so its answer replaces the one from the
        // identify run. If it got none, the earlier values stay.
        if (result.contains(QStringLiteral("model")) && !result.value(QStringLiteral("model")).isNull()) {
            port.unit.model = result.value(QStringLiteral("model"));
            port.unit.version = result.value(QStringLiteral("version"));
        }
        const QJsonObject cause = outcome.value(QStringLiteral("cause")).toObject();
        const QString kind = cause.value(QStringLiteral("kind")).toString();
        QString event;
        // The exit code alone makes a PASS. A lost port or a crashed child says nothing about the
        // quality of the unit, so these count as INTERRUPTED and stay out of the failure reasons
        // and the --stop-after count.
        if (code == ExitDone)
            event = QStringLiteral("PASS");
        else if (code == ExitInterrupted || kind == QStringLiteral("port-lost") ||
                 kind == QStringLiteral("port-error") || kind == QStringLiteral("crashed"))
            event = QStringLiteral("INTERRUPTED");
        else if (kind == QStringLiteral("no-answer"))
            event = QStringLiteral("NO-ANSWER");
        else
            event = QStringLiteral("FAIL");
        finishUnit(port, event, outcome, result.value(QStringLiteral("differences")).toArray());
    }

    // Closes the unit: counts it, prints its line, writes it to the report, then decides what the
    // port does next. Every path that wrote a START comes through here once.
    void finishUnit(Port &port, const QString &event, const QJsonObject &outcome,
                    const QJsonArray &differences)
    {
        const QJsonObject cause = outcome.value(QStringLiteral("cause")).toObject();
        if (event == QStringLiteral("PASS")) {
            ++m_passed;
            m_failsInARow = 0;
        } else if (event == QStringLiteral("FAIL")) {
            ++m_failed;
            // PASS alone clears the run. Silent and interrupted units leave it as it is, so FAIL,
            // NO-ANSWER, FAIL makes a run of 2.
            ++m_failsInARow;
            ++m_failReasons[cause.value(QStringLiteral("kind")).toString()];
        } else if (event == QStringLiteral("NO-ANSWER")) {
            ++m_silent;
        } else {
            ++m_interrupted;
        }
        QString modem = port.unit.model.toString();
        if (!port.unit.version.toString().isEmpty())
            modem += QLatin1Char(' ') + port.unit.version.toString();
        QString line = event + QLatin1Char(' ') + QString::fromLocal8Bit(port.name);
        if (!modem.isEmpty())
            line += QLatin1Char(' ') + modem;
        if (!port.unit.serial.isEmpty())
            line += Cli::tr(" (label %1)").arg(port.unit.serial);
        if (event != QStringLiteral("PASS"))
            line += QStringLiteral(": ") + causeText(cause);
        // A cause text may span lines, but whoever reads stdout counts on one line per unit.
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (!m_stdoutGone)
            printLine(stdout, line);
        // On failure writeLine has already begun the stop, so the port needs no next step. The
        // unit is in the counters by now and appears in the totals.
        if (!writeLine(port, event, outcome, differences))
            return;
        port.phase = Phase::Present;
        if (!m_stopping && event == QStringLiteral("NO-ANSWER")) {
            // Nothing to check the presence of: the port is waited on, and
            // whatever answers on it is a unit of its own.
            port.bounded = false;
            take(port);
        } else if (!m_stopping) {
            // The unit is still plugged in. Waiting for a modem now would find the same one and
            // write it again, so the port goes through presence checks until the unit is gone.
            port.timer.start(kPresenceMs);
        }
        // Zero means no limit. With --stop-after 3, the third FAIL with no PASS in between ends
        // the station, and its exit code is then ExitCommandFailed whatever the other units did.
        if (m_request.stopAfter > 0 && m_failsInARow >= m_request.stopAfter && !m_stopping) {
            note(Cli::tr("%1 unit(s) failed one after another; the line is stopped").arg(m_failsInARow));
            beginStop(ExitCommandFailed);
        }
    }

    // One line of the report; false when it could not be written, and the
    // station is then stopping.
    bool writeLine(const Port &port, const QString &event, const QJsonObject &outcome,
                   const QJsonArray &differences)
    {
        // Without --report the file was never opened, and a missing report must not count as a
        // failed write.
        if (!m_report->isOpen())
            return true;
        const QDateTime now = QDateTime::currentDateTime();
        const bool start = event == QStringLiteral("START");
        const Unit &unit = port.unit;
        QJsonObject o;
        o.insert(QStringLiteral("time"), timeText(now));
        o.insert(QStringLiteral("result"), event);
        // Station name, start time of the station and unit number. The START line and the closing
        // line of a unit share this value, and the start time keeps it apart from unit numbers of
        // an earlier run.
        o.insert(QStringLiteral("unit"),
                 QStringLiteral("%1/%2/%3")
                     .arg(m_stationName, m_startedAt.toString(QStringLiteral("yyyyMMddTHHmmss")))
                     .arg(unit.number));
        o.insert(QStringLiteral("station"), m_stationName);
        o.insert(QStringLiteral("operator"), textOrNull(m_request.operatorName));
        o.insert(QStringLiteral("tool_version"), QStringLiteral(ZM_VERSION));
        o.insert(QStringLiteral("profile_sha256"), m_profile.hash());
        o.insert(QStringLiteral("file"), m_request.file);
        o.insert(QStringLiteral("port"), QString::fromLocal8Bit(port.name));
        o.insert(QStringLiteral("usb_serial"), textOrNull(unit.usbSerial));
        o.insert(QStringLiteral("serial"), textOrNull(unit.serial));
        // Inserting an undefined value into a QJsonObject removes the key. Turning it into null
        // keeps the same set of keys on every line.
        o.insert(QStringLiteral("model"),
                 unit.model.isUndefined() ? QJsonValue(QJsonValue::Null) : unit.model);
        o.insert(QStringLiteral("version"),
                 unit.version.isUndefined() ? QJsonValue(QJsonValue::Null) : unit.version);
        // The option as it was given to the station, so it reads the same on every line of a run,
        // START included.
        o.insert(QStringLiteral("verified"), m_request.verify);
        o.insert(QStringLiteral("started"), timeText(unit.started));
        o.insert(QStringLiteral("ended"), start ? QJsonValue(QJsonValue::Null) : QJsonValue(timeText(now)));
        o.insert(QStringLiteral("differences"), differences);
        o.insert(QStringLiteral("outcome"), start ? QJsonValue(QJsonValue::Null) : QJsonValue(outcome));
        QString error;
        if (m_report->append(jsonLine(o), &error))
            return true;
        // Other children may still finish and try to write after the first failure. The message
        // appears once, and the stop has been set going already.
        if (!m_reportFailed) {
            m_reportFailed = true;
            note(Cli::tr("cannot write the report %1: %2; stopping, no further unit is served")
                     .arg(m_request.report, error));
            beginStop(ExitFileError);
        }
        return false;
    }

    // Called when stdin is readable. Returns false when no more labels can come, which makes the
    // caller switch the notifier off.
    bool readLabels()
    {
        char buffer[512];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0) {
            // A read may end in the middle of a label. After "A1", newline, "B" the label A1 is
            // queued and B stays in the buffer until its own newline arrives.
            m_labelBuffer.append(buffer, n);
            qsizetype end;
            while ((end = m_labelBuffer.indexOf('\n')) >= 0) {
                const QString label = QString::fromUtf8(m_labelBuffer.left(end)).trimmed();
                m_labelBuffer.remove(0, end + 1);
                if (!label.isEmpty())
                    m_labels.push_back(label);
            }
            handOutLabels();
            return true;
        }
        if (n < 0 && errno == EINTR)
            return true;
        if (!m_stopping) {
            note(Cli::tr("no more labels on stdin; ending"));
            beginStop(ExitDone);
        }
        return false;
    }

    // Pairs the oldest label with the unit that has waited longest. Called both when a label and
    // when a unit arrives, so either may come first.
    void handOutLabels()
    {
        while (!m_stopping && !m_labels.empty() && !m_awaitingLabel.empty()) {
            const QByteArray name = m_awaitingLabel.front();
            m_awaitingLabel.pop_front();
            auto found = m_ports.find(name);
            // A name whose port is no longer waiting is dropped without using up a label, which
            // then goes to the next unit in the queue.
            if (found == m_ports.end() || found->second->phase != Phase::Labelled)
                continue;
            found->second->unit.serial = m_labels.front();
            m_labels.pop_front();
            // May begin a stop if the START line cannot be written, hence the check of m_stopping
            // on every round.
            serve(*found->second);
        }
    }

    // The first signal ends the station in an orderly way, with each child finishing and each unit
    // getting its line. A second one leaves the loop at once with ExitInterrupted.
    void stop(int signal)
    {
        if (signal == SIGPIPE) {
            // Nobody reads stdout any more; the report is still the record.
            // Our own writes to it raise SIGPIPE again: not a second signal.
            m_stdoutGone = true;
            if (m_stopping)
                return;
        }
        if (m_stopping) {
            // A second signal: stop waiting for the children.
            m_loop.exit(ExitInterrupted);
            return;
        }
        note(Cli::tr("signal %1, ending").arg(signal));
        // ExitDone leaves the final code to run(), which derives it from the units.
        beginStop(ExitDone);
    }

    // The first reason to stop sets the exit code and later calls change nothing. Children are
    // asked to end, not abandoned: the loop runs on until each has reported through childDone.
    void beginStop(int code)
    {
        if (m_stopping)
            return;
        m_stopping = true;
        m_stopCode = code;
        m_rescan.stop();
        for (auto &[name, port] : m_ports) {
            port->timer.stop();
            if (port->job && port->job->running())
                port->job->terminate();
        }
        // With no child at work nobody else would call this, and the loop would never end.
        childEnded();
    }

    // Leaves the loop once a stop has begun and no port has a job any more.
    void childEnded()
    {
        if (!m_stopping)
            return;
        for (const auto &[name, port] : m_ports) {
            if (port->job)
                return;
        }
        // Deferred because a stop can begin inside the scan that run() makes before the loop
        // starts, where exit() would have no effect. A timer of 0 ms fires once the loop is
        // running.
        QTimer::singleShot(0, this, [this] { m_loop.exit(m_stopCode); });
    }

    const Request m_request;
    const FrozenProfile &m_profile;
    StationReport *m_report;
    const QString m_stationName;
    const QDateTime m_startedAt;
    QList<QByteArray> m_wanted;
    QList<QByteArray> m_consoles;
    TPortWatcher m_watcher;
    QTimer m_rescan;
    QEventLoop m_loop;
    // Keyed by port name. The Port objects stay at the same address however the map changes, which
    // the timer and job callbacks depend on.
    std::map<QByteArray, std::unique_ptr<Port>> m_ports;
    // Holds names, not pointers, so an entry cannot dangle when its port is removed; handOutLabels
    // looks each one up again.
    std::deque<QByteArray> m_awaitingLabel;
    std::deque<QString> m_labels;
    QByteArray m_labelBuffer;
    std::map<QString, int> m_failReasons;
    int m_units = 0;
    int m_passed = 0;
    int m_failed = 0;
    int m_silent = 0;
    int m_interrupted = 0;
    int m_failsInARow = 0;
    // Set by the first beginStop and handed to the loop by childEnded.
    int m_stopCode = ExitDone;
    bool m_scanned = false;
    bool m_stopping = false;
    bool m_reportFailed = false;
    // Set after SIGPIPE. Results then go to the report alone, if there is one.
    bool m_stdoutGone = false;
};

} // namespace

// Climbs from the tty's device directory to the first one with an idVendor file, which marks the
// USB device itself. For a typical ttyUSB0 that is two levels up: the port, its interface, then
// the device.
QString usbSerialNumber(const QByteArray &portName)
{
    const QString root = zm::deviceMapRoots().sysClassTty;
    QDir dir(QFileInfo(root + QLatin1Char('/') + QFile::decodeName(portName) + QStringLiteral("/device"))
                 .canonicalFilePath());
    // A port with no device behind it resolves to an empty path, which QDir shows as the current
    // directory. Searching upwards from there would look at unrelated directories.
    if (dir.path().isEmpty() || dir.path() == QStringLiteral("."))
        return QString();
    // The USB device is a few levels above the interface the tty hangs off.
    for (int level = 0; level < 4; ++level) {
        // Stops at the first USB device even if it has no serial file, and then gives an empty
        // text. Climbing on would reach the hub and report its number as the unit's.
        if (QFileInfo::exists(dir.filePath(QStringLiteral("idVendor"))))
            return QString::fromUtf8(readSmall(dir.filePath(QStringLiteral("serial"))));
        if (!dir.cdUp())
            break;
    }
    return QString();
}

// The kernel lists the names on one line with spaces between them: "tty0 ttyS0" gives two entries.
// If the file cannot be read the list holds one empty name, which matches no port.
QList<QByteArray> consolePorts()
{
    return readSmall(zm::deviceMapRoots().sysClassTty + QStringLiteral("/console/active")).split(' ');
}

// Makes every check that can refuse the start before a Station exists: the version demand, the
// file, its settings, then the report. A refusal therefore leaves all modems untouched.
int runStation(const Request &request)
{
    // A file size limit must give an error on the write, not end the station.
    std::signal(SIGXFSZ, SIG_IGN);
    CliPrompter prompter;
    // Uses the parser that versionAccepted uses later. Without this check a mistyped demand would
    // surface only once units are being judged against it.
    if (!request.requireVersion.isEmpty() &&
        versionNumbers(request.requireVersion.startsWith(QStringLiteral(">=")) ? request.requireVersion.mid(2)
                                                                               : request.requireVersion)
            .isEmpty()) {
        note(Cli::tr("--require-version wants a version such as V1.40 or >=V1.40"));
        return ExitUsage;
    }
    // The file is read once, here, and checked before any modem is touched;
    // what the units get is this reading, whatever happens to the file.
    FrozenProfile profile;
    QString error;
    if (!profile.freeze(request.file, &error)) {
        note(Cli::tr("cannot read %1: %2").arg(request.file, error));
        return ExitFileError;
    }
    ConfigSnapshot wanted;
    SettingIssues issues;
    // Checks the sealed copy and not the file by its name, so what was checked is exactly what the
    // children write.
    if (const int code = loadFileSnapshot(profile.path(), prompter, &wanted, &issues); code != ExitDone)
        return code;
    if (!issues.isEmpty() && !request.allowMissing) {
        note(Cli::tr("%1 lacks %2 setting(s); not started (--allow-missing writes the model's factory "
                     "values for them)")
                 .arg(request.file)
                 .arg(issues.size()));
        return ExitFileError;
    }
    StationReport report;
    // Opened last, so a start refused for the file or the version never touches the report. With
    // no --report it stays closed and writeLine does nothing.
    if (!request.report.isEmpty() && !report.open(request.report, &error)) {
        note(Cli::tr("cannot write the report %1: %2; not started").arg(request.report, error));
        return ExitFileError;
    }
    // Declared after the profile and the report it refers to, and so destroyed before them.
    Station station(request, profile, &report);
    return station.run();
}

} // namespace zmcli
