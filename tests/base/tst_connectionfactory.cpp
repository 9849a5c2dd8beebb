#include <dlfcn.h>
#include <QCoreApplication>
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
        // The program folder of this test holds no such library: it is the staged folder's, the
        // first of the test's library search path.
        const QString stage = QDir::cleanPath(qEnvironmentVariable("LEDGER_STAGE_DIR"));
        QCOMPARE(mappedFolder(QStringLiteral("libledgerodbc.so")), stage);
        QCOMPARE(ProgramFolderLibrary::folder(),
                 QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
        QCOMPARE(ProgramFolderLibrary::path(QStringLiteral("libledgerodbc.so")),
                 stage + QStringLiteral("/libledgerodbc.so"));
        // It brings no engine of its own: its calls of the engine bind this process's.
        void* module = ::dlopen(QFile::encodeName(stage + QStringLiteral("/libledgerodbc.so")),
                                RTLD_NOW | RTLD_NOLOAD);
        QVERIFY(module);
        QVERIFY(!::dlsym(module, "sqlite3_open_v2"));
        ::dlclose(module);
    }
};

QTEST_GUILESS_MAIN(TestConnectionFactory)
#include "tst_connectionfactory.moc"
