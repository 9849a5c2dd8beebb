// mksample: builds the sample company database by posting it through the posting library.
//
//   mksample <empty database> <sample file>   copies the empty company database (veskdata.org)
//                                             to <sample file>, which must not exist yet, and
//                                             posts the sample into it
//   mksample --server <odbc text>             posts the sample into the empty server database
//                                             that mkcompanydb --server made
//
// A database that holds rows of its own beyond the empty database's contents (a sample posted
// already) is refused with one line, and nothing is posted.
//
// The build runs it to stage sample.tdb beside the desktop program. It prints how long the
// build took.

#include <sodium.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstring>
#include <exception>

#include "base/Connection.h"
#include "base/DbError.h"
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

// The first table of the schema that holds more rows than the empty database comes with; empty
// when every table holds only those. Throws DbError.
QString tableWithRowsOfItsOwn(const QString& dataSource) {
    auto db = Connection::forDataSource(dataSource);
    for (const schema::Table& t : schema::tables()) {
        if (t.isView())
            continue;
        qsizetype shipped = 0;
        for (const schema::Rows& rows : schema::contents()) {
            if (rows.table.compare(t.name, Qt::CaseInsensitive) == 0)
                shipped += rows.values.size();
        }
        const auto stored = db->queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + t.name);
        if (stored && stored->toLongLong() > shipped)
            return t.name;
    }
    return {};
}

int notEmpty(QTextStream& err, const QString& table) {
    err << "mksample: the database is not empty (table " << table
        << " holds rows of its own); nothing was posted\n";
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
        const QString table = tableWithRowsOfItsOwn(target);
        if (!table.isEmpty()) {
            if (!onServer)
                QFile::remove(target);
            return notEmpty(err, table);
        }
    } catch (const DbError& e) {
        err << "mksample: " << e.text() << '\n';
        if (!onServer)
            QFile::remove(target);
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    try {
        clsServer server;
        server.setDataSource(target);
        const sample::Summary s = sample::build(server);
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
