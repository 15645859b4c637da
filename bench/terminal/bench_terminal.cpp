// SPDX-License-Identifier: GPL-3.0-or-later
// How much one block of traffic costs the terminal window when its view
// already holds 1,000 lines, and after 100,000 (its scroll-back full). The window is shown and the event
// loop runs after every block, as in the program, so the figures include
// the repaint. Each figure is the average over the last 1,000 blocks before
// the view reaches that size. Exit status 1 when the cost at 100,000 lines
// is more than 1.5 times the cost at 1,000.
#include "core/Cp1251.h"
#include "terminal/TerminalForm.h"
#include "terminal/TerminalText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kWindow = 1000;
constexpr double kAllowedRatio = 1.5;

// Traffic like a read of the settings: the command, then the modem's reply.
std::unique_ptr<TerminalMessage> trafficBlock(int i)
{
    auto message = std::make_unique<TerminalMessage>();
    if (i % 2 == 0) {
        message->text = QByteArrayLiteral("ati4\r\n\n");
        message->kind = kMessageSent;
    } else {
        message->text = QByteArrayLiteral("\r\nA1 B3 C0 D2 E1 F0 G5 H0 I1 J4 K0 L2 N1 ") +
                        QByteArray::number(i) + zm::cp1251(" Модем\r\nOK\r\n");
        message->kind = kMessageReceived;
    }
    message->length = static_cast<std::uint32_t>(message->text.size());
    return message;
}

struct Cost {
    double addMessageUs = 0;
    double withRepaintUs = 0;
};

// Appends blocks until the view holds `target` lines; times the last kWindow.
Cost appendUpTo(TTerminalForm &form, int &count, int target)
{
    while (count < target - kWindow) {
        form.AddMessage(trafficBlock(count++));
        if (count % 100 == 0)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();

    qint64 addNs = 0;
    QElapsedTimer total;
    total.start();
    while (count < target) {
        QElapsedTimer one;
        one.start();
        form.AddMessage(trafficBlock(count++));
        addNs += one.nsecsElapsed();
        QCoreApplication::processEvents();
    }
    const qint64 totalNs = total.nsecsElapsed();
    return {addNs / 1000.0 / kWindow, totalNs / 1000.0 / kWindow};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QWidget mainWindow;
    mainWindow.setGeometry(100, 100, 400, 300);
    mainWindow.show();
    zm::terminal::TrafficJournal journal;
    TTerminalForm form(&mainWindow, journal);
    form.showTerminal();
    QCoreApplication::processEvents();

    int count = 0;
    const Cost small = appendUpTo(form, count, 1000);
    const Cost large = appendUpTo(form, count, 100000);

    const auto *view = form.findChild<QPlainTextEdit *>(QStringLiteral("TerminalWindow"));
    const int lines = view ? view->document()->blockCount() : 0;
    const double ratio = large.withRepaintUs / small.withRepaintUs;

    std::printf("terminal: cost of one block, averaged over the last %d (platform %s)\n", kWindow,
                qPrintable(QGuiApplication::platformName()));
    std::printf("%12s  %18s  %22s\n", "lines", "AddMessage [us]", "AddMessage+paint [us]");
    std::printf("%12d  %18.2f  %22.2f\n", 1000, small.addMessageUs, small.withRepaintUs);
    std::printf("%12d  %18.2f  %22.2f\n", 100000, large.addMessageUs, large.withRepaintUs);
    std::printf("%12s  %18.2f  %22.2f\n", "ratio", large.addMessageUs / small.addMessageUs, ratio);
    std::printf("view lines %d, journal blocks %zu\n", lines, journal.size());

    // The view keeps its scroll-back; the journal keeps every block.
    int expectedLines = 0;
    qsizetype characters = 0;
    for (int i = count - 1; i >= 0 && characters <= TTerminalForm::kViewCharacters; --i, ++expectedLines)
        characters += 2 + zm::fromCp1251(zm::terminal::recordedText(trafficBlock(i)->text)).size() + 1;
    expectedLines = std::min(expectedLines, count);
    if (std::abs(lines - expectedLines) > 1 || journal.size() != 100000) {
        std::printf("FAIL: not every block reached the view's scroll-back and the journal\n");
        return 1;
    }
    if (ratio > kAllowedRatio) {
        std::printf("FAIL: cost grows with the journal (ratio %.2f > %.2f)\n", ratio, kAllowedRatio);
        return 1;
    }
    std::printf("OK: ratio %.2f <= %.2f\n", ratio, kAllowedRatio);
    return 0;
}
