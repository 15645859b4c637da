// SPDX-License-Identifier: GPL-3.0-or-later
// What received traffic costs the terminal window in memory, per byte
// received, with the window shown and no traffic limit (everything kept):
// once in the text view, once in hex view. The traffic is what a modem
// passing radio data on gives at 115200 baud: full 16 KiB receive blocks of
// text lines with CR LF, the event loop run after each as in the program.
// Resident memory (and, beside it, glibc's heap in use) is read once the
// view's scroll-back is full and again after 6.25 MiB more; the growth over
// the bytes received in between is the figure, what a long session costs
// per byte. The scroll-back's own cost, reached once, is the growth from an
// empty view until it is full. Exit status 1 when the text view costs more
// than 3 bytes a byte.
#include "core/TerminalMessage.h"
#include "terminal/TerminalForm.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kBlockBytes = 16384;
constexpr int kBlocks = 400; // 6.25 MiB
constexpr int kMostToFill = 256;
constexpr double kAllowedText = 3.0;

QByteArray streamBlock(quint64 &line)
{
    QByteArray block;
    block.reserve(kBlockBytes + 80);
    while (block.size() < kBlockBytes) {
        block += QByteArray::number(line++).rightJustified(8, '0');
        block += " stream data of the radio channel abcdefghijklmnopqrst\r\n";
    }
    block.truncate(kBlockBytes);
    return block;
}

qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<qint64>(info.uordblks + info.hblkhd);
}

// Resident memory of the process, bytes: what the pages really hold (a
// buffer's reserve that was never written costs nothing).
qint64 resident()
{
    long pages = 0, residentPages = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &residentPages) != 2)
            residentPages = 0;
        std::fclose(f);
    }
    return static_cast<qint64>(residentPages) * sysconf(_SC_PAGESIZE);
}

struct Cost {
    double residentPerByte = -1;
    double heapPerByte = -1;
    double scrollBackMiB = -1;
};

Cost measure(bool hex)
{
    QWidget mainWindow;
    mainWindow.setGeometry(50, 50, 400, 300);
    mainWindow.show();
    zm::terminal::TrafficJournal journal;
    auto form = std::make_unique<TTerminalForm>(&mainWindow, journal);
    if (auto *hexAction = form->findChild<QAction *>(QStringLiteral("HexAction")))
        hexAction->setChecked(hex);
    form->setTrafficLimitKiB(0);
    form->showTerminal();
    QCoreApplication::processEvents();
    const auto *view = form->findChild<QPlainTextEdit *>(QStringLiteral("TerminalWindow"));

    quint64 line = 0;
    int blocks = 0;
    auto feed = [&] {
        auto message = std::make_unique<TerminalMessage>();
        message->text = streamBlock(line);
        message->length = static_cast<std::uint32_t>(message->text.size());
        message->kind = kMessageReceived;
        form->AddMessage(std::move(message));
        QCoreApplication::processEvents();
        ++blocks;
    };
    feed();
    malloc_trim(0);
    const qint64 empty = resident();
    // Full once a line has left it (a view without a scroll-back: after 4 MiB).
    while (view->document()->blockCount() == blocks && blocks < kMostToFill)
        feed();
    malloc_trim(0);
    const qint64 full = resident();
    const qint64 heapFull = heapInUse();
    for (int i = 0; i < kBlocks; ++i)
        feed();
    malloc_trim(0);
    Cost cost;
    if (journal.size() != static_cast<std::size_t>(blocks))
        return cost;
    const double received = double(kBlocks) * kBlockBytes;
    cost.residentPerByte = double(resident() - full) / received;
    cost.heapPerByte = double(heapInUse() - heapFull) / received;
    cost.scrollBackMiB = double(full - empty) / (1024.0 * 1024.0);
    return cost;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The operator's own settings (hex view, a limit) must not reach the figures.
    qputenv("XDG_CONFIG_HOME", "/nonexistent-zmconf-bench");
    QApplication app(argc, argv);

    const Cost text = measure(false);
    const Cost hex = measure(true);
    std::printf("terminal memory: per byte received once the scroll-back is full, %d blocks of %d bytes, no "
                "limit (platform %s)\n",
                kBlocks, kBlockBytes, qPrintable(QGuiApplication::platformName()));
    std::printf("%6s  %18s  %14s  %20s\n", "view", "resident [B/byte]", "heap [B/byte]", "scroll-back [MiB]");
    std::printf("%6s  %18.2f  %14.2f  %20.1f\n", "text", text.residentPerByte, text.heapPerByte,
                text.scrollBackMiB);
    std::printf("%6s  %18.2f  %14.2f  %20.1f\n", "hex", hex.residentPerByte, hex.heapPerByte,
                hex.scrollBackMiB);
    if (text.residentPerByte < 0 || hex.residentPerByte < 0) {
        std::printf("FAIL: not every block reached the journal\n");
        return 1;
    }
    if (text.residentPerByte > kAllowedText) {
        std::printf("FAIL: text view %.2f > %.2f bytes a byte\n", text.residentPerByte, kAllowedText);
        return 1;
    }
    std::printf("OK: text view %.2f <= %.2f bytes a byte\n", text.residentPerByte, kAllowedText);
    return 0;
}
