#pragma once

#include <QString>

#include "terminal/common/TerminalConfig.h"

class clsServer;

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

// The posting library's notifier of the terminal programs: a beep, and messages to the log,
// never a box, so that the unattended programs never wait on a window.
void installQuietNotifier();

}  // namespace terminaldb
