// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/DeviceMap.h"

#include "comm/LockTable.h"
#include "comm/posix/SerialPort.h"
#include "core/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zm {

namespace {

// Builds the list of serial ports from two sources, the kernel's tty folder and a folder of
// symbolic links to virtual ports, and tells for each port whether it can be opened and why not.
// The private readers take the roots and a lock table as parameters, so one call works on one
// consistent set of paths and locks. Kernel ports are read first, live links with unused names are
// added, and the result is sorted by name. Resolving a name and listing the ports both start from
// that map. The roots are the only shared state and are copied out under this mutex.
QMutex rootsLock;
bool rootsSet = false;
DeviceMapRoots roots;

// The UUCP lock folder is writable by everyone: what stands there may be a
// FIFO or a link to /dev/zero, which must not hold up the port list.
QByteArray readSmallFile(const QString &path)
{
    // A failed read gives an empty array, so callers treat a missing, unreadable or empty file
    // alike.
    QByteArray text;
    return readFileSafely(path, 4096, &text) ? text : QByteArray();
}

bool processAlive(qint64 pid)
{
    // Signal 0 delivers nothing and only tests that the process exists; EPERM means it exists but
    // belongs to someone else. Zero and negative numbers are refused first because kill would take
    // them as process groups.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// A UUCP lock file names its owner in ASCII (HDB) or as a binary int; one
// whose owner is gone is stale and holds nothing.
std::optional<qint64> uucpHolder(const QString &folder, const QByteArray &device)
{
    if (folder.isEmpty())
        return std::nullopt;
    // For the device name ttyUSB0 this reads LCK..ttyUSB0 in the lock folder.
    const QByteArray text = readSmallFile(folder + QStringLiteral("/LCK..") + QFile::decodeName(device));
    if (text.isEmpty())
        return std::nullopt;
    qint64 pid = 0;
    // Exactly four bytes are taken as a native-endian int; any other length is parsed as decimal
    // text. Text that is no number gives 0, which processAlive rejects, so such a file holds
    // nothing.
    if (text.size() == 4) {
        qint32 binary = 0;
        std::memcpy(&binary, text.constData(), 4);
        pid = binary;
    } else {
        pid = text.trimmed().toLongLong();
    }
    return processAlive(pid) ? std::optional<qint64>(pid) : std::nullopt;
}

// Without a usable PID the text is just the word for busy. With one it grows to, for example,
// "занят — cat (PID 1234)".
QString busyReason(std::optional<qint64> pid)
{
    QString reason = QCoreApplication::translate("zm::DeviceMap", "занят");
    if (!pid || *pid <= 0)
        return reason;
    // The holder may have exited by now, in which case this read is empty and the PID is shown
    // alone.
    const QByteArray name = readSmallFile(QStringLiteral("/proc/%1/comm").arg(*pid)).trimmed();
    if (!name.isEmpty())
        return reason + QStringLiteral(" — ") + QString::fromLocal8Bit(name) +
               QStringLiteral(" (PID %1)").arg(*pid);
    return reason + QStringLiteral(" (PID %1)").arg(*pid);
}

// Names the group that would let us in, and whether joining it has not yet
// reached this session (a new login is needed for that).
QString accessReason(const struct stat &st)
{
    QString reason = QCoreApplication::translate("zm::DeviceMap", "нет доступа");
    const group *g = ::getgrgid(st.st_gid);
    // The group is named only if membership would really help: it needs both read and write, so
    // mode 0660 qualifies while 0640 does not. The root group is never suggested.
    if (!g || (st.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP) || st.st_gid == 0)
        return reason;
    reason += QCoreApplication::translate("zm::DeviceMap", " — группа ") + QString::fromLocal8Bit(g->gr_name);
    if (const passwd *pw = ::getpwuid(::geteuid())) {
        std::vector<gid_t> groups(64);
        int n = static_cast<int>(groups.size());
        // This asks the group database, not the running process. When 64 places are too few the
        // call returns -1 and leaves the needed count in n, so the second call has room for all of
        // them.
        if (::getgrouplist(pw->pw_name, pw->pw_gid, groups.data(), &n) < 0) {
            groups.resize(static_cast<size_t>(n));
            ::getgrouplist(pw->pw_name, pw->pw_gid, groups.data(), &n);
        }
        // Cuts the vector to the groups actually found; the unused places hold 0 and must not be
        // searched.
        groups.resize(static_cast<size_t>(std::max(n, 0)));
        // The database already lists the user in the group although access was refused, so the
        // session's credentials are older than the membership.
        if (std::find(groups.begin(), groups.end(), st.st_gid) != groups.end())
            reason += QCoreApplication::translate("zm::DeviceMap", " (войдите в систему заново)");
    }
    return reason;
}

// The USB device a tty hangs off: the folder with idVendor, a few levels up.
QString usbDeviceDir(const QString &deviceDir)
{
    QDir dir(deviceDir);
    // Looks at the starting folder and up to three parents. For a path ending in
    // 1-2/1-2:1.0/ttyUSB0 the first two levels have no idVendor, and the third, 1-2, is the
    // device.
    for (int level = 0; level < 4; ++level) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("idVendor"))))
            return dir.path();
        if (!dir.cdUp())
            break;
    }
    return QString();
}

