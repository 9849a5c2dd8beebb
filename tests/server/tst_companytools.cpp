#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/TestDatabase.h"

// The tools that make a company database, mkcompanydb and mksample, on a database that is not
// empty: each says so in one line, changes nothing and fails.
class TestCompanyTools : public QObject {
    Q_OBJECT

    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };

    static Run run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        Run r;
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
            return r;
        r.exitCode = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // Rows of the tables a sample fills and the empty database ships, to show nothing changed.
    static QList<int> counts(TestDatabase& db) {
        QList<int> n;
        for (const char* table : {"customer", "so", "userinfo", "usersecuritytable", "no_setup"})
            n << db.count(QString::fromLatin1(table));
        return n;
    }

    static const QRegularExpression& sampleRefusal() {
        static const QRegularExpression re(QStringLiteral(
            "^mksample: the database is not empty \\(table \\w+ holds rows of its own\\); "
            "nothing was posted\\n$"));
        return re;
    }

private slots:
    void companyDatabaseOverOneRefused() {
        TestDatabase db;
        db.db().execute("INSERT INTO customer (uid, uname) VALUES ('K1', 'Kay')");
        const QList<int> before = counts(db);
        const int tables = int(db.db().tableNames().size());
        db.db().close();
        QFile file(db.dataSource());
        QByteArray bytes;
        Run r;
        if (TestDatabase::onServer()) {
            r = run(MKCOMPANYDB_PATH, {"--server", db.dataSource()});
            QCOMPARE(r.err, QString("mkcompanydb: the database is not empty (it holds %1 tables); "
                                    "nothing was created\n")
                                .arg(tables));
        } else {
            // The file form refuses a file that is there.
            QVERIFY(file.open(QIODevice::ReadOnly));
            bytes = file.readAll();
            file.close();
            r = run(MKCOMPANYDB_PATH, {db.dataSource()});
            QCOMPARE(r.err.count('\n'), 1);
            QVERIFY2(r.err.endsWith("exists already.\n"), qPrintable(r.err));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), bytes);
        }
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        QCOMPARE(int(db.db().tableNames().size()), tables);
        QCOMPARE(counts(db), before);
    }

    // The sample posted once; a second run on the same database is refused.
    void secondSampleRefused() {
        TestDatabase db;
        const Run first = run(MKSAMPLE_PATH, {"--server", db.dataSource()});
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        const QList<int> before = counts(db);
        QVERIFY(before.at(0) > 0);
        db.db().close();
        const Run second = run(MKSAMPLE_PATH, {"--server", db.dataSource()});
        QCOMPARE(second.exitCode, 1);
        QCOMPARE(second.out, QString());
        QVERIFY2(sampleRefusal().match(second.err).hasMatch(), qPrintable(second.err));
        QCOMPARE(counts(db), before);
    }

    // The file form: an "empty database" that holds a company's rows leaves no sample file.
    void sampleFileFromDatabaseNotEmpty() {
        QTemporaryDir dir;
        const QString source = dir.filePath("company.tdb");
        QVERIFY(QFile::copy(qEnvironmentVariable("LEDGER_STAGE_DIR") + "/veskdata.org", source));
        QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner);
        {
            auto db = Connection::sqliteFile(source);
            db->execute("INSERT INTO customer (uid, uname) VALUES ('K1', 'Kay')");
        }
        const QString target = dir.filePath("sample.tdb");
        const Run r = run(MKSAMPLE_PATH, {source, target});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        QVERIFY2(sampleRefusal().match(r.err).hasMatch(), qPrintable(r.err));
        QVERIFY(!QFile::exists(target));
    }
};

QTEST_MAIN(TestCompanyTools)
#include "tst_companytools.moc"
