// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <grp.h>
#include <unistd.h>

#include <vector>

namespace zm::test {

// Root reads and writes wherever it likes. As root this acts as "nobody"
// (its effective ids, no supplementary groups) until destroyed, so that the
// modes of files count; as anyone else it changes nothing.
class ActAsNobody {
public:
    ActAsNobody()
    {
        if (::geteuid() != 0)
            return;
        m_groups.resize(size_t(::getgroups(0, nullptr)));
        ::getgroups(int(m_groups.size()), m_groups.data());
        m_switched = true;
        m_ok = ::setgroups(0, nullptr) == 0 && ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~ActAsNobody()
    {
        if (!m_switched)
            return;
        [[maybe_unused]] const int a = ::seteuid(0);
        [[maybe_unused]] const int b = ::setegid(0);
        [[maybe_unused]] const int c = ::setgroups(m_groups.size(), m_groups.data());
    }
    ActAsNobody(const ActAsNobody &) = delete;
    ActAsNobody &operator=(const ActAsNobody &) = delete;

    // The switch, if one was needed, succeeded.
    bool ok() const { return m_ok; }
    bool unprivileged() const { return ::geteuid() != 0; }

private:
    std::vector<gid_t> m_groups;
    bool m_switched = false;
    bool m_ok = true;
};

} // namespace zm::test
