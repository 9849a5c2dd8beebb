// A second workstation for the tests, in a process of its own.
//   workstation draw <database> <source> <count>   draws numbers, one per line on stdout
//   workstation post <database> <count>             posts orders, one line each, numbers on stdout
//   workstation crash <database>                    dies half-way through an order posting
#include <QCoreApplication>
#include <QDate>
#include <cstdio>

#include "OrderFixture.h"
#include "server/clsServer.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    clsServer server;
    server.setDataSource(args[2]);
    if (!server.Get_ConnStatus(false).isEmpty())
        return 3;
    if (args[1] == QLatin1String("draw") && args.size() == 5) {
        for (int i = 0; i < args[4].toInt(); ++i) {
            const QString n = server.Gets_NextNo(args[3]);
            std::printf("%s\n", qPrintable(n));
        }
        return 0;
    }
    if (args[1] == QLatin1String("post") && args.size() == 4) {
        for (int i = 0; i < args[3].toInt(); ++i) {
            QString number = Posting::kAutoNo;
            Recordset lines = fixture::orderLines();
            fixture::addLine(lines, QStringLiteral("WIDGET"), 1);
            const QString answer = fixture::postOrder(
                server, number, 1, fixture::orderHeader(QStringLiteral("C1"), QDate(2025, 6, 1)),
                lines);
            std::printf("%s\n", qPrintable(answer.isEmpty() ? number : answer));
        }
        return 0;
    }
    if (args[1] == QLatin1String("crash")) {
        QString number = Posting::kAutoNo;
        Recordset lines = fixture::orderLines();
        fixture::addLine(lines, QStringLiteral("WIDGET"), 5);
        fixture::postOrder(server, number, 1,
                           fixture::orderHeader(QStringLiteral("C1"), QDate(2025, 6, 1)), lines,
                           true);
        return 4;  // not reached: the posting kills the process
    }
    return 2;
}
