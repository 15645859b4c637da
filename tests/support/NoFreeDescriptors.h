// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/resource.h>
#include <unistd.h>

namespace zm::test {

// Until destroyed, this process can open nothing more: its limit of open
// files is lowered to the lowest free descriptor, so every call that would
// make one (inotify_init1 among them) fails with EMFILE, as when the
// system's own limits are used up. Only this process is touched.
class NoFreeDescriptors {
public:
    NoFreeDescriptors()
    {
        m_ok = ::getrlimit(RLIMIT_NOFILE, &m_saved) == 0;
        const int lowest = ::dup(0);
        if (lowest < 0)
            m_ok = false;
        else
            ::close(lowest);
        rlimit none = m_saved;
        none.rlim_cur = static_cast<rlim_t>(lowest);
        m_ok = m_ok && ::setrlimit(RLIMIT_NOFILE, &none) == 0;
    }
    ~NoFreeDescriptors() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    NoFreeDescriptors(const NoFreeDescriptors &) = delete;
    NoFreeDescriptors &operator=(const NoFreeDescriptors &) = delete;
    bool ok() const { return m_ok; }

private:
    rlimit m_saved{};
    bool m_ok = false;
};

} // namespace zm::test
