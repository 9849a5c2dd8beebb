// mksample: builds the sample company database by posting it through the posting library.
//
//   mksample <empty database> <sample file>   copies the empty company database (veskdata.org)
//                                             to <sample file>, which must not exist yet, and
//                                             posts the sample into it
//   mksample --server <odbc text>             posts the sample into the empty server database
//                                             that mkcompanydb --server made
//
// A database whose rows are not exactly the empty database's contents (a sample posted already,
// a company header entered) is refused with one line, and nothing is posted.
//
// The build runs it to stage sample.tdb beside the desktop program, one file with nothing beside
// it. It prints how long the build took.

#include <sodium.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstring>
#include <exception>
#include <optional>

#include "base/Connection.h"
#include "base/DbError.h"
#include "base/FieldValue.h"
#include "base/Money.h"
#include "server/clsServer.h"
#include "server/schema/SampleCompany.h"
#include "server/schema/Schema.h"

namespace {

int usage(QTextStream& err) {
    err << "usage: mksample <empty database> <sample file> | --server <odbc text>\n";
    return 2;
}

// The sample's users have published passwords; their hashes take their salts from a fixed
// stream, so that two builds store the same rows. Installed only in this program, before the
// cryptography library starts.
quint64 g_stream = 0x5A3D1E0F27C4B961ULL;

uint32_t fixedRandom() {
    g_stream += 0x9E3779B97F4A7C15ULL;
    quint64 z = g_stream;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

void fixedBuf(void* const buf, const size_t size) {
    auto* out = static_cast<unsigned char*>(buf);
    for (size_t i = 0; i < size; i += 4) {
        const uint32_t r = fixedRandom();
        std::memcpy(out + i, &r, size - i < 4 ? size - i : 4);
    }
}

uint32_t fixedUniform(const uint32_t upperBound) {
    return upperBound < 2 ? 0 : fixedRandom() % upperBound;
}

const char* fixedName() {
    return "sample-fixed";
}

randombytes_implementation g_fixed = {fixedName,    fixedRandom, nullptr,
                                      fixedUniform, fixedBuf,    nullptr};

// A value as text that reads alike from either engine: converted to its column's type (the
// width left unchecked: a stored value is what it is), Null apart from the empty text, and the
// text's length in front so that the values of a row cannot run into each other.
QString valueText(const schema::Column& c, const QVariant& stored) {
    const QVariant v = FieldValue::convert(FieldDef{c.name, c.type, 0}, stored);
    if (FieldValue::isNull(v))
        return QStringLiteral("-");
    QString text;
    switch (c.type) {
        case FieldType::Currency:
            text = v.value<Money>().toPlainString(4);
            break;
        case FieldType::Double:
            text = QString::number(v.toDouble(), 'g', 17);
            break;
        case FieldType::DateTime:
            text = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            break;
        case FieldType::Boolean:
            text = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
            break;
        default:
            text = v.toString();
            break;
    }
    return QString::number(text.size()) + u':' + text;
}

// The rows of a table as texts, sorted, every column of the schema in each; at most limit rows
// when a limit is given, so that a full company's tables are not read whole. Throws DbError.
QStringList rowTexts(Connection& db, const schema::Table& t, qsizetype limit = -1) {
    QStringList columns;
    for (const schema::Column& c : t.columns)
        columns << c.name;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u", "), t.name);
    if (limit >= 0)
        sql += QStringLiteral(" LIMIT ") + QString::number(limit);
    QStringList rows;
    for (Recordset r = db.query(sql); !r.eof(); r.moveNext()) {
        QString row;
        for (int i = 0; i < int(t.columns.size()); ++i)
            row += valueText(t.columns.at(i), r.value(i));
        rows << row;
    }
    rows.sort();
    return rows;
}

// Where a database differs from the empty one: the table, and whether it holds a row the empty
// database has not (else it lacks one of those).
struct Difference {
    QString table;
    bool rowsOfItsOwn = false;
};

