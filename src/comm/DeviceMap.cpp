// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/DeviceMap.h"

#include "comm/posix/SerialPort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <algorithm>

namespace zm {

namespace {

QMutex rootsLock;
bool rootsSet = false;
DeviceMapRoots roots;

// Walks up from a tty's device to the USB device that carries the strings.
QString usbDescription(const QString &deviceDir)
{
    QDir dir(deviceDir);
    for (int level = 0; level < 4; ++level) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("idVendor")))) {
            auto read = [&](const char *file) {
                QFile f(dir.filePath(QString::fromLatin1(file)));
                return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
            };
            const QString product = read("product");
            const QString manufacturer = read("manufacturer");
            if (product.isEmpty() || manufacturer.isEmpty())
                return product + manufacturer;
            return product + QStringLiteral(" (") + manufacturer + QLatin1Char(')');
        }
        if (!dir.cdUp())
            break;
    }
    return QString();
}

bool isVirtualDevice(const QString &canonical)
{
    return canonical.contains(QStringLiteral("/devices/virtual/"));
}

void readKernelPorts(const DeviceMapRoots &r, std::vector<DeviceMapEntry> &out)
{
    const QDir ttys(r.sysClassTty);
    const auto names = ttys.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &name : names) {
        const QString device = QFileInfo(ttys.filePath(name + QStringLiteral("/device"))).canonicalFilePath();
        if (device.isEmpty() || isVirtualDevice(device))
            continue;
        DeviceMapEntry e;
        e.name = QFile::encodeName(name);
        e.devicePath = QFile::encodeName(QDir(r.dev).filePath(name));
        e.description = usbDescription(device);
        e.uartCheck = name.startsWith(QStringLiteral("ttyS"));
        out.push_back(std::move(e));
    }
}

void readVirtualPorts(const DeviceMapRoots &r, std::vector<DeviceMapEntry> &out)
{
    const QDir links(r.virtualPorts);
    const auto infos = links.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : infos) {
        if (!info.isSymLink() || !info.exists()) // exists() follows the link
            continue;
        const QByteArray name = QFile::encodeName(info.fileName());
        const bool taken = std::any_of(out.begin(), out.end(), [&](const DeviceMapEntry &e) { return e.name == name; });
        if (taken)
            continue;
        DeviceMapEntry e;
        e.name = name;
        e.devicePath = QFile::encodeName(info.symLinkTarget());
        out.push_back(std::move(e));
    }
}

} // namespace

DeviceMapRoots defaultDeviceMapRoots()
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return {QStringLiteral("/sys/class/tty"), QStringLiteral("/dev"),
            runtime.isEmpty() ? QString() : runtime + QStringLiteral("/zmconf/ports")};
}

void setDeviceMapRoots(const DeviceMapRoots &r)
{
    QMutexLocker lock(&rootsLock);
    roots = r;
    rootsSet = true;
}

DeviceMapRoots deviceMapRoots()
{
    QMutexLocker lock(&rootsLock);
    if (!rootsSet) {
        roots = defaultDeviceMapRoots();
        rootsSet = true;
    }
    return roots;
}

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
            while (zi + 1 < ei && a[zi] == '0')
                ++zi;
            while (zj + 1 < ej && b[zj] == '0')
                ++zj;
            if (ei - zi != ej - zj)
                return ei - zi < ej - zj;
            for (; zi < ei; ++zi, ++zj)
                if (a[zi] != b[zj])
                    return a[zi] < b[zj];
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j])
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
            ++i;
            ++j;
        }
    }
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    return a < b;
}

std::vector<DeviceMapEntry> readDeviceMap()
{
    const DeviceMapRoots r = deviceMapRoots();
    std::vector<DeviceMapEntry> entries;
    readKernelPorts(r, entries);
    if (!r.virtualPorts.isEmpty())
        readVirtualPorts(r, entries);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DeviceMapEntry &x, const DeviceMapEntry &y) { return naturalLess(x.name, y.name); });
    return entries;
}

QByteArray resolvePort(const QByteArray &name)
{
    if (name.startsWith('/'))
        return name;
    if (name.isEmpty() || name.contains('/'))
        return QByteArray();
    for (const DeviceMapEntry &e : readDeviceMap())
        if (e.name == name)
            return e.devicePath;
    return QByteArray();
}

std::vector<SerialDeviceStruct> enumerateSerialPorts(const QByteArray &chosen)
{
    std::vector<SerialDeviceStruct> ports;
    for (const DeviceMapEntry &e : readDeviceMap()) {
        SerialDeviceStruct p;
        p.Name = e.name;
        p.DevicePath = e.devicePath;
        p.Description = e.description;
        if (e.name != chosen) {
            bool noUart = false;
            p.Error = posix::SerialPort::probe(e.devicePath, e.uartCheck, &noUart);
            if (noUart)
                continue;
            p.Available = p.Error == 0;
        }
        ports.push_back(std::move(p));
    }
    return ports;
}

} // namespace zm
