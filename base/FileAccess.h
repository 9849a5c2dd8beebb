#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <QString>
#include <optional>

// Who may use a file: its owner, group, mode and access list (the POSIX ACL the file system
// keeps beside the mode), as a program that writes a new file to take an old one's place reads
// them off the old file and gives them to the new one. Without them the new file would have the
// owner and mode of whoever wrote it, and the users the old one served could lose it.
namespace FileAccess {

struct Access {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;  // the permission bits, 07777
    QByteArray acl;   // the access list as the file system keeps it; empty: the mode alone
};

// The access of the file at path (never through a link); nullopt with *error saying why.
std::optional<Access> of(const QString& path, QString* error);

// Why this process cannot give a file of its own that access: a user other than root gives a
// file no other owner, nor a group that the user is no member of. Empty when it can.
QString whyNotGivable(const Access& access);

// Gives the file open at fd that access: owner and group, then mode, then access list. False
// with *error saying why (the file then has part of it).
bool give(int fd, const Access& access, QString* error);

// Whether the file open at fd has that access, as the system now reports it.
bool has(int fd, const Access& access);

// For messages: "rw-rw----", a user's and a group's name (the number where there is none).
QString modeText(mode_t mode);
QString userName(uid_t uid);
QString groupName(gid_t gid);

}  // namespace FileAccess