QString usbDescription(const QString &usbDir)
{
    if (usbDir.isEmpty())
        return QString();
    auto read = [&](const char *file) {
        return QString::fromUtf8(readSmallFile(usbDir + QLatin1Char('/') + QLatin1String(file))).trimmed();
    };
    const QString product = read("product");
    const QString manufacturer = read("manufacturer");
    // With one of the two missing, the sum is simply the other one, or empty when both are.
    if (product.isEmpty() || manufacturer.isEmpty())
        return product + manufacturer;
    return product + QStringLiteral(" (") + manufacturer + QLatin1Char(')');
}

QByteArray usbSerialIdentity(const QString &usbDir)
{
    if (usbDir.isEmpty())
        return QByteArray();
    const QByteArray serial = readSmallFile(usbDir + QStringLiteral("/serial")).trimmed();
    // Vendor and product alone would be equal for two adapters of the same type, so without a
    // serial number there is no identity here. With one the result looks like usb/1a2b:3c4d:A1.
    if (serial.isEmpty())
        return QByteArray();
    return "usb/" + readSmallFile(usbDir + QStringLiteral("/idVendor")).trimmed() + ':' +
           readSmallFile(usbDir + QStringLiteral("/idProduct")).trimmed() + ':' + serial;
}

bool isVirtualDevice(const QString &canonical)
{
    // Expects a resolved sysfs path; kernel devices with no hardware parent live under this
    // folder.
    return canonical.contains(QStringLiteral("/devices/virtual/"));
}

// A serial-core port whose type file says PORT_UNKNOWN has no UART behind it.
bool noUart(const QString &ttyDir)
{
    const QByteArray type = readSmallFile(ttyDir + QStringLiteral("/type")).trimmed();
    // A missing or unreadable type file does not count as "no UART", so the port stays in the
    // list.
    return !type.isEmpty() && type == "0";
}

// canonical device path -> by-id link name
QHash<QString, QByteArray> byIdNames(const QString &dev)
{
    QHash<QString, QByteArray> names;
    const QDir byId(dev + QStringLiteral("/serial/by-id"));
    // QDir::System is needed because links to device nodes are neither plain files nor folders and
    // would otherwise be left out.
    const auto infos = byId.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : infos) {
        const QString target = info.canonicalFilePath();
        // A link whose target is gone has an empty canonical path and is skipped. If several links
        // lead to one device, the last one read stays.
        if (!target.isEmpty())
            names.insert(target, "by-id/" + QFile::encodeName(info.fileName()));
    }
    return names;
}

bool isTerminal(const QByteArray &path)
{
    return posix::nodeKind(path) == posix::NodeKind::Terminal;
}

