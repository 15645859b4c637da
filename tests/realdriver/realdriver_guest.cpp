// SPDX-License-Identifier: GPL-3.0-or-later
// Runs inside the test machine, on its real adapters, for the host's test,
// which pulls and plugs them: every step it reaches is one line on stdout.
//
//   realdriver_guest opens NODE... -- PROGRAM ARGS...
//       runs the program, then says "OPENS n": how often anybody opened the
//       nodes meanwhile (the kernel reports every open);
//   realdriver_guest write PORT
//       the window on PORT: "READY", then a write ("WRITING"), then the box
//       it shows ("BOX text", line ends as |) and "WAITING 1" while it waits
//       for the port to come back;
//   realdriver_guest follow PORT
//       the window on PORT: "READY", "LOST" when the port goes, and
//       "BACK name device" once it has reopened a port and the modem is ready.
#include "Session.h"
#include "comm/SerialDevice.h"
#include "support/OpenWatch.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace {

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

int fail(const QString &why)
{
    say(QStringLiteral("FAILED ") + why);
    return 1;
}

int runOpens(const QStringList &args)
{
    const qsizetype dash = args.indexOf(QStringLiteral("--"));
    if (dash < 1 || dash + 1 >= args.size())
        return fail(QStringLiteral("usage"));
    QList<QByteArray> nodes;
    for (qsizetype i = 0; i < dash; ++i)
        nodes << QFile::encodeName(args[i]);
    zm::test::OpenWatch watch(nodes);
    if (!watch.valid())
        return fail(QStringLiteral("cannot watch the nodes"));
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(args[dash + 1], args.mid(dash + 2));
    if (!program.waitForFinished(60000))
        return fail(QStringLiteral("program did not end"));
    say(QStringLiteral("EXIT %1").arg(program.exitCode()));
    say(QStringLiteral("OPENS %1").arg(watch.opens()));
    return 0;
}

int runWindow(const QString &scenario, const QString &port)
{
    zm::e2e::Session s;
    if (!s.show())
        return fail(QStringLiteral("no window"));
    TSerialDevice *device = s.form->serialDevice();
    if (!device->ChoosePort(QFile::encodeName(port)))
        return fail(QStringLiteral("no such port ") + port);
    if (!s.waitReady(30000))
        return fail(QStringLiteral("modem not ready: ") + s.window().status());
    say(QStringLiteral("READY ") + QString::fromLocal8Bit(device->PortName().value_or(QByteArray())));

    if (scenario == QStringLiteral("write")) {
        s.window().write();
        if (!QTest::qWaitFor([&] { return !s.form->centralWidget()->isEnabled(); }, 10000))
            return fail(QStringLiteral("the write did not start"));
        say(QStringLiteral("WRITING"));
        if (!QTest::qWaitFor([&] { return !s.prompter.boxes.isEmpty(); }, 120000))
            return fail(QStringLiteral("no box"));
        say(QStringLiteral("BOX ") +
            QString(s.prompter.boxes[0].text).replace(QLatin1Char('\n'), QLatin1Char('|')));
        say(QStringLiteral("WAITING %1").arg(device->WaitingForPort() ? 1 : 0));
        return 0;
    }
    if (scenario == QStringLiteral("follow")) {
        if (!QTest::qWaitFor([&] { return device->WaitingForPort(); }, 120000))
            return fail(QStringLiteral("the port was not lost"));
        say(QStringLiteral("LOST ") + QString::fromLocal8Bit(device->PortName().value_or(QByteArray())));
        if (!QTest::qWaitFor([&] { return !device->WaitingForPort(); }, 120000))
            return fail(QStringLiteral("the port did not come back"));
        if (!s.waitReady(30000))
            return fail(QStringLiteral("modem not ready again: ") + s.window().status());
        say(QStringLiteral("BACK ") + QString::fromLocal8Bit(device->PortName().value_or(QByteArray())) +
            QLatin1Char(' ') + s.window().portShown());
        return 0;
    }
    return fail(QStringLiteral("unknown scenario ") + scenario);
}

} // namespace

int main(int argc, char **argv)
{
    zm::e2e::prepareEnvironment();
    zm::Application app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.value(0) == QStringLiteral("opens"))
        return runOpens(args.mid(1));
    if (args.size() == 2)
        return runWindow(args[0], args[1]);
    return fail(QStringLiteral("usage"));
}
