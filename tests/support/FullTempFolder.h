#pragma once

// The machine's temporary folder full, for a test: where print jobs are written before the print
// system is handed them. A test function runs again as a process of its own (smalldisk::run)
// with a small disk of its own mounted at a folder; there, while a Full lives, TMPDIR names that
// disk and it takes no more byte. Whatever the test set up before (its database, its print
// scheduler) lies in the temporary folder it had.
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <optional>

#include "tests/support/SmallDisk.h"

namespace fulltemp {

// In the test: testFunction ("function:tag") of this program run on a small disk mounted at
// dir/tmp. nullopt (*why says why) where no such disk can be mounted here, for the test to skip.
inline std::optional<smalldisk::Run> run(const QString& testFunction, const QString& dir,
                                         QString* why) {
    const QString folder = dir + QStringLiteral("/tmp");
    if (!QDir().mkpath(folder)) {
        *why = QStringLiteral("the folder %1 cannot be made").arg(folder);
        return std::nullopt;
    }
    return smalldisk::run(testFunction, {folder}, 64, QProcessEnvironment::systemEnvironment(),
                          why);
}

// In that process: TMPDIR the small disk, full but for room bytes (a job larger than that is
// cut short on it), while it lives; then as it was.
class Full {
public:
    explicit Full(qint64 room = 0)
        : m_folder(qEnvironmentVariable(smalldisk::kMarker)),
          m_oldTemp(qgetenv("TMPDIR")),
          m_hadTemp(qEnvironmentVariableIsSet("TMPDIR")) {
        qputenv("TMPDIR", QFile::encodeName(m_folder));
        const QString filler = m_folder + QStringLiteral("/filler");
        m_full = smalldisk::fill(m_folder) &&
                 (room == 0 || QFile::resize(filler, QFile(filler).size() - room));
    }
    ~Full() {
        makeRoom();
        if (m_hadTemp)
            qputenv("TMPDIR", m_oldTemp);
        else
            qunsetenv("TMPDIR");
    }
    Full(const Full&) = delete;
    Full& operator=(const Full&) = delete;

    bool isFull() const { return m_full; }
    // The temporary folder now, on the small disk.
    const QString& folder() const { return m_folder; }
    // The disk with room again.
    void makeRoom() { QFile::remove(m_folder + QStringLiteral("/filler")); }
    // Every file on the disk but the filler, in every folder, by path below the disk.
    QStringList files() const {
        QStringList found;
        listInto(m_folder, QString(), found);
        found.removeAll(QStringLiteral("filler"));
        return found;
    }

private:
    static void listInto(const QString& folder, const QString& prefix, QStringList& found) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            found << prefix + name;
        for (const QString& name :
             dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
            listInto(folder + u'/' + name, prefix + name + u'/', found);
    }

    QString m_folder;
    QByteArray m_oldTemp;
    bool m_hadTemp = false;
    bool m_full = false;
};

}  // namespace fulltemp