void readKernelPorts(const DeviceMapRoots &r, std::vector<DeviceMapEntry> &out)
{
    const QDir ttys(r.sysClassTty);
    const auto names = ttys.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    if (names.isEmpty())
        return;
    const QHash<QString, QByteArray> byId = byIdNames(r.dev);
    for (const QString &name : names) {
        const QString ttyDir = ttys.filePath(name);
        const QString device = QFileInfo(ttyDir + QStringLiteral("/device")).canonicalFilePath();
        // A tty without a device link, such as a virtual console, resolves to an empty path and is
        // dropped together with virtual devices.
        if (device.isEmpty() || isVirtualDevice(device))
            continue;
        if (name.startsWith(QStringLiteral("ttyS")) && noUart(ttyDir))
            continue;
        DeviceMapEntry e;
        e.name = QFile::encodeName(name);
        e.devicePath = QFile::encodeName(QDir(r.dev).filePath(name));
        // The sysfs entry alone is not enough: the node under the device folder must exist and be
        // a terminal.
        if (!isTerminal(e.devicePath))
            continue;
        const QString usb = usbDeviceDir(device);
        e.description = usbDescription(usb);
        // The identity is taken from the best source that has one: the by-id link, then the USB
        // serial number, then the port name. The prefixes keep values from different sources from
        // being equal by chance.
        e.identity = byId.value(QFileInfo(QFile::decodeName(e.devicePath)).canonicalFilePath());
        if (e.identity.isEmpty())
            e.identity = usbSerialIdentity(usb);
        if (e.identity.isEmpty())
            e.identity = "name/" + e.name;
        out.push_back(std::move(e));
    }
}

// Only Live links enter the device map. Abandoned means a lock file exists that nobody holds,
// Dangling that the target is missing. NotTerminal is kept apart because resolvePort still returns
// the target of such a link.
enum class LinkState { Live, Abandoned, Dangling, NotTerminal };

// providerPid stays 0 unless a lock file with a holder was found; stamp is filled only when there
// is no lock file.
struct VirtualLink {
    QByteArray name;
    QByteArray target;
    LinkState state;
    qint64 providerPid;
    QByteArray stamp;
};

// Every symbolic link of the virtual-ports folder, with what became of it.
std::vector<VirtualLink> readVirtualLinks(const DeviceMapRoots &r, const LockTable &locks)
{
    std::vector<VirtualLink> links;
    if (r.virtualPorts.isEmpty())
        return links;
    const QDir folder(r.virtualPorts);
    const auto infos = folder.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : infos) {
        if (!info.isSymLink())
            continue;
        VirtualLink link{QFile::encodeName(info.fileName()),
                         QFile::encodeName(info.symLinkTarget()),
                         LinkState::Live,
                         0,
                         {}};
        struct stat lockSt {};
        const QByteArray lockFile = QFile::encodeName(info.filePath()) + ".lock";
        // The file "<link>.lock" beside the link decides whether its provider is alive. lstat
        // keeps a symbolic link under that name from being followed to some other file.
        if (::lstat(lockFile.constData(), &lockSt) == 0) {
            const std::optional<qint64> holder = locks.holder(lockSt);
            if (!holder)
                link.state = LinkState::Abandoned;
            else
                link.providerPid = *holder;
        } else {
            // With no lock file there is no provider to ask, so the link is marked by its own
            // device, inode and change time. lstat is needed here, as stat would describe the
            // target. A link made anew under the same name normally gets another stamp.
            struct stat linkSt {};
            if (::lstat(QFile::encodeName(info.filePath()).constData(), &linkSt) == 0)
                link.stamp = QByteArray::number(quint64(linkSt.st_dev)) + ':' +
                             QByteArray::number(quint64(linkSt.st_ino)) + ':' +
                             QByteArray::number(qint64(linkSt.st_ctim.tv_sec)) + '.' +
                             QByteArray::number(qint64(linkSt.st_ctim.tv_nsec));
        }
        // An abandoned link keeps that state whatever its target is: the pty number may since have
        // gone to another program.
        if (link.state == LinkState::Live) {
            const posix::NodeKind kind = posix::nodeKind(link.target);
            if (kind == posix::NodeKind::Missing)
                link.state = LinkState::Dangling;
            else if (kind != posix::NodeKind::Terminal)
                link.state = LinkState::NotTerminal;
        }
        links.push_back(std::move(link));
    }
    return links;
}

