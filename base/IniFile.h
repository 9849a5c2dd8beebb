#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

namespace iniDetail {
struct Document;
struct Snapshot;
}  // namespace iniDetail

// An INI file with the semantics of the Windows private-profile functions that the programs
// were written against:
//  - section and key names are matched without regard to case; the first matching section
//    wins, and inside it the first matching key;
//  - blanks around names and values are dropped, and a value in matching double or single
//    quotes loses them; a value longer than kMaxValueLength characters is cut (the programs
//    read into a 255-character buffer);
//  - a missing file, section or key reads as the default, with its trailing blanks dropped;
//    "key=" reads as the empty text;
//  - a line ends at CR LF, LF or CR alone;
//  - writing creates the file, the section and the key; a key that stands as a bare name
//    (no "=") in its section gets its value on that line; everything else in the file
//    (comments, lines that are neither sections nor keys, blank lines, the order of lines, the
//    line ending style) is kept;
//  - a name may stand twice (two sections, or a key twice in a section): listing shows every
//    occurrence, reading and writing find the first, and removing takes the first away, so
//    that a second one then counts.
//
// Several processes share these files (report programs poll the hand-off file every 100 ms
// while the desktop writes it), so every read looks at the file again; an unchanged file is
// not parsed twice. A write is a read-modify-write under a lock file (path + ".lock") that
// replaces the file atomically, so readers never see half a file and two writers never lose
// each other's keys.
//
// Files are written as UTF-8. Files that are not valid UTF-8 are read as windows-1252 (the
// Windows ANSI code page the files were created in); the next write turns them into UTF-8.
//
// An object may be used by one thread at a time; separate objects for the same path may be
// used from any number of threads and processes.
class IniFile {
public:
    static constexpr int kMaxValueLength = 254;

    explicit IniFile(QString path);
    // For reads that belong together (the options a start reads one after another): the file
    // as the first read finds it, kept for the reads after it, which neither read the file nor
    // look at it again. A write through the object reads it afresh.
    static IniFile atOneMoment(QString path);
    // The file at path as bytes already read from it hold it, read as atOneMoment keeps it: for
    // a reader that has the file's bytes in hand and need not open it again.
    static IniFile ofBytes(QString path, QByteArrayView bytes);

    QString path() const { return m_path; }

    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = {}) const;
    // True when the key is present, even with an empty value.
    bool contains(const QString& section, const QString& key) const;
    // Section headers in file order, every one (a name that stands twice is listed twice).
    QStringList sections() const;
    // Keys of the first section of that name in file order, every one; empty for a missing
    // section.
    QStringList keys(const QString& section) const;

    // The value is written as given; only a line break ends it (the rest would not be part of
    // the key's value when read back). An empty key is refused. Returns false when the file
    // could not be written (see errorString()).
    bool setValue(const QString& section, const QString& key, const QString& value);
    // Several keys of one section in one write of the file, as setValue writes each.
    bool setValues(const QString& section, const QList<std::pair<QString, QString>>& values);
    // Removes the first line of that key in the first section of that name. A missing file
    // stays missing.
    bool removeKey(const QString& section, const QString& key);
    // Removes the first section of that name with all its lines.
    bool removeSection(const QString& section);

    QString errorString() const { return m_error; }
    // Whether the last write failed for a full disk.
    bool diskFull() const { return m_diskFull; }

    // The programs' own calls: read with the empty text as default, write one key.
    static QString read(const QString& path, const QString& section, const QString& key);
    static bool write(const QString& path, const QString& section, const QString& key,
                      const QString& value);

private:
    std::shared_ptr<const iniDetail::Snapshot> current() const;
    bool modify(const std::function<bool(iniDetail::Document&)>& change);

    QString m_path;
    mutable std::shared_ptr<const iniDetail::Snapshot> m_snapshot;
    bool m_keep = false;
    QString m_error;
    bool m_diskFull = false;
};
