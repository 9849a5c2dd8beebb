#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QFile>
#include <QString>
#include <functional>
#include <optional>

// Runs work in a child process to which folder is read-only, as a read-only file system is:
// a read-only bind mount of it in a mount namespace of the child's own (permissions alone do
// not stop root). Returns what work returned (0 to 125), or nullopt where no such namespace
// or mount can be made here, for the caller to skip.
inline std::optional<int> inReadOnlyFolder(const QString& folder,
                                           const std::function<int()>& work) {
    constexpr int kUnavailable = 126;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const QByteArray path = QFile::encodeName(folder);
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                    nullptr) != 0)
            ::_exit(kUnavailable);
        ::_exit(work());
    }
    if (pid < 0)
        return std::nullopt;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    if (WEXITSTATUS(status) == kUnavailable)
        return std::nullopt;
    return WEXITSTATUS(status);
}
