#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <vector>

#include "base/Recordset.h"
#include "terminal/common/TerminalConfig.h"

class clsServer;
class Connection;

// The one database connection of a terminal program, on the posting library's class: the
// company database file, the trade-show file, or the server database's ODBC data source with
// the installation's login. Created once at start and kept until the program ends.
namespace terminaldb {

// What the connection is pointed at: the ODBC text "DSN=vk2002sql" with the installation's
// user and password for DBType 1 (whatever DBName holds), else the file of the mode.
QString dataSourceFor(const TerminalConfig& config, bool tradeShowMode);

// Creates the program-wide object (replacing one made before) and points it at the data
// source; the connection opens in Get_ConnStatus. Client-side cursors throughout.
clsServer& create(const TerminalConfig& config, bool tradeShowMode);
// Creates it on a data source given as it is (tests: a file or a connection text).
clsServer& createOn(const QString& dataSource);
// The program-wide object; create() must have run.
clsServer& server();
bool exists();
// Ends the object and its connection.
void release();

}  // namespace terminaldb

namespace terminaldb {

// Rows read for the lines of an order in one statement per kLinesPerRead lines instead of one
// statement per line, so that an order costs one round trip and one statement run. The
// statement finds its lines in the table "k": VALUES rows of the line's place in the read
// (column1) and its values (column2 on); it gives the place as the field "linekey" and orders
// its rows by it first. The statement text stays the same for every read (a short read fills
// its table with Null rows, which the statement passes over), so that its prepared statement
// is used again; an order of up to kLinesPerRead lines, most orders, is one read.
class LineReads {
public:
    static constexpr int kLinesPerRead = 16;

    // select holds %1 where the lines' table goes; lineValues holds the values of each line, as
    // many for every line, each bound as a text compared with a text column; params are bound
    // after them. A failure throws DbError.
    LineReads(Connection& db, const QString& select, const QList<QVariantList>& lineValues,
              const QVariantList& params = {});

    // The rows of the line (0-based) on the first of them; nullptr when the read found none.
    const Recordset* first(int line);

private:
    std::vector<Recordset> m_reads;
    // Per line the position of its first row in its read (1-based), 0 when it has none.
    std::vector<int> m_first;
};

// The posting library's notifier of the terminal programs: a beep, and messages to the log,
// never a box, so that the unattended programs never wait on a window.
void installQuietNotifier();

}  // namespace terminaldb