std::vector<DeviceMapEntry> readDeviceMap(const DeviceMapRoots &r, const LockTable &locks)
{
    std::vector<DeviceMapEntry> entries;
    readKernelPorts(r, entries);
    for (const VirtualLink &link : readVirtualLinks(r, locks)) {
        if (link.state != LinkState::Live)
            continue;
        // Names are unique in the map: a kernel port wins over a virtual link of the same name, as
        // kernel ports are already in the list.
        const bool taken = std::any_of(entries.begin(), entries.end(),
                                       [&](const DeviceMapEntry &e) { return e.name == link.name; });
        if (taken)
            continue;
        DeviceMapEntry e;
        e.name = link.name;
        e.devicePath = link.target;
        e.identity = "virtual/" + link.name;
        e.providerPid = link.providerPid;
        e.linkStamp = link.stamp;
        entries.push_back(std::move(e));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const DeviceMapEntry &x, const DeviceMapEntry &y) {
        return naturalLess(x.name, y.name);
    });
    return entries;
}

// The UUCP lock name of a device: its path under /dev with '/' made '_'.
QByteArray uucpName(const QByteArray &name, const QByteArray &devicePath)
{
    // Resolving links first gives one device one lock name: /dev/pts/3 becomes pts_3, and a by-id
    // link leading to /dev/ttyUSB0 becomes ttyUSB0. A path that does not resolve into /dev/ falls
    // back to the port's name.
    const QString canonical = QFileInfo(QFile::decodeName(devicePath)).canonicalFilePath();
    if (canonical.startsWith(QStringLiteral("/dev/")))
        return QFile::encodeName(canonical.mid(5)).replace('/', '_');
    return name;
}

} // namespace

DeviceMapRoots defaultDeviceMapRoots()
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    DeviceMapRoots r;
    r.sysClassTty = QStringLiteral("/sys/class/tty");
    r.dev = QStringLiteral("/dev");
    // Without a runtime folder this stays empty, and readVirtualLinks then reports no links
    // instead of searching a path relative to the working folder.
    r.virtualPorts = runtime.isEmpty() ? QString() : runtime + QStringLiteral("/zmconf/ports");
    return r;
}

void setDeviceMapRoots(const DeviceMapRoots &r)
{
    // Replaces the roots for later calls; a listing already running goes on with the copy it took.
    QMutexLocker lock(&rootsLock);
    roots = r;
    rootsSet = true;
}

DeviceMapRoots deviceMapRoots()
{
    QMutexLocker lock(&rootsLock);
    // The defaults are worked out on first use, and only if no roots were set before.
    if (!rootsSet) {
        roots = defaultDeviceMapRoots();
        rootsSet = true;
    }
    return roots;
}

// Orders names with their digit runs taken as numbers, so ttyUSB2 comes before ttyUSB10. It is a
// strict order, as sorting requires: equal names are not less than each other.
bool naturalLess(const QByteArray &a, const QByteArray &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = a[i] >= '0' && a[i] <= '9';
        const bool db = b[j] >= '0' && b[j] <= '9';
        if (da && db) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei] >= '0' && a[ei] <= '9')
                ++ei;
            while (ej < b.size() && b[ej] >= '0' && b[ej] <= '9')
                ++ej;
            // Compare the digit runs as numbers: skip leading zeros, then length, then digits.
            qsizetype zi = i, zj = j;
            // Stops before the last digit, so a run of zeros such as "000" still compares as "0".
            while (zi + 1 < ei && a[zi] == '0')
                ++zi;
            while (zj + 1 < ej && b[zj] == '0')
                ++zj;
            // Without leading zeros the longer run is the larger number: for "2" and "10" the
            // lengths are 1 and 2, so "2" is less. No conversion takes place, so runs of any
            // length cannot overflow.
            if (ei - zi != ej - zj)
                return ei - zi < ej - zj;
            for (; zi < ei; ++zi, ++zj)
                if (a[zi] != b[zj])
                    return a[zi] < b[zj];
            i = ei;
            j = ej;
        } else {
            // Compared as unsigned so that bytes above 127 sort after ASCII whether or not char is
            // signed.
            if (a[i] != b[j])
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
            ++i;
            ++j;
        }
    }
    // At least one name is used up here; the one with nothing left goes first, so "tty" precedes
    // "ttyS0".
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    // Reached when the names differ at most in leading zeros. Plain byte order then separates
    // them: "tty07" comes before "tty7".
    return a < b;
}

std::vector<DeviceMapEntry> readDeviceMap()
{
    const DeviceMapRoots r = deviceMapRoots();
    return readDeviceMap(r, LockTable(r.lockTable));
}

