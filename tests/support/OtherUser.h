#pragma once

// Running test work as a user whom permissions stop: root reads any folder, whatever its mode.
#include <grp.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QByteArray>
#include <functional>
#include <optional>

namespace otheruser {

// The user the work runs as when the tests run as root: "nobody".
inline constexpr uid_t kUid = 65534;
inline constexpr gid_t kGid = 65534;

// Runs work in a child process as another user than the files' owner (nobody) when this process
// runs as root, else as this user; returns what work returned, or nullopt where the child could
// not become that user or ended otherwise.
inline std::optional<QByteArray> run(const std::function<QByteArray()>& work) {
    int pipe[2];
    if (::pipe(pipe) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        if (::getuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kGid) != 0 || ::setuid(kUid) != 0))
            ::_exit(2);
        const QByteArray said = work();
        const bool written = ::write(pipe[1], said.constData(), size_t(said.size())) == said.size();
        ::_exit(written ? 0 : 1);
    }
    ::close(pipe[1]);
    if (pid < 0) {
        ::close(pipe[0]);
        return std::nullopt;
    }
    QByteArray said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(pipe[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return said;
}

// While it lives, the calling thread (and the threads it starts meanwhile) is held to the files'
// permissions as any user is, also when it runs as root: the capabilities that pass over them
// are out of its effective set, and come back at its end. Nothing changes for another user.
class PermissionsHold {
public:
    PermissionsHold() {
        if (!get())
            return;
        m_saved = m_data[0].effective;
        m_data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = set();
    }
    ~PermissionsHold() {
        if (m_dropped && get()) {
            m_data[0].effective = m_saved;
            set();
        }
    }
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;

private:
    bool get() {
        m_header = {_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &m_header, m_data) == 0;
    }
    bool set() { return ::syscall(SYS_capset, &m_header, m_data) == 0; }

    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_data[_LINUX_CAPABILITY_U32S_3]{};
    __u32 m_saved = 0;
    bool m_dropped = false;
};

}  // namespace otheruser
