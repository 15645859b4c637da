// SPDX-License-Identifier: GPL-3.0-or-later
#include "Station.h"

#include "ChildJob.h"
#include "CliPrompter.h"
#include "CliText.h"
#include "ExitCodes.h"
#include "FileSnapshot.h"
#include "Json.h"

#include "comm/DeviceMap.h"
#include "comm/PortWatcher.h"
#include "comm/SerialDevice.h"
#include "core/SafeFile.h"
#include "core/StopSignals.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTimer>

#include <cstdio>
#include <map>
#include <memory>

namespace zmcli {
namespace {

// Ports that are busy or not yet usable are looked at again this often; the
// watch only says when ports come and go.
constexpr int kRescanMs = 2000;
// The child waits for its modem this long before it is started over.
constexpr int kUnitWaitSeconds = 86400;

QByteArray readSmall(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4096).trimmed() : QByteArray();
}

void printLine(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = terminalText(text).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

class Station : public QObject {
public:
    explicit Station(const Request &request)
        : m_request(request)
    {
        m_unitRequest = request;
        m_unitRequest.command = QStringLiteral("write");
        m_unitRequest.output.clear();
        m_unitRequest.ports.clear();
        m_unitRequest.timeoutSeconds = kUnitWaitSeconds;
        for (const QByteArray &port : request.ports)
            m_wanted.append(canonical(port));
        m_consoles = consolePorts();
        connect(&m_watcher, &TPortWatcher::changed, this, &Station::scan);
        m_rescan.setInterval(kRescanMs);
        connect(&m_rescan, &QTimer::timeout, this, &Station::scan);
    }

    int run()
    {
        const zm::StopSignals stopSignals({SIGINT, SIGTERM}, [this](int signal) { stop(signal); });
        printLine(
            stderr,
            QStringLiteral("zmconf-cli: ") +
                (m_request.verify
                     ? Cli::tr("station: writing %1 into every modem that appears, read back; Ctrl+C ends")
                     : Cli::tr("station: writing %1 into every modem that appears; Ctrl+C ends"))
                    .arg(m_request.file));
        scan();
        m_rescan.start();
        const int code = m_loop.exec();
        m_rescan.stop();
        printLine(stderr,
                  QStringLiteral("zmconf-cli: ") + Cli::tr("station: %1 unit(s), %2 passed, %3 failed")
                                                       .arg(m_passed + m_failed)
                                                       .arg(m_passed)
                                                       .arg(m_failed));
        return code;
    }

private:
    struct Unit {
        std::unique_ptr<ChildJob> job; // while it is being served
        bool done = false;             // served; left alone until it goes away
    };

    static QByteArray canonical(const QByteArray &port)
    {
        if (!port.startsWith('/'))
            return port;
        const QString path = QFileInfo(QFile::decodeName(port)).canonicalFilePath();
        return path.isEmpty() ? port : QFile::encodeName(path);
    }

    bool wanted(const zm::SerialDeviceStruct &port) const
    {
        if (m_wanted.isEmpty())
            return !m_consoles.contains(port.Name);
        return m_wanted.contains(port.Name) || m_wanted.contains(canonical(port.DevicePath));
    }

    void scan()
    {
        if (m_stopping)
            return;
        const std::vector<zm::SerialDeviceStruct> ports = TSerialDevice::ListPorts();
        m_watcher.rewatch();
        // A unit is gone when its port has left the map.
        for (auto it = m_units.begin(); it != m_units.end();) {
            const bool present =
                std::any_of(ports.begin(), ports.end(),
                            [&](const zm::SerialDeviceStruct &p) { return p.Name == it->first; });
            if (!present && it->second.done) {
                printLine(stderr, QStringLiteral("zmconf-cli: ") +
                                      Cli::tr("station: %1 gone").arg(QString::fromLocal8Bit(it->first)));
                it = m_units.erase(it);
            } else {
                ++it;
            }
        }
        for (const zm::SerialDeviceStruct &port : ports) {
            if (!port.Available || !wanted(port) || m_units.count(port.Name))
                continue;
            Unit &unit = m_units[port.Name];
            m_serials[port.Name] = usbSerialNumber(port.Name);
            const QByteArray name = port.Name;
            unit.job = std::make_unique<ChildJob>(name, childArguments(m_unitRequest, name),
                                                  [this](ChildJob &job) { unitDone(job); });
            unit.job->start();
        }
    }

    void unitDone(ChildJob &job)
    {
        const QByteArray port = job.port();
        const int code = job.exitCode();
        const QJsonObject result = job.result();
        const bool answered =
            !result.value(QStringLiteral("model")).isNull() && result.contains(QStringLiteral("model"));
        auto found = m_units.find(port);
        // Deleted later: this runs inside the job's own signal.
        if (found != m_units.end() && found->second.job)
            found->second.job.release()->deleteLater();

        const bool cutOff = m_stopping && code == ExitInterrupted;
        const bool noUnit =
            !answered && (code == ExitNoModem || code == ExitPortError || code == ExitInterrupted);
        if (cutOff && answered) {
            m_cutOff = true;
            printLine(
                stderr,
                QStringLiteral("zmconf-cli: ") +
                    Cli::tr("station: %1 was cut off before it was done").arg(QString::fromLocal8Bit(port)));
        } else if (!noUnit) {
            report(port, code, result, job.lastMessage());
        }
        if (m_stopping) {
            if (--m_running <= 0)
                m_loop.exit(m_cutOff ? ExitInterrupted : m_failed > 0 ? ExitCommandFailed : ExitDone);
            return;
        }
        if (found == m_units.end())
            return;
        if (noUnit) {
            // Nobody answered before the port went away or the wait ran out:
            // not a unit; the port is looked at afresh.
            m_units.erase(found);
        } else {
            found->second.done = true;
        }
        QTimer::singleShot(0, this, &Station::scan);
    }

    void report(const QByteArray &port, int code, const QJsonObject &result, const QString &message)
    {
        const bool pass = code == ExitDone;
        pass ? ++m_passed : ++m_failed;
        QString modem = result.value(QStringLiteral("model")).toString();
        const QString version = result.value(QStringLiteral("version")).toString();
        if (!version.isEmpty())
            modem += QLatin1Char(' ') + version;
        const QJsonArray differences = result.value(QStringLiteral("differences")).toArray();
        QString line = QStringLiteral("%1 %2 %3")
                           .arg(pass ? QStringLiteral("PASS") : QStringLiteral("FAIL"),
                                QString::fromLocal8Bit(port), modem);
        QStringList texts;
        for (const QJsonValue &d : differences)
            texts << d.toObject().value(QStringLiteral("text")).toString();
        if (!texts.isEmpty())
            line += QStringLiteral(": ") + texts.join(QStringLiteral("; "));
        else if (!pass)
            line += QStringLiteral(": ") + message;
        printLine(stdout, line);

        if (m_request.report.isEmpty())
            return;
        QJsonObject o;
        o.insert(QStringLiteral("time"), QDateTime::currentDateTime()
                                             .toOffsetFromUtc(QDateTime::currentDateTime().offsetFromUtc())
                                             .toString(Qt::ISODateWithMs));
        o.insert(QStringLiteral("port"), QString::fromLocal8Bit(port));
        const QString serial = m_serials.value(port);
        o.insert(QStringLiteral("usb_serial"),
                 serial.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(serial));
        o.insert(QStringLiteral("file"), m_request.file);
        o.insert(QStringLiteral("model"), result.value(QStringLiteral("model")));
        o.insert(QStringLiteral("version"), result.value(QStringLiteral("version")));
        o.insert(QStringLiteral("result"), pass ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
        o.insert(QStringLiteral("verified"), m_request.verify);
        o.insert(QStringLiteral("differences"), differences);
        o.insert(QStringLiteral("outcome"),
                 outcomeJson(code, !differences.isEmpty(), pass ? QString() : message));
        const QByteArray bytes = jsonLine(o);
        zm::FileFailure failure;
        if (!zm::writeFileSafely(m_request.report, bytes, zm::FileWriter::Mode::Append, &failure))
            printLine(stderr, QStringLiteral("zmconf-cli: ") +
                                  Cli::tr("station: cannot append to %1").arg(m_request.report) +
                                  QStringLiteral(": ") + zm::fileFailureText(failure));
    }

    void stop(int signal)
    {
        if (m_stopping) {
            // A second signal: stop waiting for the children.
            m_loop.exit(ExitInterrupted);
            return;
        }
        m_stopping = true;
        printLine(stderr, QStringLiteral("zmconf-cli: ") + Cli::tr("station: signal %1, ending").arg(signal));
        m_running = 0;
        for (auto &[port, unit] : m_units) {
            if (unit.job && unit.job->running()) {
                ++m_running;
                unit.job->terminate();
            }
        }
        if (m_running == 0)
            m_loop.exit(m_failed > 0 ? ExitCommandFailed : ExitDone);
    }

    const Request m_request;
    Request m_unitRequest;
    QList<QByteArray> m_wanted;
    QList<QByteArray> m_consoles;
    TPortWatcher m_watcher;
    QTimer m_rescan;
    QEventLoop m_loop;
    std::map<QByteArray, Unit> m_units;
    QHash<QByteArray, QString> m_serials;
    int m_passed = 0;
    int m_failed = 0;
    int m_running = 0;
    bool m_stopping = false;
    bool m_cutOff = false;
};

} // namespace

QString usbSerialNumber(const QByteArray &portName)
{
    const QString root = zm::deviceMapRoots().sysClassTty;
    QDir dir(QFileInfo(root + QLatin1Char('/') + QFile::decodeName(portName) + QStringLiteral("/device"))
                 .canonicalFilePath());
    if (dir.path().isEmpty() || dir.path() == QStringLiteral("."))
        return QString();
    // The USB device is a few levels above the interface the tty hangs off.
    for (int level = 0; level < 4; ++level) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("idVendor"))))
            return QString::fromUtf8(readSmall(dir.filePath(QStringLiteral("serial"))));
        if (!dir.cdUp())
            break;
    }
    return QString();
}

QList<QByteArray> consolePorts()
{
    return readSmall(zm::deviceMapRoots().sysClassTty + QStringLiteral("/console/active")).split(' ');
}

int runStation(const Request &request)
{
    // The file is checked once, before any modem is touched.
    CliPrompter prompter;
    ConfigSnapshot wanted;
    if (const int code = loadFileSnapshot(request.file, prompter, &wanted); code != ExitDone)
        return code;
    Station station(request);
    return station.run();
}

} // namespace zmcli
