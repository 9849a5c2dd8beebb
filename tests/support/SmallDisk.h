#pragma once

// A small disk for a test: one test function of the test program run again as a process of its
// own, in a mount namespace of its own in which each named folder is an empty file system of a
// few kilobytes, mounted through the system's unshare (as root, or as a plain user in a user
// namespace of its own where the system allows one). The mounts end with that process: nothing
// is left mounted. The process knows itself by LEDGER_SMALL_DISK; what else it needs the test
// hands it in its environment.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <optional>

namespace smalldisk {

inline constexpr char kMarker[] = "LEDGER_SMALL_DISK";

// Whether this process is the one run on the small disk.
inline bool inside() {
    return qEnvironmentVariableIsSet(kMarker);
}

struct Run {
    int exitCode = -1;
    QString output;
};

// Runs testFunction (with its data tag, "function:tag") of this program with folders mounted
// as small file systems of kilobytes each (none: the process mounts its own, mountAt). nullopt
// where no mount namespace of the test's own can be made here (*why says what was tried), for the
// caller to skip.
inline std::optional<Run> run(const QString& testFunction, const QStringList& folders,
                              int kilobytes, const QProcessEnvironment& env, QString* why) {
    // The mark line says that the mounts were made and the test function runs on them.
    const QString script = QStringLiteral(
        "size=$1; shift; n=$1; shift; i=0; while [ $i -lt $n ]; do "
        "mount -t tmpfs -o size=${size}k,mode=0777 small \"$1\" || exit 126; shift; "
        "i=$((i+1)); done; echo small-disk-mounted; exec \"$@\"");
    const QStringList inner = QStringList{QStringLiteral("/bin/sh"),
                                          QStringLiteral("-c"),
                                          script,
                                          QStringLiteral("small-disk"),
                                          QString::number(kilobytes),
                                          QString::number(folders.size())} +
                              folders +
                              QStringList{QCoreApplication::applicationFilePath(), testFunction};
    const QList<QStringList> forms = {
        {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private")},
        {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
         QStringLiteral("--propagation"), QStringLiteral("private")}};
    QProcessEnvironment childEnv = env;
    childEnv.insert(QLatin1String(kMarker), folders.join(u':'));
    QString tried;
    for (const QStringList& form : forms) {
        QProcess child;
        child.setProcessEnvironment(childEnv);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral("unshare"), form + QStringList{QStringLiteral("--")} + inner);
        if (!child.waitForStarted(10000)) {
            tried += QStringLiteral("unshare did not start; ");
            break;
        }
        child.waitForFinished(240000);
        const QString output = QString::fromLocal8Bit(child.readAll());
        if (output.startsWith(QLatin1String("small-disk-mounted\n")))
            return Run{child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1,
                       output.mid(19)};
        tried += QStringLiteral("unshare ") + form.join(u' ') + QStringLiteral(": ") +
                 output.trimmed().left(200) + QStringLiteral("; ");
    }
    if (why)
        *why = tried;
    return std::nullopt;
}

// In the process run on the small disk: one more small disk, mounted at folder by the process
// itself (the folders of a fixture made there are known only to it).
inline bool mountAt(const QString& folder, int kilobytes) {
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
    return inside() && ::mount("small", QFile::encodeName(folder).constData(), "tmpfs", 0,
                               options.constData()) == 0;
}

// Takes that disk away again (at once, whatever still holds a file on it), so that the folder
// under it can be removed.
inline bool unmountAt(const QString& folder) {
    return ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH) == 0;
}

// Fills the file system of folder until it takes no more byte: a disk that is full.
inline bool fill(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    char block[4096] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    while (::write(fd, block, 1) > 0) {
    }
    ::close(fd);
    return true;
}

}  // namespace smalldisk
