// A second workstation for the tests, in a process of its own.
//   workstation draw <database> <source> <count>   draws numbers, one per line on stdout
//   workstation post <database> <count>             posts orders, one line each, numbers on stdout
//   workstation crash <database>                    dies half-way through an order posting
//   workstation invoice <database> <ticket> <order> <item> <quantity>
//                                                   invoices the pick ticket; "OK" or the answer
//   workstation begbal <database> <customer|vendor> <count>
//                                                   saves system-numbered opening balances one
//                                                   by one, always passing counter 0; the
//                                                   numbers or answers on stdout
#include <QCoreApplication>
#include <QDate>
#include <cstdio>

#include "OpenItemRecords.h"
#include "OrderFixture.h"
#include "PickInvoiceRecords.h"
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
    if (args[1] == QLatin1String("invoice") && args.size() == 7) {
        const QList<pickinvoice::Ticket> batch = {
            {QStringLiteral("K1"), args[3], args[4], {{args[5], args[6].toDouble()}}}};
        // The record sets take the invoice tables' own columns.
        const FieldList header =
            server.Get_sqlResult(QStringLiteral("SELECT * FROM soinv WHERE 1=2")).fields();
        const FieldList lines =
            server.Get_sqlResult(QStringLiteral("SELECT * FROM soinvdetail WHERE 1=2")).fields();
        QString number;
        const QString answer = server.Update_PickTicketInvoice(
            number, 1, pickinvoice::headers(batch, header), pickinvoice::lines(batch, lines),
            pickinvoice::boxes(batch), 0);
        std::printf("%s\n", answer.isEmpty() ? "OK" : qPrintable(answer));
        return 0;
    }
    if (args[1] == QLatin1String("begbal") && args.size() == 5) {
        const bool customer = args[3] == QLatin1String("customer");
        for (int i = 0; i < args[4].toInt(); ++i) {
            QString number;
            const Recordset rows = openitems::begBalRows({openitems::BegBal{}});
            const QString answer = customer ? server.Update_CustomerBegBal(number, 1, rows, 0)
                                            : server.Update_VendorBegBal(number, 1, rows, 0);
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
