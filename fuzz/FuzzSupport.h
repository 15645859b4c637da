// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the fuzz targets: one QCoreApplication for the whole run (timers,
// posted events and settings want one), a private temporary folder,
// and exactly-sized heap copies of the input so that AddressSanitizer reports
// a read even one byte past the end.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zm::fuzz {

inline void startApplication(int *argc, char ***argv)
{
    // Never destroyed: libFuzzer leaves through exit() from its own thread
    // of control, and Qt must not be torn down under it.
    new QCoreApplication(*argc, *argv);
}

// In memory where the system offers it: the file targets write several
// files per input.
inline const QString &tempDir()
{
    // A static object, so that the folder goes when libFuzzer calls exit().
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/zmfuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/zmfuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

// What the program's event loop would do between two blocks: deliver the
// events posted meanwhile (deferred deletes). Without it they
// pile up for the whole run, and every input looks like a leak to libFuzzer's
// leak check, which then scans the heap after each one.
inline void settleEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A heap block of exactly size bytes holding data (size 0 gives a block
// of zero bytes: any read of it is reported).
inline std::unique_ptr<char[]> exactCopy(const std::uint8_t *data, std::size_t size)
{
    std::unique_ptr<char[]> copy(new char[size]);
    if (size > 0)
        std::memcpy(copy.get(), data, size);
    return copy;
}

// An invariant of the code under test does not hold: stop as a crash would,
// so that libFuzzer keeps the input.
[[noreturn]] inline void broken(const char *what)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

} // namespace zm::fuzz
