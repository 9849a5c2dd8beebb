#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

// The stand-in ODBC driver (odbcprobe.c) set up for one test: registered as driver
// "LedgerProbe" in an odbcinst.ini of the test's own (ODBCSYSINI, ODBCINSTINI), with the data
// sources "x" and "vk2002sql" on it in an odbc.ini of its own (ODBCINI). loaded() tells whether
// the driver manager has loaded it since the last reset(). The driver manager reads where its
// settings are once per process: make one probe per test program, before its first ODBC use.
// The environment is put back afterwards.
class OdbcProbe {
public:
    OdbcProbe() {
        const QString dir = m_dir.path();
        m_marker = dir + QStringLiteral("/loaded");
        m_library = QStringLiteral(ODBCPROBE_PATH);
        write(dir + QStringLiteral("/odbcinst.ini"),
              "[LedgerProbe]\nDriver=" + m_library.toUtf8() + "\n");
        write(dir + QStringLiteral("/odbc.ini"),
              "[x]\nDriver=LedgerProbe\n\n[vk2002sql]\nDriver=LedgerProbe\n");
        set("ODBCSYSINI", dir.toUtf8());
        set("ODBCINSTINI", "odbcinst.ini");
        set("ODBCINI", (dir + QStringLiteral("/odbc.ini")).toUtf8());
        set("LEDGER_ODBC_PROBE_MARKER", m_marker.toUtf8());
    }
    ~OdbcProbe() {
        for (const auto& [name, value] : m_saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    OdbcProbe(const OdbcProbe&) = delete;
    OdbcProbe& operator=(const OdbcProbe&) = delete;

    // The driver library of this probe, for a "DRIVER=" connection text.
    QString library() const { return m_library; }
    // A test table's database name as the settings get it: "<driver>" stands for a "driver="
    // connection text naming this probe's library; any other name is itself.
    QString databaseName(const QString& name) const {
        return name == u"<driver>" ? QStringLiteral("driver=") + m_library : name;
    }
    bool loaded() const { return QFile::exists(m_marker); }
    // Forgets earlier loads.
    void reset() { QFile::remove(m_marker); }

private:
    static void write(const QString& path, const QByteArray& text) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    }
    void set(const char* name, const QByteArray& value) {
        m_saved.append({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
        qputenv(name, value);
    }

    QTemporaryDir m_dir;
    QString m_marker;
    QString m_library;
    QList<QPair<const char*, QByteArray>> m_saved;
};
