#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QFile>
#include <QString>
#include <functional>
#include <optional>

// Runs work in a child process, in a mount namespace of its own in which mount() (a mount of
// the child's own) succeeded first. Returns what work returned (0 to 125), or nullopt where no
// such namespace or mount can be made here, for the caller to skip.
inline std::optional<int> inPrivateMount(const std::function<bool()>& mount,
                                         const std::function<int()>& work) {
    constexpr int kUnavailable = 126;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !mount())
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

// Runs work in a child process to which folder is read-only, as a read-only file system is:
// a read-only bind mount of it in a mount namespace of the child's own (permissions alone do
// not stop root). Returns what work returned (0 to 125), or nullopt where no such namespace
// or mount can be made here, for the caller to skip.
inline std::optional<int> inReadOnlyFolder(const QString& folder,
                                           const std::function<int()>& work) {
    const QByteArray path = QFile::encodeName(folder);
    return inPrivateMount(
        [&] {
            return ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0 &&
                   ::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                           nullptr) == 0;
        },
        work);
}

// Runs work in a child process in which folder is an empty file system of its own of the given
// size (a disk that fills up), in a mount namespace of the child's own. As inPrivateMount.
inline std::optional<int> inSmallFolder(const QString& folder, int kilobytes,
                                        const std::function<int()>& work) {
    const QByteArray path = QFile::encodeName(folder);
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
    return inPrivateMount(
        [&] { return ::mount("small", path.constData(), "tmpfs", 0, options.constData()) == 0; },
        work);
}
