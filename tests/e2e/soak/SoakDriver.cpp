// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window driven in a loop for a long run: it opens the given
// port as `zmconf --port` does, then reads the modem's settings and writes
// them back, again and again, until the time is up. After every cycle it
// rewrites a one-line status file ("cycles=N history=M boxes=B failures=F")
// for the soak script, which samples this process from outside.
#include "Session.h"

#include "app/Application.h"

#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QSaveFile>
#include <QTest>

#include <cstdio>

namespace {

bool writeStatus(const QString &path, const QByteArray &line)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(line + '\n') == line.size() + 1 && file.commit();
}

// One operation: queued by the click, then answered in full.
bool runOperation(zm::e2e::Session &s, void (zm::test::Window::*operation)())
{
    if (!s.waitReady())
        return false;
    zm::test::Window window = s.window();
    (window.*operation)();
    if (s.state.Dialogue.ModemQueries.empty() && s.state.Dialogue.PendingCode == QueryNone)
        return false;
    return s.waitReady();
}

} // namespace

int main(int argc, char **argv)
{
    // Not prepareEnvironment(): it would remove the simulator's port link.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zm::Application app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to open."),
                                  QStringLiteral("name"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("How long to run."),
                                     QStringLiteral("s"), QStringLiteral("60"));
    const QCommandLineOption status(QStringLiteral("status"), QStringLiteral("Status file."),
                                    QStringLiteral("file"));
    parser.addOptions({port, seconds, status});
    parser.process(app);
    if (!parser.isSet(port) || !parser.isSet(status)) {
        std::fputs("soak-driver: --port and --status are required\n", stderr);
        return 2;
    }

    int cycles = 0;
    int failures = 0;
    {
        zm::e2e::Session s;
        s.form->setStartPort(parser.value(port));
        if (!s.show() || !s.waitReady()) {
            std::fputs("soak-driver: the modem was not found\n", stderr);
            return 1;
        }
        const QDeadlineTimer deadline(qint64(parser.value(seconds).toInt()) * 1000);
        while (!deadline.hasExpired()) {
            const bool ok =
                runOperation(s, &zm::test::Window::read) && runOperation(s, &zm::test::Window::write);
            if (ok)
                ++cycles;
            else
                ++failures;
            const QByteArray line = "cycles=" + QByteArray::number(cycles) +
                                    " history=" + QByteArray::number(qulonglong(s.state.Terminal.size())) +
                                    " boxes=" + QByteArray::number(s.prompter.boxes.size()) +
                                    " failures=" + QByteArray::number(failures);
            writeStatus(parser.value(status), line);
        }
    }
    return failures == 0 && cycles > 0 ? 0 : 1;
}
