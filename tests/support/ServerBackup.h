#pragma once

// A backup of one database of a PostgreSQL test server (pg_dump), and the database made anew
// from it under the same name (pg_restore): as when a company moves to a server restored from
// its last backup at the same address. The database's ODBC connection text names the server,
// port, user and database.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "base/Connection.h"

class ServerBackup {
public:
    explicit ServerBackup(const QString& source) : m_source(source) {}

    // The database as it is now.
    void take() {
        run(QStringLiteral("pg_dump"), {QStringLiteral("-Fc"), QStringLiteral("-f"), file(),
                                        QStringLiteral("-d"), conninfo(database())});
    }

    // The database dropped, its sessions ended, and created anew from the backup.
    void restore() {
        QString admin = m_source;
        admin.replace(pattern(u"Database"), QStringLiteral("Database=postgres"));
        auto c = Connection::forDataSource(admin);
        c->execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database()));
        c->execute(QStringLiteral("CREATE DATABASE %1").arg(database()));
        run(QStringLiteral("pg_restore"),
            {QStringLiteral("-d"), conninfo(database()), QStringLiteral("--no-owner"), file()});
    }

private:
    static QRegularExpression pattern(QStringView key) {
        return QRegularExpression(key.toString() + QStringLiteral("=([^;]*)"),
                                  QRegularExpression::CaseInsensitiveOption);
    }
    QString value(QStringView key) const { return pattern(key).match(m_source).captured(1); }
    QString database() const { return value(u"Database"); }
    QString conninfo(const QString& db) const {
        return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
            .arg(value(u"Server"), value(u"Port"), value(u"Uid"), db);
    }
    QString file() const { return m_dir.filePath(QStringLiteral("backup.dump")); }

    static void run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0)
            QFAIL(qPrintable(program + QStringLiteral(" failed: ") +
                             QString::fromUtf8(p.readAllStandardError())));
    }

    QString m_source;
    QTemporaryDir m_dir;
};
