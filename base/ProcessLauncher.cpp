#include "base/ProcessLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

// The head of a program's error output kept for the box: where the dynamic loader or a set-up
// failure says why. The file the output goes to holds no more than that: it is that long and
// sealed against growing, so that what the program writes past it is refused as it comes (the
// write fails, as one to a full disk does, which programs pass over), and a program that
// writes without end neither fills memory nor waits on a reader.
constexpr qint64 kErrorHeadLimit = 16 * 1024;

// The file the program's error output goes to; /dev/null where no such file can be made.
int makeErrorFile() {
    const int fd = ::memfd_create("program-start-errors", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd >= 0 && ::ftruncate(fd, off_t(kErrorHeadLimit)) == 0 &&
        ::fcntl(fd, F_ADD_SEALS, F_SEAL_GROW) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return ::open("/dev/null", O_WRONLY | O_CLOEXEC);
}

// After the start window no one reads the file: emptied and sealed against writes as well.
void closeErrorFile(int fd) {
    if (fd < 0)
        return;
    if (::ftruncate(fd, 0) == 0)
        ::fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_SEAL);
    ::close(fd);
}

// What the program wrote: the file's offset, which the program's error output shares, is where
// its writes have come to; the rest of the file is still empty.
QString errorOutput(int fd) {
    if (fd < 0)
        return {};
    const off_t written = std::min<off_t>(::lseek(fd, 0, SEEK_CUR), off_t(kErrorHeadLimit));
    if (written <= 0)
        return {};
    QByteArray text(qsizetype(written), Qt::Uninitialized);
    const ssize_t n = ::pread(fd, text.data(), size_t(text.size()), 0);
    return n > 0 ? QString::fromLocal8Bit(text.left(n)).trimmed() : QString();
}

// The signals a program gets for a fault of its own, as against one another process sends it.
bool ownFault(int signal) {
    switch (signal) {
        case SIGSEGV:
        case SIGBUS:
        case SIGILL:
        case SIGFPE:
        case SIGABRT:
        case SIGTRAP:
        case SIGSYS:
            return true;
        default:
            return false;
    }
}

QString howItEnded(const siginfo_t& info) {
    if (info.si_code == CLD_EXITED)
        return QStringLiteral("It ended at once with exit code %1.").arg(info.si_status);
    return QStringLiteral("It ended at once on signal %1 (%2).")
        .arg(info.si_status)
        .arg(QString::fromLocal8Bit(::strsignal(info.si_status)));
}

// posix_spawn's settings: a session of its own, no signal blocked, and the signals a caller
// may have set aside put back to their defaults.
struct SpawnAttributes {
    posix_spawnattr_t attr;
    SpawnAttributes() {
        ::posix_spawnattr_init(&attr);
        sigset_t none;
        sigemptyset(&none);
        ::posix_spawnattr_setsigmask(&attr, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int s : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM})
            sigaddset(&defaults, s);
        ::posix_spawnattr_setsigdefault(&attr, &defaults);
        ::posix_spawnattr_setflags(
            &attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attr); }
};

struct ErrorRedirect {
    posix_spawn_file_actions_t actions;
    explicit ErrorRedirect(int fd) {
        ::posix_spawn_file_actions_init(&actions);
        if (fd >= 0)
            ::posix_spawn_file_actions_adddup2(&actions, fd, STDERR_FILENO);
    }
    ~ErrorRedirect() { ::posix_spawn_file_actions_destroy(&actions); }
};

}  // namespace

LaunchResult ProcessLauncher::start(const QString& programPath, const QStringList& args) {
    LaunchResult result;
    const QFileInfo info(programPath);
    if (programPath.isEmpty() || !info.exists()) {
        result.errorNumber = kFileNotFound;
        result.text = QStringLiteral("File not found: %1").arg(programPath);
        return result;
    }
    if (!info.isFile() || !info.isExecutable()) {
        result.errorNumber = kFileAccessError;
        result.text = QStringLiteral("Not an executable program file: %1").arg(programPath);
        return result;
    }
    // An absolute path, so that a bare name is never looked up in PATH.
    const QString program = info.absoluteFilePath();
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& a : args)
        words.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    const int errorFile = makeErrorFile();
    const SpawnAttributes attributes;
    const ErrorRedirect redirect(errorFile);
    pid_t pid = 0;
    // posix_spawn reports a program the system cannot execute as its own failure.
    const int failure = ::posix_spawn(&pid, words.front().constData(), &redirect.actions,
                                      &attributes.attr, argv.data(), environ);
    if (failure != 0) {
        if (errorFile >= 0)
            ::close(errorFile);
        result.errorNumber = failure == ENOENT ? kFileNotFound : kFileAccessError;
        result.text = QStringLiteral("The program could not be started: %1 (%2)")
                          .arg(program, QString::fromLocal8Bit(std::strerror(failure)));
        return result;
    }
    result.ok = true;
    result.pid = pid;
    result.start = new ProgramStart(pid, errorFile);
    return result;
}

ProgramStart::ProgramStart(qint64 pid, int errorFile) : m_pid(pid), m_errorFile(errorFile) {
    setParent(QCoreApplication::instance());
    m_pidFile = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (m_pidFile >= 0) {
        // Readable once the process has ended.
        m_ended = std::make_unique<QSocketNotifier>(m_pidFile, QSocketNotifier::Read);
        connect(m_ended.get(), &QSocketNotifier::activated, this, &ProgramStart::checkEnd);
    } else {
        m_poll.setInterval(100);
        connect(&m_poll, &QTimer::timeout, this, &ProgramStart::checkEnd);
        m_poll.start();
    }
    m_window.setSingleShot(true);
    m_window.setInterval(kWindowMs);
    connect(&m_window, &QTimer::timeout, this, &ProgramStart::endWindow);
    m_window.start();
}

ProgramStart::~ProgramStart() {
    m_ended.reset();
    if (m_pidFile >= 0)
        ::close(m_pidFile);
    if (m_errorFile >= 0)
        ::close(m_errorFile);
}

void ProgramStart::checkEnd() {
    siginfo_t info{};
    const int rc = ::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG);
    if (rc == 0 && info.si_pid == 0)
        return;  // still running
    // Ended and reaped, or (rc != 0) no longer this process's child to wait for.
    if (m_ended)
        m_ended->setEnabled(false);
    m_poll.stop();
    if (!m_settled) {
        m_settled = true;
        m_window.stop();
        const bool fault = rc == 0 && (info.si_code == CLD_EXITED ? info.si_status != 0
                                                                  : ownFault(info.si_status));
        if (fault) {
            const QString output = errorOutput(m_errorFile);
            emit failed(output.isEmpty() ? howItEnded(info) : output + u'\n' + howItEnded(info));
        }
        emit settled(false);
    }
    deleteLater();
}

void ProgramStart::endWindow() {
    checkEnd();
    if (m_settled)
        return;
    m_settled = true;
    closeErrorFile(m_errorFile);
    m_errorFile = -1;
    emit settled(true);
}
