#pragma once

#include <QString>
#include <memory>

class Connection;

// A company database held open through its SQLite connection, as every program of the system
// holds it, and the checks that tell whether something this process did since has cost SQLite
// its locks on the file (base/CompanyFile.h): the locks themselves, read from this process's
// descriptors of the file, and what other programs see: a second program opens and closes the
// database, the journal files must still stand, and a third program must read a row this one writes
// afterwards.
class HeldCompanyFile {
public:
    // Opens path (an existing database) and writes a first row of the witness table.
    explicit HeldCompanyFile(const QString& path);
    ~HeldCompanyFile();
    HeldCompanyFile(const HeldCompanyFile&) = delete;
    HeldCompanyFile& operator=(const HeldCompanyFile&) = delete;

    QString path() const { return m_path; }
    Connection& connection() { return *m_db; }

    // Whether this process still holds a lock on the database file and on its -shm.
    bool locksHeld() const;

    // The checks of another program's view, in order; empty when all hold, else the first one
    // that failed.
    QString othersAgree();

    // The peer program's commands (tests/support/dbpeer): "open" and "read" on path.
    static bool peerOpens(const QString& path, QString* error = nullptr);
    static QString peerReads(const QString& path, const QString& sql);

private:
    QString m_path;
    std::unique_ptr<Connection> m_db;
    int m_written = 0;
};

// Fails the running test with the reason when the held file has lost its hold.
#define VERIFY_HOLD_KEPT(held)                                                   \
    do {                                                                         \
        QVERIFY2((held).locksHeld(), "this process lost its locks on the file"); \
        const QString broken_ = (held).othersAgree();                            \
        QVERIFY2(broken_.isEmpty(), qPrintable(broken_));                        \
    } while (false)
