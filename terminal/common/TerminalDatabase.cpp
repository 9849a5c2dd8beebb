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

void installQuietNotifier() {
    static QuietNotifier notifier;
    Notifier::install(&notifier);
}

}  // namespace terminaldb
