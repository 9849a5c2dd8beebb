/*
 * Holds the program's single database object and reads the rows for many order lines in few
 * statements. The configuration is turned into a data source, createOn puts a new object on it,
 * and server hands that same object out until release. LineReads runs its statements in the
 * constructor and keeps the results, so later lookups only move within rows already read.
 */
#include "terminal/common/TerminalDatabase.h"

#include <QApplication>
#include <QDebug>
#include <memory>

#include "base/Connection.h"
#include "base/Notifier.h"
#include "common/ReportServer.h"
#include "server/clsServer.h"
#include "server/modServer.h"

namespace terminaldb {

namespace {

std::unique_ptr<clsServer>& instance() {
    static std::unique_ptr<clsServer> s;
    return s;
}

class QuietNotifier : public Notifier {
public:
    void beep() override { QApplication::beep(); }
    // Nobody is asked: the caller's default answer comes back at once, so that default decides how
    // an unattended program goes on.
    MsgAnswer message(const QString& text, const QString& title, MsgIcon, MsgButtons,
                      MsgAnswer defaultAnswer) override {
        qInfo().noquote() << title << text;
        return defaultAnswer;
    }
};

}  // namespace

QString dataSourceFor(const TerminalConfig& config, bool tradeShowMode) {
    if (config.serverDatabase())
        return report::clsServer::dataSourceFor(config.dbType, config.dbName,
                                                config.installationFolder());
    // Any other type, an empty or missing one included, is the file; an empty path stays empty
    // and fails to open.
    return Connection::installationDataSource(QString(), config.databasePath(tradeShowMode));
}

clsServer& create(const TerminalConfig& config, bool tradeShowMode) {
    return createOn(dataSourceFor(config, tradeShowMode));
}

clsServer& createOn(const QString& dataSource) {
    // The old object ends before the new one is made, so the two never exist together; references
    // taken earlier from server() are no longer valid after this.
    release();
    auto s = std::make_unique<clsServer>();
    s->setDataSource(dataSource);
    // The terminal programs read with client-side cursors only.
    modServer::gUseServerCursor = false;
    instance() = std::move(s);
    return *instance();
}

clsServer& server() {
    return *instance();
}

bool exists() {
    return bool(instance());
}

void release() {
    instance().reset();
}

namespace {

// The statement of select for lines of width values each, composed once for each text and
// engine: an order reads with the same two statements every time.
QString lineStatement(const Connection& db, const QString& select, qsizetype width) {
    struct Composed {
        QString select;
        QString mark;
        qsizetype width;
        QString sql;
    };
    // Kept per thread, so no lock is needed. Entries are never removed, so select should be one of
    // a few fixed texts, with changing values passed as parameters.
    thread_local std::vector<Composed> composed;
    const QString mark = db.textParameter();
    for (const Composed& c : composed)
        if (c.width == width && c.mark == mark && c.select == select)
            return c.sql;
    QStringList rows;
    for (int place = 0; place < LineReads::kLinesPerRead; ++place)
        rows << QStringLiteral("(%1, %2)")
                    .arg(place)
                    .arg(QStringList(width, mark).join(QStringLiteral(", ")));
    const QString sql = select.arg(QStringLiteral("(VALUES ") + rows.join(QStringLiteral(", ")) +
                                   QStringLiteral(") AS k"));
    composed.push_back({select, mark, width, sql});
    return sql;
}

}  // namespace

LineReads::LineReads(Connection& db, const QString& select, const QList<QVariantList>& lineValues,
                     const QVariantList& params)
    : m_first(std::size_t(lineValues.size()), 0) {
    if (lineValues.isEmpty())
        return;
    const qsizetype width = lineValues.first().size();
    const QString sql = lineStatement(db, select, width);
    m_reads.reserve(std::size_t((lineValues.size() + kLinesPerRead - 1) / kLinesPerRead));
    for (qsizetype from = 0; from < lineValues.size(); from += kLinesPerRead) {
        QVariantList bound;
        bound.reserve(kLinesPerRead * width + params.size());
        for (qsizetype place = 0; place < kLinesPerRead; ++place) {
            // The statement has a fixed number of marks, so the places past the last line must
            // still be bound; they get Nulls.
            if (from + place < lineValues.size())
                bound << lineValues[from + place];
            else
                for (qsizetype v = 0; v < width; ++v)
                    bound << QVariant();
        }
        bound << params;
        Recordset rows = db.query(sql, bound);
        for (; !rows.eof(); rows.moveNext()) {
            const qsizetype line = from + rows.toInt(u"linekey");
            if (line < lineValues.size() && m_first[std::size_t(line)] == 0)
                m_first[std::size_t(line)] = rows.absolutePosition();
        }
        m_reads.push_back(std::move(rows));
    }
}

const Recordset* LineReads::first(int line) {
    if (line < 0 || std::size_t(line) >= m_first.size() || m_first[std::size_t(line)] == 0)
        return nullptr;
    Recordset& read = m_reads[std::size_t(line / kLinesPerRead)];
    // Lines of the same read share one Recordset, so this also moves the rows handed out for an
    // earlier line: finish with one line's rows before asking for the next.
    read.setAbsolutePosition(m_first[std::size_t(line)]);
    return &read;
}

void installQuietNotifier() {
    static QuietNotifier notifier;
    Notifier::install(&notifier);
}

}  // namespace terminaldb
