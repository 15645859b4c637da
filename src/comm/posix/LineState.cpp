// SPDX-License-Identifier: GPL-3.0-or-later
// Kept apart because <asm/termbits.h> and glibc's <termios.h> cannot share a
// translation unit. termios2 is used because it is the only interface that
// carries both speeds exactly: glibc's cfsetispeed leaves the input-speed
// bits alone, so a port last used at a rate without a B-constant would go on
// receiving at that old rate.
#include <asm/ioctls.h>
#include <asm/termbits.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

namespace zm::posix {

namespace {

unsigned speedConstant(int baud)
{
    switch (baud) {
    case 50:
        return B50;
    case 75:
        return B75;
    case 110:
        return B110;
    case 134:
        return B134;
    case 150:
        return B150;
    case 200:
        return B200;
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 1800:
        return B1800;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return BOTHER;
    }
}

} // namespace

int setLineSpeed(int fd, int baudRate)
{
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return errno;
    const unsigned code = speedConstant(baudRate);
    tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= code | (code << IBSHIFT);
    tio.c_ispeed = static_cast<speed_t>(baudRate);
    tio.c_ospeed = static_cast<speed_t>(baudRate);
    return ioctl(fd, TCSETS2, &tio) == 0 ? 0 : errno;
}

int lineSpeeds(int fd, int *input, int *output)
{
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return errno;
    *input = static_cast<int>(tio.c_ispeed);
    *output = static_cast<int>(tio.c_ospeed);
    return 0;
}

std::vector<char> saveLineState(int fd)
{
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return {};
    std::vector<char> state(sizeof tio);
    std::memcpy(state.data(), &tio, sizeof tio);
    return state;
}

int restoreLineState(int fd, const std::vector<char> &state)
{
    struct termios2 tio {};
    if (state.size() != sizeof tio)
        return EINVAL;
    std::memcpy(&tio, state.data(), sizeof tio);
    return ioctl(fd, TCSETS2, &tio) == 0 ? 0 : errno;
}

} // namespace zm::posix
