#pragma once

#include <QString>
#include <optional>

// The version information of a report or add-on program: a small record that the build embeds
// in each executable (cmake/ProgramInfo.cmake) and that the desktop reads from the file without
// running it. The texts keep the names the programs' lists know them by.
struct ProgramInfo {
    std::optional<QString> comments;         // module code: "AR" ... "SY", "IV" for print programs
    std::optional<QString> fileDescription;  // title in lists and menus
    std::optional<QString> productName;      // report number
    std::optional<QString> companyName;      // first letter "G": a general report
};

namespace programinfo {

enum class ReadStatus {
    Ok,
    NoRecord,    // the file holds no record (or is no readable file)
    Unreadable,  // a record is there but cannot be read
};

struct ReadResult {
    ReadStatus status = ReadStatus::NoRecord;
    ProgramInfo info;
};

// Reads the record of the program file at path.
ReadResult read(const QString& path);

// The record as the build writes it into a program, for tools and tests that make one.
QByteArray encode(const ProgramInfo& info);

}  // namespace programinfo
