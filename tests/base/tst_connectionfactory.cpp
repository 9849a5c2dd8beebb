#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "base/Connection.h"
#include "base/ProgramFolderLibrary.h"

namespace {

// Whether a library whose file name holds name is mapped into this process.
bool mapped(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// The folder of the mapped file whose name is that, as the maps name it; empty when none is.
QString mappedFolder(const QString& fileName) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QFileInfo file(QString::fromLocal8Bit(line.mid(slash)));
        if (file.fileName() == fileName)
            return QDir::cleanPath(file.absolutePath());
    }
    return {};
}

}  // namespace

// The connection a data source text opens, and what the program binds for it: a company file
// needs nothing of Qt Sql, a server's text loads the server connection's library then.
class TestConnectionFactory : public QObject {
    Q_OBJECT

private slots:
    void aFileNeedsNoServerLibrary() {
        QTemporaryDir dir;
        const auto db = Connection::createSqliteFile(dir.filePath(QStringLiteral("co.tdb")));
        const auto again = Connection::forDataSource(dir.filePath(QStringLiteral("co.tdb")));
        QCOMPARE(again->engine(), Connection::Engine::Sqlite);
        QCOMPARE(again->queryValue(QStringLiteral("SELECT 1+1")).value_or(QVariant()).toInt(), 2);
        QVERIFY(!mapped("libQt6Sql"));
        QVERIFY(!mapped("libledgerodbc"));
    }

    // Made without opening: what the text names is reached only at the first statement. The
    // library's start says nothing (its copy of the value types registers nothing twice).
    void aServerTextLoadsTheServerLibrary() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        const auto db = Connection::forDataSource(QStringLiteral("DSN=ledger-no-such-source"));
        QCOMPARE(db->engine(), Connection::Engine::Odbc);
        QVERIFY(!db->isOpen());
        QVERIFY(mapped("libledgerodbc"));
        QVERIFY(mapped("libQt6Sql"));
        // From the folder the engine library was found in, which the program found relative to
        // its own place (this test: the staged program folder).
        const QString folder = mappedFolder(QStringLiteral("libledgersqlite.so"));
        QVERIFY(!folder.isEmpty());
        QCOMPARE(ProgramFolderLibrary::folder(), folder);
        QCOMPARE(mappedFolder(QStringLiteral("libledgerodbc.so")), folder);
    }
};

QTEST_GUILESS_MAIN(TestConnectionFactory)
#include "tst_connectionfactory.moc"
