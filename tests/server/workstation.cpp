// A second workstation for the tests, in a process of its own, signed in as the tests'
// administrator ANN unless said otherwise.
//   workstation draw <database> <source> <count>   draws numbers, one per line on stdout
//   workstation post <database> <count>             posts orders, one line each, numbers on stdout
//   workstation crash <database>                    dies half-way through an order posting
//   workstation invoice <database> <ticket> <order> <item> <quantity>
//                                                   invoices the pick ticket; "OK" or the answer
//   workstation begbal <database> <customer|vendor> <count>
//                                                   saves system-numbered opening balances one
//                                                   by one, always passing counter 0; the
//                                                   numbers or answers on stdout
//   workstation contend <database> <seconds> <seed>
//                                                   for that long, posts orders on every item of
//                                                   the database, lines in a random order, and
//                                                   invoices part of each order, lines in
//                                                   another order; "OK" or the answer per posting
//   workstation hold <database> <computer>          signs on as that computer, takes an edit
//                                                   lock, says "ready" and keeps the company
//                                                   open until stdin yields a line
//   workstation holdall <database> <computer>       signs on as that computer, opens customer
//                                                   C00005 for editing and takes the stock update
//                                                   lock, says "ready" and waits to be killed
//   workstation holdelsewhere <database> <computer> <host>
//                                                   as a program of another computer of that
//                                                   host name: signs on as the computer, opens
//                                                   customer C00005 for editing, takes the
//                                                   adjustments' lock on all stock and the stock
//                                                   update lock, says "ready" and waits to be
//                                                   killed
//   workstation editterm <database> <computer> <user>
//                                                   signs on as that computer and user, opens
//                                                   the term NET30 for editing, says "ready";
//                                                   then per line of stdin "save <name>" saves
//                                                   the term under that name, "cancel" ends the
//                                                   edit; "OK" or the answer each
//   workstation deleteuser <database> <user>        says "ready", deletes the user (signed in
//                                                   as that user) when stdin yields a line;
//                                                   "OK" or the answer
//   workstation stockwait <database> <computer>     signs on as that computer, says "ready"; on
//                                                   a line of stdin waits on the server for the
//                                                   stock update lock and answers, on the next
//                                                   gives it back and answers
//   workstation stockturns <database> <computer> <count>
//                                                   takes the stock update lock that many
//                                                   times, waiting on the server for it, and
//                                                   gives it back each time; per turn "OK", the
//                                                   answer of the take or release, or the
//                                                   holders found while it held the lock
//   workstation pickbatch <database> <count> <tickets>
//                                                   posts count generator batches of that many
//                                                   tickets, one line of item A each, under
//                                                   provisional numbers; "OK" or the answer each
#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <numeric>
#include <string>

#include "OpenItemRecords.h"
#include "OrderFixture.h"
#include "OrderRecords.h"
#include "PickInvoiceRecords.h"
#include "TermRecord.h"
#include "base/SessionHolder.h"
#include "server/clsServer.h"

