/*
 * Turns a port text into a printer queue or device, writes a job's bytes to a temporary file and
 * copies such a file to a device. resolvePort picks the target without opening it. JobFile::write
 * first gets the per-user folder from folder(), then creates, fills and syncs a file there, whose
 * path lives as long as the object. A sender must therefore finish with the path before the
 * JobFile is destroyed. Failures come back as texts, not exceptions.
 */
#include "base/RawPrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "base/FileMoves.h"

namespace rawprint {

std::optional<Target> resolvePort(const QString& port, const QStringList& queues) {
    if (port.isEmpty())
        return std::nullopt;
    // Queues are tried first, so an installed queue that is itself named "LPT1:" wins over the
    // device /dev/lp0.
    if (queues.contains(port))
        return Target{Target::Kind::Queue, port};
    static const QRegularExpression lpt(QStringLiteral("^LPT([1-3]):$"),
                                        QRegularExpression::CaseInsensitiveOption);
    // LPT numbers count from 1 and the devices from 0: "lpt2:" captures 2 and gives /dev/lp1.
    if (const QRegularExpressionMatch m = lpt.match(port); m.hasMatch())
        return Target{Target::Kind::Device,
                      QStringLiteral("/dev/lp%1").arg(m.captured(1).toInt() - 1)};
    static const QRegularExpression device(QStringLiteral("^/dev/(usb/)?lp[0-9]{1,3}$"));
    if (device.match(port).hasMatch())
        return Target{Target::Kind::Device, port};
    return std::nullopt;
}

QString writeToDevice(const QString& device, const QString& filePath) {
    QFile in(filePath);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    QFile out(device);
    // A device is written, never created or truncated as a file would be.
    if (!QFileInfo(device).exists())
        return QStringLiteral("The device %1 does not exist.").arg(device);
    // In QFile, WriteOnly alone implies truncation; Append prevents that. Unbuffered makes write()
    // reach the device at once, so a refusal shows in the count compared below.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return out.errorString();
    const QByteArray bytes = in.readAll();
    if (out.write(bytes) != bytes.size())
        return out.errorString();
    return {};
}

QString JobFile::folder(QString* why) {
    const QString base = QDir::tempPath();
    const QString path = base + QStringLiteral("/ledger-textjobs-%1").arg(qulonglong(::getuid()));
    const QByteArray native = QFile::encodeName(path);
    // EEXIST is the usual case after the first job; whatever already has the name must still pass
    // the checks below.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (why)
            *why = FileMoves::causeText(errno, base);
        return {};
    }
    // A folder someone else made, a link, or one that others can read is not used.
    struct stat st {};
    // lstat does not follow a link, so a link fails S_ISDIR. The user's own folder with wider
    // rights, such as 0755, is narrowed to 0700 and used; it is refused only if chmod fails.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        ((st.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)) {
        if (why)
            *why = QStringLiteral("%1 is not a folder of this user's own").arg(path);
        return {};
    }
    return path;
}

QString JobFile::folderRefusal(const QString& why) {
    return QStringLiteral("The private folder for print jobs cannot be made: %1.").arg(why);
}

JobFile::JobFile() = default;

JobFile::~JobFile() {
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

bool JobFile::write(const QByteArray& bytes) {
    QString why;
    const QString dir = folder(&why);
    if (dir.isEmpty()) {
        m_error = folderRefusal(why);
        return false;
    }
    QTemporaryFile file(dir + QStringLiteral("/job-XXXXXX.txt"));
    // Otherwise QTemporaryFile would delete the file when write() returns, before it could be
    // sent.
    file.setAutoRemove(false);
    if (!file.open()) {
        m_error = QStringLiteral("The print job's file cannot be made in %1: %2.")
                      .arg(dir, file.errorString());
        return false;
    }
    // Set before the bytes are written, so the destructor also removes a partly written file.
    m_path = file.fileName();
    // Every byte on the disk before the job is handed on: a full disk is named as such.
    int error = 0;
    // errno is saved before close(), which could overwrite it.
    if (!FileMoves::writeAll(file.handle(), bytes.constData(), size_t(bytes.size())) ||
        ::fsync(file.handle()) != 0)
        error = errno;
    file.close();
    if (error != 0) {
        m_error = QStringLiteral(
                      "The print job could not be written whole: %1. Nothing was sent to the "
                      "printer.")
                      .arg(FileMoves::causeText(
                          FileMoves::diskFull(error) || FileMoves::folderFull(dir) ? ENOSPC : error,
                          dir));
        return false;
    }
    return true;
}

}  // namespace rawprint
