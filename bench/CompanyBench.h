#pragma once

// A scratch company database made from the schema, a server on it connected as the desktop
// connects, and the field lists of the forms' record sets the postings are given.

#include <initializer_list>

#include "BenchHarness.h"
#include "RawSqlite.h"
#include "base/Recordset.h"
#include "server/clsServer.h"
#include "server/schema/Schema.h"

namespace bench {

// An empty company database in a folder of its own, removed with the object.
class ScratchCompany {
public:
    explicit ScratchCompany(const char* file = "bench.tdb") : path_(create(file)) {}
    // In /dev/shm when the options say --memory.
    explicit ScratchCompany(const Options& options, const char* file = "bench.tdb")
        : dir_(options.memory()), path_(create(file)) {}
    ScratchCompany(const ScratchCompany&) = delete;
    ScratchCompany& operator=(const ScratchCompany&) = delete;

    const QString& path() const { return path_; }
    QString folder() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    // Another empty company database in the same folder.
    QString create(const char* file) {
        const QString p = dir_.filePath(QString::fromLatin1(file));
        schema::createCompanyDatabase(p);
        return p;
    }

private:
    ScratchFolder dir_;
    QString path_;
};

// Signed in as the user it names already, else as BENCH; a user the company does not have is
// added with level ADMIN, so that the postings pass their right checks as an administrator's.
inline void connectServer(clsServer& server, const QString& path) {
    server.setDataSource(path);
    server.Get_ConnStatus(false);
    const QString user = server.userName().isEmpty() ? QStringLiteral("BENCH") : server.userName();
    server.connection().execute(
        QStringLiteral("INSERT INTO userinfo (uid, uname, slevel) SELECT ?, ?, 'ADMIN' WHERE NOT "
                       "EXISTS (SELECT 1 FROM userinfo WHERE uid = ?)"),
        {user, user, user});
    server.setIdentity(server.computerName(), user);
}

// Fields of one type and size, named in order.
inline void addFields(FieldList& fields, FieldType type, int size,
                      std::initializer_list<const char*> names) {
    for (const char* n : names)
        fields.append({QString::fromLatin1(n), type, size});
}

// A customer table of rows customers "C0000000" and on, inserted in a scrambled order, with the
// names name(i) gives (called in insert order), in one transaction.
template <typename Name>
void insertCustomers(RawSqlite& raw, int rows, Name&& name) {
    raw.exec("BEGIN");
    sqlite3_stmt* insert = raw.prepare("INSERT INTO customer (uid, uname, tel) VALUES (?, ?, ?)");
    for (int i = 0; i < rows; ++i) {
        const QByteArray uid =
            (u'C' + QString::number(qint64(i) * 7919 % rows).rightJustified(7, u'0')).toUtf8();
        const QByteArray text = QString(name(i)).toUtf8();
        sqlite3_bind_text(insert, 1, uid.constData(), int(uid.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, "555-0100", -1, SQLITE_STATIC);
        raw.step(insert);
    }
    raw.exec("COMMIT");
}

}  // namespace bench
