#pragma once

#include <memory>

#include "CompanyBench.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "server/clsServer.h"

namespace bench {

// The posting library connected to the company as connectServer connects it, and the desktop
// signed in as its user: the screens check their rights for the desktop's user, the postings
// for the server's, and a company with a user lets nobody else in.
inline void connectDesktop(clsServer& server, const QString& path) {
    connectServer(server, path);
    desk::gUserId = server.userName();
}

// The desktop's state as a form benchmark starts it: the posting library connected to the
// company, the workstation's settings file in its folder, amounts in the company format.
inline void openDesktop(const ScratchCompany& company) {
    desk::gServer = std::make_unique<clsServer>();
    connectDesktop(*desk::gServer, company.path());
    desk::gIniPath = company.filePath(QStringLiteral("veskacc.ini"));
    Module1::gAmountFormat = QStringLiteral("###,###.00");
}

}  // namespace bench
