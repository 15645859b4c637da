// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SerialTypes.h"

#include <QByteArray>
#include <atomic>
#include <cstdint>
#include <memory>
#include <sys/types.h>
#include <vector>

// The Linux layer under TCommDevice: one tty opened raw and held exclusively,
// and the few blocking operations its worker threads need. Every wait also
// watches a stop EventFd, so a worker can be told to leave at once.
// SerialPort.cpp opens with the principles of operation.
namespace zm::posix {

// What the layer makes of an errno; errorKind() is the only place that decides.
enum class PortError { None, NotFound, Busy, AccessDenied, NotSerial, Vanished, Other };
PortError errorKind(int errnum);

// What a path leads to, learnt from stat() alone: nothing is opened, so
// asking costs a device nothing (no DTR raised, no FIFO or driver woken).
// Terminal is a character device of a tty driver that can carry a line
// (not the controlling-terminal or console aliases, not a pty master).
enum class NodeKind { Terminal, Missing, Directory, RegularFile, Fifo, Socket, BlockDevice, OtherDevice };
NodeKind nodeKind(const QByteArray &path);
NodeKind nodeKindOf(mode_t mode, dev_t rdev);

// Line events, numbered as the component's event mask has them.
inline constexpr std::uint32_t EvTxEmpty = 0x04, EvCts = 0x08, EvDsr = 0x10, EvRlsd = 0x20, EvBreak = 0x40,
                               EvErr = 0x80, EvRing = 0x100;
// Modem status bits, as GetCTS/GetDSR/GetRI/GetRLSD test them.
inline constexpr std::uint32_t MsCtsOn = 0x10, MsDsrOn = 0x20, MsRingOn = 0x40, MsRlsdOn = 0x80;

// A manual-reset event that poll() can wait on together with the tty.
class EventFd {
public:
    EventFd();
    ~EventFd();
    EventFd(const EventFd &) = delete;
    EventFd &operator=(const EventFd &) = delete;

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    void set() const;
    void clear() const;

private:
    int m_fd;
};

struct LineSettings {
    int baudRate = 9600;
    TCommParity parity = cpNone;
    TCommStopBits stopBits = csbOne;
    bool ctsFlow = false;
};

enum class IoStatus { Done, Stopped, Failed, Vanished, TimedOut };
struct IoResult {
    int count = 0;
    IoStatus status = IoStatus::Done;
    int error = 0;
};

class SerialPort {
public:
    // Opens path raw with these settings (both speeds), DTR and RTS low. A
    // path that does not lead to a terminal is refused with ENOTTY before
    // anything is opened. On failure returns null, stores the errno in
    // *error and leaves nothing open or locked.
    static std::unique_ptr<SerialPort> open(const QByteArray &path, const LineSettings &settings,
                                            int readInterval, int writeTimeout, int *error);

    // Discards pending output, puts back the line settings the port had
    // before open, releases the exclusive hold and closes.
    ~SerialPort();
    SerialPort(const SerialPort &) = delete;
    SerialPort &operator=(const SerialPort &) = delete;

    void setDtr(bool on);
    void setRts(bool on);
    std::uint32_t modemStatus(); // Ms* bits; 0 without modem lines

    bool setCtsFlow(bool on);
    void setReadInterval(int ms) { m_readInterval.store(ms); }
    void setWriteTimeout(int ms) { m_writeTimeout.store(ms); }
    void setCommMask(std::uint32_t mask)
    {
        m_commMask.store(mask | EvTxEmpty);
        m_maskChanged.set();
    }
    void purge();

    enum class Wake { Event, Stop, Vanished };
    // Waits without limit for event, stop or a hang-up of the tty.
    Wake waitEvent(const EventFd &event, const EventFd &stop);
    // Waits for the first byte without limit, then collects until the line has
    // been quiet for the read interval or max bytes have arrived.
    IoResult readBlock(char *buffer, int max, const EventFd &stop);
    // Writes all count bytes and waits until the driver has sent them, within
    // the write time-out; a complete write raises the transmitter-empty event.
    IoResult write(const char *data, int count, const EventFd &stop);
    // One step of the line-event watch: waits up to timeoutMs and returns the
    // Ev* bits of the comm mask that occurred (0 when none or stopped). While
    // the mask asks for no line event, or the port has no lines to sample, it
    // waits without limit for transmitter-empty, a new mask or stop.
    std::uint32_t waitCommEvent(const EventFd &stop, int timeoutMs);
    // Blocks until stop is set.
    static void waitStop(const EventFd &stop);

private:
    SerialPort(int fd, int baudRate, int readInterval, int writeTimeout, bool modemLines,
               std::vector<char> savedLine);
    void setLine(int bit, bool on);
    void sampleLines(std::uint32_t *events);

    const int m_fd;
    const int m_baudRate;
    const std::vector<char> m_savedLine; // the termios the port had before open
    std::atomic<int> m_readInterval;
    std::atomic<int> m_writeTimeout;
    std::atomic<std::uint32_t> m_commMask{EvTxEmpty};
    std::atomic<bool> m_modemLines;
    EventFd m_txEmpty;
    EventFd m_maskChanged;

    // Owned by the line-event thread.
    bool m_sampled = false;
    bool m_haveICount = true;
    int m_lastLines = 0;
    int m_lastCounts[6] = {};
};

// Sets the input and the output speed to baudRate, with its B-constant when
// it has one, else as an exact rate (termios2/BOTHER). Returns 0 or errno.
int setLineSpeed(int fd, int baudRate);
// Both speeds as the driver holds them. Returns 0 or errno.
int lineSpeeds(int fd, int *input, int *output);
// The whole line state, and putting it back; empty when it cannot be read.
std::vector<char> saveLineState(int fd);
int restoreLineState(int fd, const std::vector<char> &state);

} // namespace zm::posix
