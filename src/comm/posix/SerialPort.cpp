// SPDX-License-Identifier: GPL-3.0-or-later
//
// Principles of operation of the serial stack.
//
// Threads. The UI thread owns TCommDevice and calls Open, Close, Write and
// Read. While a port is open three std::threads work on its fd: transmit,
// receive and line events. A worker reports by handing a function to the UI
// thread (a queued call) and waits until it has run there; the
// handler is looked up again on the UI thread, so a handler removed by Close
// in the meantime is simply not called. Close marks the component inactive,
// removes the handlers, sets every thread's stop EventFd and waits for the
// threads while dispatching UI events, so a worker parked in a hand-over can
// finish.
//
// Buffers. Each direction is double-buffered. Write copies into the transmit
// thread's queue and Read copies out of the receive thread's store, both under
// that thread's lock; the write() and read() calls work on the worker's own
// second buffer outside the lock.
//
// The tty. Only a terminal is ever opened: the path is looked at with O_PATH
// first (a regular file, FIFO, socket or other device is refused untouched).
// Opened O_NONBLOCK, held with flock() and TIOCEXCL, raw 8-bit, CLOCAL|CREAD,
// no HUPCL, both speeds set, VMIN 1 / VTIME 0 (the line discipline never
// times anything; read() only says "nothing yet" with EAGAIN). The termios
// found at open is put back at close. All waiting is poll() on the tty plus
// the stop EventFd, timed with the monotonic clock.
//
// A block ends when the line has been quiet for the read interval after its
// last byte, or when the receive buffer is full.
//
// A lost port (unplugged adapter, closed pty master) shows as a hang-up:
// POLLHUP/POLLERR, read() returning 0, or EIO/ENODEV/ENXIO. The transmit
// thread watches for it even while idle, reports a transmit error once and
// stops; the receive thread reports a receive error once and waits for stop.
// Nobody retries a hung-up fd, so nothing spins. Closing it is the user's
// decision (the port manager does it on its next timer tick).
//
// Modem lines. A pseudo-terminal has none: TIOCMBIS/TIOCMBIC/TIOCMGET fail with
// ENOTTY or EINVAL there, which only means "no modem lines", never a failure.
#include "comm/posix/SerialPort.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <utility>

