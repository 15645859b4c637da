// SPDX-License-Identifier: GPL-3.0-or-later
// RecentFiles::load on an ini file holding the input bytes. The entries keep
// the line limits, the shown part survives a save and a fresh load, and
// add() moves a path to the front.

#include "FuzzSupport.h"

#include "config/RecentFiles.h"

#include <QFile>

namespace {

QString iniPath;
QString savedPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    (void)argc;
    (void)argv;
    iniPath = zm::fuzz::tempDir() + QStringLiteral("/ZM21conf.ini");
    savedPath = zm::fuzz::tempDir() + QStringLiteral("/saved/ZM21conf.ini");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    {
        QFile file(iniPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size)) !=
                static_cast<qint64>(size))
            return 0;
    }
    RecentFiles recent;
    if (!recent.load(iniPath))
        zm::fuzz::broken("a readable ini file did not load");
    if (recent.entries().size() > RecentFiles::kShownMax)
        zm::fuzz::broken("more entries than lines read");
    for (const QByteArray &entry : recent.entries()) {
        if (entry.size() > RecentFiles::kLineChars || entry.contains('\r') || entry.contains('\n'))
            zm::fuzz::broken("an entry breaks the line limits");
    }

    const QList<QByteArray> shown = recent.shown();
    QFile::remove(savedPath);
    if (recent.save(savedPath) != !recent.isEmpty())
        zm::fuzz::broken("save result does not match the list");
    RecentFiles reloaded;
    if (reloaded.load(savedPath) && reloaded.entries() != shown)
        zm::fuzz::broken("the shown entries do not survive a save");

    // A path that is not first moves to the front and is listed once; the
    // first entry stays put (duplicates behind it are kept as read).
    if (recent.entries().size() > 1 && recent.entries().last() != recent.entries().first()) {
        const QByteArray last = recent.entries().last();
        // Straight from the list: add() must not lose a path that is one of
        // its own entries while it removes the duplicates.
        recent.add(recent.entries().last());
        if (recent.entries().first() != last || recent.entries().count(last) != 1)
            zm::fuzz::broken("add did not move the path to the front once");
    }
    return 0;
}
