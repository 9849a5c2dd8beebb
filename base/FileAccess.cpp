#include "base/FileAccess.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <vector>

namespace FileAccess {

namespace {

constexpr char kAcl[] = "system.posix_acl_access";

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whether an answer of the extended attribute calls means the file has no access list: none
// set, or a file system that keeps none.
bool noAcl(int error) {
    return error == ENODATA || error == ENOTSUP;
}

// The access list of the file open at fd, empty for none; false on any other failure.
bool aclOf(int fd, QByteArray& acl) {
    acl.clear();
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, kAcl, nullptr, 0);
        if (size < 0)
            return noAcl(errno);
        acl.resize(qsizetype(size));
        const ssize_t got = ::fgetxattr(fd, kAcl, acl.data(), size_t(size));
        if (got >= 0) {
            acl.resize(qsizetype(got));
            return true;
        }
        if (errno != ERANGE)  // grown in between: asked again
            return noAcl(errno);
    }
}

bool memberOf(gid_t group) {
    if (::getegid() == group)
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(std::size_t(count), 0);
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[std::size_t(i)] == group)
            return true;
    return false;
}

}  // namespace

std::optional<Access> of(const QString& path, QString* error) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *error = systemText(errno);
        return std::nullopt;
    }
    struct stat st {};
    Access access;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok) {
        access.owner = st.st_uid;
        access.group = st.st_gid;
        access.mode = st.st_mode & 07777;
        ok = aclOf(fd, access.acl);
    }
    const int cause = errno;
    ::close(fd);
    if (!ok) {
        *error = QStringLiteral("its access list cannot be read: ") + systemText(cause);
        return std::nullopt;
    }
    return access;
}

QString whyNotGivable(const Access& access) {
    const uid_t user = ::geteuid();
    if (user == 0)
        return {};
    if (access.owner != user)
        return QStringLiteral(
                   "it belongs to the user %1, and the user %2 cannot give a file "
                   "another owner than itself")
            .arg(userName(access.owner), userName(user));
    if (!memberOf(access.group))
        return QStringLiteral("it belongs to the group %1, of which the user %2 is no member")
            .arg(groupName(access.group), userName(user));
    return {};
}

bool give(int fd, const Access& access, QString* error) {
    const auto failed = [&](const char* what) {
        *error = QStringLiteral("%1: %2").arg(QLatin1String(what), systemText(errno));
        return false;
    };
    // The owner first: a change of owner takes the set-user and set-group bits off the mode.
    if (::fchown(fd, access.owner, access.group) != 0)
        return failed("its owner and group cannot be set");
    // The access list, or none where the old file had none (a new file takes the folder's
    // default list); then the mode, whose group bits are the list's mask.
    if (access.acl.isEmpty()) {
        if (::fremovexattr(fd, kAcl) != 0 && !noAcl(errno))
            return failed("its access list cannot be removed");
    } else if (::fsetxattr(fd, kAcl, access.acl.constData(), size_t(access.acl.size()), 0) != 0) {
        return failed("its access list cannot be set");
    }
    if (::fchmod(fd, access.mode) != 0)
        return failed("its mode cannot be set");
    if (!has(fd, access)) {
        *error = QStringLiteral("the system did not keep them as set");
        return false;
    }
    return true;
}

bool has(int fd, const Access& access) {
    struct stat st {};
    QByteArray acl;
    return ::fstat(fd, &st) == 0 && st.st_uid == access.owner && st.st_gid == access.group &&
           (st.st_mode & 07777) == access.mode && aclOf(fd, acl) && acl == access.acl;
}

QString modeText(mode_t mode) {
    QString text;
    const char* letters = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit)
        text += (mode & (0400 >> bit)) ? QLatin1Char(letters[bit]) : QLatin1Char('-');
    return text;
}

QString userName(uid_t uid) {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

QString groupName(gid_t gid) {
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group* found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->gr_name);
    return QString::number(gid);
}

}  // namespace FileAccess