QByteArray resolvePort(const QByteArray &name)
{
    // An absolute path is returned as given, with no check that it exists or is a terminal.
    if (name.startsWith('/'))
        return name;
    // A relative path is no port name and resolves to nothing, as does an empty name.
    if (name.isEmpty() || name.contains('/'))
        return QByteArray();
    const DeviceMapRoots r = deviceMapRoots();
    const LockTable locks(r.lockTable);
    for (const DeviceMapEntry &e : readDeviceMap(r, locks))
        if (e.name == name)
            return e.devicePath;
    // A link to something other than a terminal is not in the map, yet its target is returned so
    // that nonTerminalReason can tell what stands there. Abandoned and dangling links give an
    // empty result.
    for (const VirtualLink &link : readVirtualLinks(r, locks))
        if (link.name == name && link.state == LinkState::NotTerminal)
            return link.target;
    return QByteArray();
}

QString nonTerminalReason(const QByteArray &path)
{
    QString kind;
    switch (posix::nodeKind(path)) {
    case posix::NodeKind::Terminal:
        // An empty string means there is no objection to the path.
        return QString();
    case posix::NodeKind::Missing:
        kind = QCoreApplication::translate("zm::DeviceMap", "его нет");
        break;
    case posix::NodeKind::Directory:
        kind = QCoreApplication::translate("zm::DeviceMap", "папка");
        break;
    case posix::NodeKind::RegularFile:
        kind = QCoreApplication::translate("zm::DeviceMap", "обычный файл");
        break;
    case posix::NodeKind::Fifo:
        kind = QCoreApplication::translate("zm::DeviceMap", "канал FIFO");
        break;
    case posix::NodeKind::Socket:
        kind = QCoreApplication::translate("zm::DeviceMap", "сокет");
        break;
    case posix::NodeKind::BlockDevice:
        kind = QCoreApplication::translate("zm::DeviceMap", "блочное устройство");
        break;
    case posix::NodeKind::OtherDevice:
        kind = QCoreApplication::translate("zm::DeviceMap", "устройство, не являющееся терминалом");
        break;
    }
    return QFile::decodeName(path) + QCoreApplication::translate("zm::DeviceMap", " — не терминал (") + kind +
           QCoreApplication::translate("zm::DeviceMap",
                                       "); порт должен вести к последовательному порту или псевдотерминалу, "
                                       "в него ничего не записано.");
}

std::vector<SerialDeviceStruct> enumerateSerialPorts(const PortChoice &chosen)
{
    const DeviceMapRoots r = deviceMapRoots();
    const LockTable locks(r.lockTable);
    std::vector<SerialDeviceStruct> ports;
    for (const DeviceMapEntry &e : readDeviceMap(r, locks)) {
        SerialDeviceStruct p;
        p.Name = e.name;
        p.DevicePath = e.devicePath;
        p.Description = e.description;
        p.Identity = e.identity;
        p.LinkStamp = e.linkStamp;
        // The chosen port is listed without the existence, lock and access tests below, so its
        // status fields keep the initial values of the struct.
        if (e.name != chosen) {
            struct stat st {};
            if (::stat(e.devicePath.constData(), &st) != 0)
                continue; // gone since the map was read
            // A provider's own locks on its pty do not make the port busy.
            std::optional<qint64> holder = locks.holder(st, e.providerPid);
            // The UUCP file is consulted only when the lock table names no holder.
            if (!holder)
                holder = uucpHolder(r.uucpLocks, uucpName(e.name, e.devicePath));
            // Busy takes precedence: a port that is both held and closed to this user is reported
            // as EBUSY, and access is not tested.
            if (holder) {
                p.Error = EBUSY;
                p.Reason = busyReason(holder);
            } else if (::faccessat(AT_FDCWD, e.devicePath.constData(), R_OK | W_OK, AT_EACCESS) != 0) {
                // errno is saved at once, before building the reason text makes further calls that
                // may change it. Only EACCES and EPERM lead to the group hint; other errors get
                // the system's text.
                p.Error = errno;
                p.Reason =
                    p.Error == EACCES || p.Error == EPERM ? accessReason(st) : qt_error_string(p.Error);
            }
            p.Available = p.Error == 0;
        }
        ports.push_back(std::move(p));
    }
    return ports;
}

} // namespace zm
