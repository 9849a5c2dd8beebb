#pragma once

// Running test work as a user whom permissions stop: root reads any folder, whatever its mode.
#include <grp.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <functional>
#include <optional>

namespace otheruser {

// The user the work runs as when the tests run as root: "nobody".
inline constexpr uid_t kUid = 65534;
inline constexpr gid_t kGid = 65534;

// Whether the other user (nobody, when this process runs as root; else this user) may enter
// folder and every folder above it.
inline bool reaches(const QString& folder) {
    if (::getuid() != 0)
        return ::access(QFile::encodeName(folder).constData(), X_OK) == 0;
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    for (;;) {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        const mode_t entered = st.st_uid == kUid ? S_IXUSR : st.st_gid == kGid ? S_IXGRP : S_IXOTH;
        if (!(st.st_mode & entered))
            return false;
        if (path == u"/")
            return true;
        path = QDir::cleanPath(path + QStringLiteral("/.."));
    }
}

// Opens folder and every folder in it to its owner (mode 700), so that each can be listed and
// emptied whatever mode a test left it in (one its owner may enter but not list).
inline void openToOwner(const QString& folder) {
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::System |
                                                      QDir::NoDotAndDotDot | QDir::NoSymLinks))
        openToOwner(folder + u'/' + name);
}

// A folder of a test's own that the other user can reach, for the files a test hands to that
// user: under the machine's temporary folder, not the test's own (which lies in the build, below
// the clone, and so out of that user's reach where the clone is in a folder only its owner may
// enter). It is entered by all and listed by none (mode 711), and removed with everything in it
// at its end, whatever modes the test left inside.
class ReachableFolder {
public:
    ReachableFolder() {
        // The machine's temporary folder as the test's start found it, else the system's own.
        QStringList bases;
        for (const QString& base : {qEnvironmentVariable("LEDGER_MACHINE_TMPDIR"),
                                    QStringLiteral("/tmp"), QStringLiteral("/var/tmp")}) {
            if (!base.isEmpty() && !bases.contains(base))
                bases << base;
        }
        for (const QString& base : std::as_const(bases)) {
            if (!reaches(base))
                continue;
            QByteArray name = QFile::encodeName(base + QStringLiteral("/ledger-otheruser-XXXXXX"));
            if (!::mkdtemp(name.data()))
                continue;
            m_path = QFile::decodeName(name);
            if (::chmod(name.constData(), 0711) == 0)
                return;
            remove();
        }
        m_error = QStringLiteral(
                      "No temporary folder of this machine can be reached by the user the test "
                      "works as (") +
                  bases.join(QStringLiteral(", ")) +
                  QStringLiteral(
                      "): a folder above each is closed to others. The tests need one that "
                      "others may enter, such as /tmp of mode 1777.");
    }
    ~ReachableFolder() { remove(); }
    ReachableFolder(const ReachableFolder&) = delete;
    ReachableFolder& operator=(const ReachableFolder&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    // Why there is none, when not valid.
    const QString& error() const { return m_error; }
    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + u'/' + name; }

private:
    void remove() {
        if (m_path.isEmpty())
            return;
        openToOwner(m_path);
        QDir(m_path).removeRecursively();
        m_path.clear();
    }

    QString m_path;
    QString m_error;
};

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