// The first table of the schema whose rows are not, value for value, the rows the empty
// database comes with; none when every table holds exactly those. The empty database to
// compare with is built the way veskdata.org is, in a folder of its own. Throws DbError.
std::optional<Difference> firstDifference(const QString& dataSource) {
    QTemporaryDir dir;
    if (!dir.isValid())
        throw DbError(DbError::Kind::Other, 0,
                      QStringLiteral("cannot make a temporary folder: ") + dir.errorString());
    const QString emptyPath = dir.filePath(QStringLiteral("empty.tdb"));
    schema::createCompanyDatabase(emptyPath);
    auto empty = Connection::sqliteFile(emptyPath);
    auto db = Connection::forDataSource(dataSource);
    for (const schema::Table& t : schema::tables()) {
        if (t.isView())
            continue;
        QStringList shipped = rowTexts(*empty, t);
        const QStringList stored = rowTexts(*db, t, shipped.size() + 1);
        if (stored == shipped)
            continue;
        Difference d{t.name, false};
        for (const QString& row : stored)
            d.rowsOfItsOwn = d.rowsOfItsOwn || !shipped.removeOne(row);
        return d;
    }
    return std::nullopt;
}

// The sample is staged as one file, as the empty database is: the posting connection has ended,
// and a connection of its own folds the write-ahead log in and switches the file back to a
// rollback journal, so that no log or shared-memory file stays beside it (the programs switch
// to WAL again when they open it). Throws DbError.
void closeAsOneFile(const QString& path) {
    auto db = Connection::sqliteFile(path);
    const QString mode =
        db->query(QStringLiteral("PRAGMA journal_mode=DELETE")).value(0).toString();
    if (mode.compare(u"delete", Qt::CaseInsensitive) != 0)
        throw DbError(DbError::Kind::Other, 0,
                      QStringLiteral("the journal of %1 stays in mode %2").arg(path, mode));
    db->close();
}

int notEmpty(QTextStream& err, const Difference& d) {
    err << "mksample: the database is not empty (table " << d.table
        << (d.rowsOfItsOwn ? " holds rows of its own" : " lacks rows of the empty database")
        << "); nothing was posted\n";
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2 || (args[0].startsWith(u'-') && args[0] != QLatin1String("--server")))
        return usage(err);

    randombytes_set_implementation(&g_fixed);
    if (sodium_init() < 0) {
        err << "mksample: the cryptography library cannot start\n";
        return 1;
    }

    const bool onServer = args[0] == QLatin1String("--server");
    const QString target = onServer ? args[1] : QFileInfo(args[1]).absoluteFilePath();
    if (!onServer) {
        if (QFileInfo::exists(target)) {
            err << "mksample: " << target << " exists already\n";
            return 1;
        }
        if (!QFile::copy(args[0], target)) {
            err << "mksample: cannot copy " << args[0] << " to " << target << '\n';
            return 1;
        }
        QFile::setPermissions(
            target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    try {
        if (const std::optional<Difference> d = firstDifference(target)) {
            if (!onServer)
                QFile::remove(target);
            return notEmpty(err, *d);
        }
    } catch (const DbError& e) {
        err << "mksample: " << e.text() << '\n';
        if (!onServer)
            QFile::remove(target);
        return 1;
    } catch (const std::exception& e) {
        err << "mksample: " << e.what() << '\n';
        if (!onServer)
            QFile::remove(target);
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    try {
        sample::Summary s;
        {
            clsServer server;
            server.setDataSource(target);
            s = sample::build(server);
        }
        if (!onServer)
            closeAsOneFile(target);
        out << "mksample: " << s.documents << " documents, " << s.postings << " postings in "
            << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s\n";
    } catch (const DbError& e) {
        err << "mksample: " << e.text() << '\n';
        if (!onServer)
            QFile::remove(target);
        return 1;
    } catch (const std::exception& e) {
        err << "mksample: " << e.what() << '\n';
        if (!onServer)
            QFile::remove(target);
        return 1;
    }
    return 0;
}