namespace {

void answer(const QString& text) {
    std::printf("%s\n", text.isEmpty() ? "OK" : qPrintable(text.simplified()));
    std::fflush(stdout);
}

// Orders and their invoices on shared items until the time is up.
int contend(clsServer& server, int seconds, quint32 seed) {
    QRandomGenerator random(seed);
    QStringList items;
    for (Recordset r = server.Get_sqlResult(QStringLiteral("SELECT uid FROM item")); !r.eof();
         r.moveNext())
        items << r.text(u"uid");
    FieldList invoiceFields = records::lines().fields();
    invoiceFields.append({QStringLiteral("soautonum"), FieldType::Text, 14});
    const Recordset noBoxes =
        Recordset::inMemory({{QStringLiteral("boxno"), FieldType::Text, 3},
                             {QStringLiteral("weight"), FieldType::Double, 0}});
    const QDeadlineTimer deadline{std::chrono::seconds(seconds)};
    while (!deadline.hasExpired()) {
        std::shuffle(items.begin(), items.end(), random);
        QList<records::Line> ordered;
        for (const QString& item : items)
            ordered.append({item, double(random.bounded(1, 6))});
        QString order = Posting::kAutoNo;
        const QString placed =
            server.Update_SalesOrder(order, 1, records::header(), records::lines(ordered), 0);
        answer(placed);
        if (!placed.isEmpty())
            continue;

        // The order's lines were numbered in the order posted; the invoice ships them in
        // another.
        QList<int> at(ordered.size());
        std::iota(at.begin(), at.end(), 0);
        std::shuffle(at.begin(), at.end(), random);
        Recordset lines = Recordset::inMemory(invoiceFields);
        for (int i : at) {
            const records::Line& l = ordered[i];
            const double shipped = double(random.bounded(0, int(l.qord) + 1));
            records::add(lines, {l.item, l.qord, l.qord - shipped});
            lines.setValue(u"qshp", shipped);
            lines.setValue(u"soautonum", Posting::lineKey(order, i));
            lines.update();
        }
        QString invoice = Posting::kAutoNo;
        answer(server.Update_SalesInvoice(
            invoice, 1, records::invoiceHeader(order, Money(), Money()), lines, noBoxes, 0));
    }
    return 0;
}

// The waits for the stock update lock: long enough that only a hang runs them out.
constexpr int kStockWaitMs = 60000;

QString takeStockLock(clsServer& server, const QString& computer) {
    return server.waitForUpdateLock(QStringLiteral("stock_update"), {}, {},
                                    QStringLiteral("update"), computer, QStringLiteral("ANN"),
                                    kStockWaitMs);
}

QString giveStockLock(clsServer& server, const QString& computer) {
    return server.Sets_UpdateLock(QStringLiteral("stock_update"), {}, {}, QStringLiteral("update"),
                                  2, computer, QStringLiteral("ANN"));
}

// Turns under the stock update lock, each checking that it holds the lock alone.
int stockTurns(clsServer& server, const QString& computer, int count) {
    for (int i = 0; i < count; ++i) {
        QString refused = takeStockLock(server, computer);
        if (refused.isEmpty()) {
            QStringList holders;
            for (Recordset r = server.Get_sqlResult(QStringLiteral(
                     "SELECT computername FROM locktable WHERE tablename = 'stock_update'"));
                 !r.eof(); r.moveNext())
                holders << r.text(u"computername");
            if (holders != QStringList{computer})
                refused = QStringLiteral("held with ") + holders.join(u',');
            const QString released = giveStockLock(server, computer);
            if (refused.isEmpty())
                refused = released;
        }
        answer(refused);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    // Named before anything opens the database, whose connections carry the name.
    if (args[1] == QLatin1String("holdelsewhere") && args.size() == 5)
        session::setOwnHostForTesting(args[4]);
    clsServer server;
    server.setDataSource(args[2]);
    // A workstation started while another one opens the same file may find it busy for a
    // moment on a loaded machine: it tries again until a deadline that only ends a hang.
    const QDeadlineTimer giveUp{std::chrono::seconds(60)};
    bool connected = server.Get_ConnStatus(false).isEmpty();
    while (!connected && !giveUp.hasExpired()) {
        QThread::msleep(50);
        connected = server.Get_ConnStatus(false).isEmpty();
    }
    if (!connected)
        return 3;
    // Posts as the tests' administrator (ServerFixture::startServer).
    server.setIdentity(server.computerName(), QStringLiteral("ANN"));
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
    if (args[1] == QLatin1String("contend") && args.size() == 5)
        return contend(server, args[3].toInt(), args[4].toUInt());
    if (args[1] == QLatin1String("hold") && args.size() == 4) {
        server.setIdentity(args[3], QStringLiteral("JOE"));
        const QString lock =
            server.Sets_Lock(QStringLiteral("so"), QStringLiteral("Sales Order No."),
                             QStringLiteral("Sales Order Entry"), QStringLiteral("SO-HELD"), 1,
                             args[3], QStringLiteral("JOE"));
        const QString session = server.Sets_User(1, args[3], QStringLiteral("JOE"));
        answer(lock.isEmpty() && session.isEmpty() ? QStringLiteral("ready") : lock + session);
        std::string line;
        std::getline(std::cin, line);
        return 0;
    }
    if (args[1] == QLatin1String("holdall") && args.size() == 4) {
        server.setIdentity(args[3], QStringLiteral("MARY"));
        const QString session = server.Sets_User(1, args[3], QStringLiteral("MARY"));
        const QString record =
            server.Sets_Lock(QStringLiteral("customer"), QStringLiteral("Customer No."),
                             QStringLiteral("Customer Maintenance"), QStringLiteral("C00005"), 1,
                             args[3], QStringLiteral("MARY"));
        const QString stock =
            server.Sets_UpdateLock(QStringLiteral("stock_update"), {}, {}, QStringLiteral("update"),
                                   1, args[3], QStringLiteral("MARY"));
        answer(session.isEmpty() && record.isEmpty() && stock.isEmpty() ? QStringLiteral("ready")
                                                                        : session + record + stock);
        for (;;)
            QThread::sleep(60);
    }
    if (args[1] == QLatin1String("holdelsewhere") && args.size() == 5) {
        server.setIdentity(args[3], QStringLiteral("TOM"));
        const QStringList answers = {
            server.Sets_User(1, args[3], QStringLiteral("TOM")),
            server.Sets_Lock(QStringLiteral("customer"), QStringLiteral("Customer No."),
                             QStringLiteral("Customer Maintenance"), QStringLiteral("C00005"), 1,
                             args[3], QStringLiteral("TOM")),
            server.Sets_Lock(QStringLiteral("stock"), QStringLiteral("Adjustment Register No."),
                             QStringLiteral("Inventory Adjustment"), QStringLiteral("ALL"), 1,
                             args[3], QStringLiteral("TOM")),
            server.Sets_UpdateLock(QStringLiteral("stock_update"), {}, {}, QStringLiteral("update"),
                                   1, args[3], QStringLiteral("TOM"))};
        const QString refused = answers.join(QString());
        answer(refused.isEmpty() ? QStringLiteral("ready") : refused);
        for (;;)
            QThread::sleep(60);
    }
    if (args[1] == QLatin1String("editterm") && args.size() == 5) {
        server.setIdentity(args[3], args[4]);
        const auto lock = [&](int action) {
            return server.Sets_Lock(QStringLiteral("terms"), QStringLiteral("Term Code"),
                                    QStringLiteral("Term Code Maintenance"),
                                    QStringLiteral("NET30"), action, args[3], args[4]);
        };
        const QString taken = lock(1);
        answer(taken.isEmpty() ? QStringLiteral("ready") : taken);
        for (std::string line; std::getline(std::cin, line);) {
            const QString command = QString::fromStdString(line);
            if (command.startsWith(QLatin1String("save "))) {
                QString number = QStringLiteral("NET30");
                answer(server.Update_Term(number, 2, records::term(command.mid(5))));
            } else {
                answer(lock(2));
            }
        }
        return 0;
    }
    if (args[1] == QLatin1String("deleteuser") && args.size() == 4) {
        answer(QStringLiteral("ready"));
        std::string line;
        std::getline(std::cin, line);
        // The user removes itself, so that the refusal it may meet is the last
        // administrator's, whichever of two goes first.
        server.setIdentity(server.computerName(), args[3]);
        answer(server.Delete_User(args[3]));
        return 0;
    }
    if (args[1] == QLatin1String("stockwait") && args.size() == 4) {
        server.setIdentity(args[3], QStringLiteral("ANN"));
        answer(QStringLiteral("ready"));
        std::string line;
        std::getline(std::cin, line);
        answer(takeStockLock(server, args[3]));
        std::getline(std::cin, line);
        answer(giveStockLock(server, args[3]));
        return 0;
    }
    if (args[1] == QLatin1String("stockturns") && args.size() == 5) {
        server.setIdentity(args[3], QStringLiteral("ANN"));
        return stockTurns(server, args[3], args[4].toInt());
    }
    if (args[1] == QLatin1String("pickbatch") && args.size() == 5) {
        for (int i = 0; i < args[3].toInt(); ++i) {
            const Recordset one = records::header();
            Recordset headers = Recordset::inMemory(one.fields());
            QList<records::Line> lines;
            for (int t = 1; t <= args[4].toInt(); ++t) {
                headers.addNew();
                for (int f = 0; f < one.fieldCount(); ++f)
                    headers.setValue(f, one.value(f));
                headers.setValue(u"invno", QStringLiteral("#%1").arg(t));
                headers.update();
                lines.append({"A", 1, 0, {}, false, {}, {}, QStringLiteral("#%1").arg(t)});
            }
            headers.moveFirst();
            QString none;
            answer(server.Update_PickTicket(none, 1, headers, records::lines(lines), 0));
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