namespace zm::posix {

namespace {

using Clock = std::chrono::steady_clock;

// A read this large says the line had more than a trickle waiting (a tty
// hands over at most about 4 KiB at a time).
constexpr ssize_t kLargeRead = 1024;

int msUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1'000'000'000));
}

bool hungUp(short revents)
{
    return (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool noModemLines(int err)
{
    return err == ENOTTY || err == EINVAL;
}

void applySettings(termios &tio, const LineSettings &s)
{
    cfmakeraw(&tio);
    // Parity errors are passed on as received (no INPCK), as the line's other
    // end expects; the driver still counts them for the line-event thread.
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    switch (s.parity) {
    case cpOdd:
        tio.c_cflag |= PARENB | PARODD;
        break;
    case cpEven:
        tio.c_cflag |= PARENB;
        break;
    case cpMark:
        tio.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case cpSpace:
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    case cpNone:
        break;
    }
    // termios knows one or two stop bits only; one and a half becomes two.
    if (s.stopBits == csbOneAndHalf || s.stopBits == csbTwo)
        tio.c_cflag |= CSTOPB;
    // CRTSCTS is the nearest Linux has to output-only CTS flow control; the
    // driver may also drop RTS while its receive buffer is full.
    if (s.ctsFlow)
        tio.c_cflag |= CRTSCTS;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    // The speeds are set apart, both of them, by setLineSpeed.
}

// Lowers DTR and RTS; false when the device has no modem lines. Any other
// failure is left to the caller's next step to notice.
bool lowerDtrRts(int fd)
{
    int bits = TIOCM_DTR | TIOCM_RTS;
    return ::ioctl(fd, TIOCMBIC, &bits) == 0 || !noModemLines(errno);
}

// The fd of an opening that has not succeeded yet; undoes whatever was done.
class PendingFd {
public:
    explicit PendingFd(int fd)
        : m_fd(fd)
    {
    }
    ~PendingFd()
    {
        if (m_fd < 0)
            return;
        if (m_exclusive)
            ::ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
    }
    PendingFd(const PendingFd &) = delete;
    PendingFd &operator=(const PendingFd &) = delete;
    int get() const { return m_fd; }
    void adopt(int fd) { m_fd = fd; }
    void setExclusive() { m_exclusive = true; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
    bool m_exclusive = false;
};

// One range of device numbers that a tty driver serves.
struct TtyRange {
    unsigned major;
    unsigned firstMinor;
    unsigned lastMinor;
};

// The kernel's own list of tty drivers and the numbers each serves, without
// the aliases (/dev/tty, /dev/console, /dev/ptmx) and pty masters. Empty when
// the list cannot be read.
std::vector<TtyRange> ttyDriverRanges()
{
    std::vector<TtyRange> ranges;
    FILE *f = std::fopen("/proc/tty/drivers", "re");
    if (!f)
        return ranges;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        char name[128], node[128], minors[64], type[128];
        unsigned major = 0;
        if (std::sscanf(line, "%127s %127s %u %63s %127s", name, node, &major, minors, type) != 5)
            continue;
        if (std::strncmp(type, "system", 6) == 0 || std::strcmp(type, "pty:master") == 0)
            continue;
        unsigned first = 0, last = 0;
        const int n = std::sscanf(minors, "%u-%u", &first, &last);
        if (n < 1)
            continue;
        ranges.push_back({major, first, n == 2 ? last : first});
    }
    std::fclose(f);
    return ranges;
}

bool isTtyDevice(dev_t rdev)
{
    const unsigned maj = major(rdev), min = minor(rdev);
    const std::vector<TtyRange> ranges = ttyDriverRanges();
    if (!ranges.empty())
        return std::any_of(ranges.begin(), ranges.end(), [&](const TtyRange &r) {
            return r.major == maj && min >= r.firstMinor && min <= r.lastMinor;
        });
    // Without /proc: what sysfs files under the tty class, less the aliases.
    if (maj == 5 && min <= 2)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/sys/dev/char/%u:%u/subsystem", maj, min);
    char target[PATH_MAX];
    const ssize_t len = ::readlink(link, target, sizeof target - 1);
    if (len <= 0)
        return maj >= 136 && maj <= 143; // Unix98 pty slaves have no sysfs entry
    target[len] = '\0';
    const char *base = std::strrchr(target, '/');
    return base && std::strcmp(base, "/tty") == 0;
}

// Opens path and takes the exclusive hold; 0 or errno. The path is first
// taken with O_PATH, which opens nothing, and only a terminal behind it is
// then opened through that same inode, so a link swapped in between cannot
// lead the open elsewhere.
int openExclusive(const QByteArray &path, PendingFd &fd)
{
    const int node = ::open(path.constData(), O_PATH | O_CLOEXEC);
    if (node < 0)
        return errno;
    struct stat st {};
    const bool terminal = ::fstat(node, &st) == 0 && nodeKindOf(st.st_mode, st.st_rdev) == NodeKind::Terminal;
    if (terminal) {
        char self[64];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", node);
        fd.adopt(::open(self, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
        if (fd.get() < 0 && errno == ENOENT) {
            // No /proc: by the path, and make sure it is still that device.
            fd.adopt(::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
            struct stat now {};
            if (fd.get() >= 0 &&
                (::fstat(fd.get(), &now) != 0 || now.st_rdev != st.st_rdev || !S_ISCHR(now.st_mode))) {
                ::close(node);
                return ENOTTY;
            }
        }
    }
    const int openErr = errno;
    ::close(node);
    if (!terminal)
        return ENOTTY;
    if (fd.get() < 0)
        return openErr;
    // flock also catches a second opener in this very process, and root,
    // whom TIOCEXCL does not stop.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? EBUSY : errno;
    int exclusive = 0;
    if (::ioctl(fd.get(), TIOCGEXCL, &exclusive) == 0 && exclusive)
        return EBUSY;
    if (::ioctl(fd.get(), TIOCEXCL) != 0)
        return errno;
    fd.setExclusive();
    return 0;
}

} // namespace

PortError errorKind(int errnum)
{
    switch (errnum) {
    case 0:
        return PortError::None;
    case ENOENT:
    case ENOTDIR:
        return PortError::NotFound;
    case EBUSY:
    case EAGAIN:
        return PortError::Busy;
    case EACCES:
    case EPERM:
        return PortError::AccessDenied;
    case ENOTTY:
        return PortError::NotSerial;
    case EIO:
    case ENODEV:
    case ENXIO:
    case EPIPE:
        return PortError::Vanished;
    default:
        return PortError::Other;
    }
}

NodeKind nodeKindOf(mode_t mode, dev_t rdev)
{
    if (S_ISCHR(mode))
        return isTtyDevice(rdev) ? NodeKind::Terminal : NodeKind::OtherDevice;
    if (S_ISREG(mode))
        return NodeKind::RegularFile;
    if (S_ISDIR(mode))
        return NodeKind::Directory;
    if (S_ISFIFO(mode))
        return NodeKind::Fifo;
    if (S_ISSOCK(mode))
        return NodeKind::Socket;
    if (S_ISBLK(mode))
        return NodeKind::BlockDevice;
    return NodeKind::OtherDevice;
}

NodeKind nodeKind(const QByteArray &path)
{
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return NodeKind::Missing;
    return nodeKindOf(st.st_mode, st.st_rdev);
}

EventFd::EventFd()
    : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

EventFd::~EventFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void EventFd::set() const
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(m_fd, &one, sizeof one);
}

void EventFd::clear() const
{
    std::uint64_t value;
    [[maybe_unused]] const auto n = ::read(m_fd, &value, sizeof value);
}

std::unique_ptr<SerialPort> SerialPort::open(const QByteArray &path, const LineSettings &settings,
                                             int readInterval, int writeTimeout, int *error)
{
    PendingFd fd(-1);
    int err = openExclusive(path, fd);
    bool modemLines = false;
    std::vector<char> savedLine;
    if (err == 0) {
        modemLines = lowerDtrRts(fd.get());
        savedLine = saveLineState(fd.get());
        termios tio{};
        if (::tcgetattr(fd.get(), &tio) != 0) {
            err = errno;
        } else {
            applySettings(tio, settings);
            if (::tcsetattr(fd.get(), TCSANOW, &tio) != 0)
                err = errno;
            else
                err = setLineSpeed(fd.get(), settings.baudRate);
        }
        if (err != 0 && !savedLine.empty())
            restoreLineState(fd.get(), savedLine);
        // Some drivers raise the lines when the speed is set.
        if (err == 0 && modemLines)
            lowerDtrRts(fd.get());
    }
    std::unique_ptr<SerialPort> port;
    if (err == 0) {
        port.reset(new SerialPort(fd.release(), settings.baudRate, readInterval, writeTimeout, modemLines,
                                  std::move(savedLine)));
        if (!port->m_txEmpty.valid()) {
            err = errno;
            port.reset();
        }
    }
    if (error)
        *error = err;
    return port;
}

SerialPort::SerialPort(int fd, int baudRate, int readInterval, int writeTimeout, bool modemLines,
                       std::vector<char> savedLine)
    : m_fd(fd)
    , m_baudRate(baudRate)
    , m_savedLine(std::move(savedLine))
    , m_readInterval(readInterval)
    , m_writeTimeout(writeTimeout)
    , m_modemLines(modemLines)
{
}

SerialPort::~SerialPort()
{
    ::ioctl(m_fd, TIOCNXCL);
    // Unsent output would otherwise hold close() for the driver's closing
    // wait (up to 30 s) when flow control keeps the line stopped.
    ::tcflush(m_fd, TCOFLUSH);
    // The next user of the port (a getty, another program) finds it as it was.
    if (!m_savedLine.empty())
        restoreLineState(m_fd, m_savedLine);
    ::close(m_fd);
}

void SerialPort::setLine(int bit, bool on)
{
    if (!m_modemLines.load())
        return;
    if (::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &bit) != 0 && noModemLines(errno))
        m_modemLines.store(false);
}

void SerialPort::setDtr(bool on)
{
    setLine(TIOCM_DTR, on);
}
void SerialPort::setRts(bool on)
{
    setLine(TIOCM_RTS, on);
}

std::uint32_t SerialPort::modemStatus()
{
    int lines = 0;
    if (!m_modemLines.load() || ::ioctl(m_fd, TIOCMGET, &lines) != 0)
        return 0;
    return ((lines & TIOCM_CTS) ? MsCtsOn : 0u) | ((lines & TIOCM_DSR) ? MsDsrOn : 0u) |
           ((lines & TIOCM_RNG) ? MsRingOn : 0u) | ((lines & TIOCM_CAR) ? MsRlsdOn : 0u);
}

bool SerialPort::setCtsFlow(bool on)
{
    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0)
        return false;
    if (on)
        tio.c_cflag |= CRTSCTS;
    else
        tio.c_cflag &= ~CRTSCTS;
    return ::tcsetattr(m_fd, TCSANOW, &tio) == 0;
}

void SerialPort::purge()
{
    ::tcflush(m_fd, TCIOFLUSH);
}

SerialPort::Wake SerialPort::waitEvent(const EventFd &event, const EventFd &stop)
{
    for (;;) {
        pollfd fds[3] = {{event.fd(), POLLIN, 0}, {stop.fd(), POLLIN, 0}, {m_fd, 0, 0}};
        if (::poll(fds, 3, -1) < 0)
            continue; // EINTR
        if (fds[1].revents)
            return Wake::Stop;
        if (hungUp(fds[2].revents))
            return Wake::Vanished;
        if (fds[0].revents)
            return Wake::Event;
    }
}

IoResult SerialPort::readBlock(char *buffer, int max, const EventFd &stop)
{
    IoResult r;
    Clock::time_point quietUntil;
    // After a large read more is most likely waiting: it is read at once, and
    // a bulk stream costs one system call per read instead of a poll as well.
    // After a small one the line is most likely empty, as it is between the
    // few bytes a real port hands over at a time: then a poll comes first,
    // or every read would be followed by one that finds nothing.
    bool likelyMore = false;
    while (r.count < max) {
        if (!likelyMore) {
            const int timeout = r.count == 0 ? -1 : msUntil(quietUntil);
            if (r.count > 0 && timeout == 0)
                return r;
            pollfd fds[2] = {{m_fd, POLLIN, 0}, {stop.fd(), POLLIN, 0}};
            const int ready = ::poll(fds, 2, timeout);
            if (ready < 0)
                continue; // EINTR
            if (fds[1].revents) {
                r.status = IoStatus::Stopped;
                return r;
            }
            if (ready == 0)
                return r; // quiet for the read interval: the block is complete
        }
        const ssize_t n = ::read(m_fd, buffer + r.count, static_cast<size_t>(max - r.count));
        if (n > 0) {
            r.count += static_cast<int>(n);
            quietUntil = Clock::now() + std::chrono::milliseconds(m_readInterval.load());
            likelyMore = n >= kLargeRead;
        } else if (n == 0) {
            // With VMIN 1 a tty reads 0 only after a hang-up.
            r.status = IoStatus::Vanished;
            return r;
        } else if (errno == EAGAIN) {
            likelyMore = false;
        } else if (errno != EINTR) {
            r.error = errno;
            r.status = errorKind(errno) == PortError::Vanished ? IoStatus::Vanished : IoStatus::Failed;
            return r;
        }
    }
    return r;
}

IoResult SerialPort::write(const char *data, int count, const EventFd &stop)
{
    IoResult r;
    // Milliseconds for one 11-bit character plus one, times the count, plus the
    // fixed part: the same budget a single write has on any serial driver.
    const auto budget = std::chrono::milliseconds(static_cast<long long>(11000 / m_baudRate + 1) * count +
                                                  m_writeTimeout.load());
    const auto deadline = Clock::now() + budget;
    int pending = 0; // bytes handed to the driver but not yet sent
    for (;;) {
        if (r.count < count) {
            const ssize_t n = ::write(m_fd, data + r.count, static_cast<size_t>(count - r.count));
            if (n > 0) {
                r.count += static_cast<int>(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                r.error = errno;
                r.status = errorKind(errno) == PortError::Vanished ? IoStatus::Vanished : IoStatus::Failed;
                return r;
            }
        } else if (::ioctl(m_fd, TIOCOUTQ, &pending) != 0 || pending == 0) {
            m_txEmpty.set();
            return r;
        }
        int timeout = msUntil(deadline);
        if (timeout == 0) {
            r.count -= std::min(pending, r.count);
            r.status = IoStatus::TimedOut;
            return r;
        }
        // While draining, look again about when the queued characters are out.
        if (r.count == count)
            timeout = std::clamp(pending * 11000 / m_baudRate, 1, std::min(timeout, 100));
        pollfd fds[2] = {{m_fd, static_cast<short>(r.count < count ? POLLOUT : 0), 0},
                         {stop.fd(), POLLIN, 0}};
        if (::poll(fds, 2, timeout) < 0)
            continue;
        if (fds[1].revents) {
            r.status = IoStatus::Stopped;
            return r;
        }
        if (hungUp(fds[0].revents)) {
            r.status = IoStatus::Vanished;
            return r;
        }
    }
}

void SerialPort::sampleLines(std::uint32_t *events)
{
    if (m_modemLines.load()) {
        int lines = 0;
        if (::ioctl(m_fd, TIOCMGET, &lines) == 0) {
            const int changed = m_sampled ? (lines ^ m_lastLines) : 0;
            m_lastLines = lines;
            *events |= ((changed & TIOCM_CTS) ? EvCts : 0u) | ((changed & TIOCM_DSR) ? EvDsr : 0u) |
                       ((changed & TIOCM_CAR) ? EvRlsd : 0u) | ((changed & TIOCM_RNG) ? EvRing : 0u);
        } else if (noModemLines(errno)) {
            m_modemLines.store(false);
        }
    }
    // The counters also catch transitions shorter than one step, and breaks and
    // receive errors, which the line states cannot show.
    if (m_haveICount) {
        serial_icounter_struct ic{};
        if (::ioctl(m_fd, TIOCGICOUNT, &ic) == 0) {
            const int counts[6] = {ic.cts, ic.dsr, ic.dcd,
                                   ic.rng, ic.brk, ic.frame + ic.overrun + ic.parity + ic.buf_overrun};
            static constexpr std::uint32_t bits[6] = {EvCts, EvDsr, EvRlsd, EvRing, EvBreak, EvErr};
            for (int i = 0; i < 6; ++i) {
                if (m_sampled && counts[i] != m_lastCounts[i])
                    *events |= bits[i];
                m_lastCounts[i] = counts[i];
            }
        } else if (errno == ENOTTY || errno == EINVAL) {
            m_haveICount = false;
        }
    }
    m_sampled = true;
}

std::uint32_t SerialPort::waitCommEvent(const EventFd &stop, int timeoutMs)
{
    constexpr std::uint32_t kLineEvents = EvCts | EvDsr | EvRlsd | EvRing | EvBreak | EvErr;
    // Sampling is the only reason to wake on a timer; a pty or a mask without
    // line events would otherwise cost ten wake-ups a second for nothing.
    const bool sample = (m_commMask.load() & kLineEvents) != 0 && (m_modemLines.load() || m_haveICount);
    pollfd fds[3] = {{m_txEmpty.fd(), POLLIN, 0}, {stop.fd(), POLLIN, 0}, {m_maskChanged.fd(), POLLIN, 0}};
    if (::poll(fds, 3, sample ? timeoutMs : -1) < 0)
        return 0;
    if (fds[1].revents)
        return 0;
    if (fds[2].revents) {
        m_maskChanged.clear();
        // Changes from before the mask asked for them are not events.
        m_sampled = false;
    }
    std::uint32_t events = 0;
    if (fds[0].revents) {
        m_txEmpty.clear();
        events |= EvTxEmpty;
    }
    if (sample || !m_sampled)
        sampleLines(&events);
    return events & m_commMask.load();
}

void SerialPort::waitStop(const EventFd &stop)
{
    pollfd p{stop.fd(), POLLIN, 0};
    while (::poll(&p, 1, -1) <= 0) {
    }
}

} // namespace zm::posix
