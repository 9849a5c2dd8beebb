// What a connection text of the server database becomes on its way to the ODBC driver: a
// stand-in driver (odbcrecorder.c), the data source vk2002sql on it, writes down the text it is
// handed and refuses the connection.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "base/DbError.h"
#include "base/OdbcConnection.h"

using namespace Qt::StringLiterals;

class TestOdbcConnection : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString recordFile() const { return m_dir.filePath(u"connections.txt"_s); }
    static void write(const QString& path, const QByteArray& text) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    struct Opened {
        QString error;     // the refusal's text
        QString received;  // the text the driver was handed; empty when it was never reached
    };
    Opened open(const QString& text) {
        QFile::remove(recordFile());
        Opened o;
        OdbcConnection c(text);
        try {
            c.ensureOpen();
            o.error = u"opened"_s;
        } catch (const DbError& e) {
            o.error = e.text();
        }
        QFile f(recordFile());
        if (f.open(QIODevice::ReadOnly))
            o.received = QString::fromUtf8(f.readAll()).trimmed();
        return o;
    }
    // A connection text as keyword=value lines, keywords upper case, values without braces.
    static QStringList pairsOf(const QString& text) {
        QStringList out;
        for (const auto& [key, value] : Connection::splitConnectionText(text))
            out << key + u'=' + value;
        return out;
    }
    static QStringList withOptions(QStringList pairs) {
        return pairs << u"PROTOCOL=7.4-0"_s << u"USEDECLAREFETCH=0"_s << u"USESERVERSIDEPREPARE=1"_s
                     << u"KEEPALIVETIME=10"_s << u"KEEPALIVEINTERVAL=5"_s
                     << u"PQOPT=keepalives_count=4 tcp_user_timeout=30000"_s;
    }

private slots:
    // The driver manager reads where its settings are once per process: before the first
    // connection.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        write(m_dir.filePath(u"odbcinst.ini"_s),
              "[LedgerRecorder]\nDriver=" ODBCRECORDER_PATH "\n");
        write(m_dir.filePath(u"odbc.ini"_s), "[vk2002sql]\nDriver=LedgerRecorder\n");
        qputenv("ODBCSYSINI", m_dir.path().toUtf8());
        qputenv("ODBCINSTINI", "odbcinst.ini");
        qputenv("ODBCINI", m_dir.filePath(u"odbc.ini"_s).toUtf8());
        qputenv("LEDGER_ODBC_RECORDER_FILE", recordFile().toUtf8());
    }

    // Every keyword of a text naming the data source goes with that data source, as written.
    void textReachesTheDriver_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("received");
        QTest::newRow("data source only")
            << u"DSN=vk2002sql"_s << withOptions({u"DSN=vk2002sql"_s});
        QTest::newRow("user and password")
            << u"DSN=vk2002sql;UID=quillory;PWD=s3cret"_s
            << withOptions({u"DSN=vk2002sql"_s, u"UID=quillory"_s, u"PWD=s3cret"_s});
        QTest::newRow("database") << u"DSN=vk2002sql;Database=sample"_s
                                  << withOptions({u"DSN=vk2002sql"_s, u"DATABASE=sample"_s});
        QTest::newRow("user, password and database")
            << u"DSN=vk2002sql;UID=quillory;PWD=s3cret;Database=sample"_s
            << withOptions(
                   {u"DSN=vk2002sql"_s, u"UID=quillory"_s, u"PWD=s3cret"_s, u"DATABASE=sample"_s});
        QTest::newRow("lower-case keywords")
            << u"dsn=vk2002sql;uid=quillory;pwd=s3cret;database=sample;port=5433"_s
            << withOptions({u"DSN=vk2002sql"_s, u"UID=quillory"_s, u"PWD=s3cret"_s,
                            u"DATABASE=sample"_s, u"PORT=5433"_s});
        QTest::newRow("braced values")
            << u"DSN=vk2002sql;UID=quillory;PWD={s3;cr}}et};Database={sample}"_s
            << withOptions({u"DSN=vk2002sql"_s, u"UID=quillory"_s, u"PWD=s3;cr}et"_s,
                            u"DATABASE=sample"_s});
        QTest::newRow("data source not first")
            << u"UID=quillory;DSN=vk2002sql;Database=sample"_s
            << withOptions({u"DSN=vk2002sql"_s, u"UID=quillory"_s, u"DATABASE=sample"_s});
        // The test server's form: it names the server, which Qt's driver passes on whole.
        QTest::newRow("server named")
            << u"DSN=vk2002sql;Server=127.0.0.1;Port=5433;Uid=ledger;Pwd=;Database=co"_s
            << withOptions({u"DSN=vk2002sql"_s, u"SERVER=127.0.0.1"_s, u"PORT=5433"_s,
                            u"UID=ledger"_s, u"PWD="_s, u"DATABASE=co"_s});
    }
    void textReachesTheDriver() {
        QFETCH(QString, text);
        QFETCH(QStringList, received);
        const Opened o = open(text);
        QVERIFY2(!o.received.isEmpty(), qPrintable(o.error));
        QCOMPARE(pairsOf(o.received), received);
        // Braces are kept: a value with ";" still arrives braced, "}" doubled.
        if (text.contains(u'{'))
            QVERIFY2(o.received.contains(u"PWD={s3;cr}}et}"_s), qPrintable(o.received));
        QCOMPARE(o.error,
                 u"The ODBC data source vk2002sql could not be opened: the recording "
                 "driver connects to nothing"_s);
    }

    // A data source that odbc.ini does not define is refused by name, whatever else the text
    // holds, and the password is never part of the message.
    void unknownDataSourceRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("data source only") << u"DSN=nosuch"_s;
        QTest::newRow("user and password") << u"DSN=nosuch;UID=quillory;PWD=s3cret"_s;
        QTest::newRow("database") << u"dsn=nosuch;uid=quillory;pwd=s3cret;database=sample"_s;
        QTest::newRow("server named") << u"DSN=nosuch;Server=127.0.0.1;Uid=ledger;Pwd=s3cret"_s;
    }
    void unknownDataSourceRefused() {
        QFETCH(QString, text);
        const Opened o = open(text);
        QCOMPARE(o.received, QString());
        QVERIFY2(o.error.startsWith(u"The ODBC data source nosuch is not defined on this "
                                    "workstation (odbc.ini): "_s),
                 qPrintable(o.error));
        QVERIFY2(!o.error.contains(u"s3cret"_s), qPrintable(o.error));
    }

    // A text naming a driver instead of a data source goes as it is written.
    void driverTextAsWritten() {
        const Opened o = open(u"Driver=LedgerRecorder;Server=db;Database={a;b}"_s);
        QCOMPARE(o.received,
                 u"Driver=LedgerRecorder;Server=db;Database={a;b};Protocol=7.4-0;UseDeclareFetch=0;"
                 "UseServerSidePrepare=1;KeepaliveTime=10;KeepaliveInterval=5;"
                 "pqopt={keepalives_count=4 tcp_user_timeout=30000}"_s);
    }
};

QTEST_GUILESS_MAIN(TestOdbcConnection)
#include "tst_odbcconnection.moc"
