/*
 * Turns pick tickets into a batch of new invoices held in memory: headers, lines and freight
 * boxes. It first reads the chosen tickets, their detail rows and the payment terms, and indexes
 * the details by ticket number, then goes through the tickets once and copies each into the batch.
 * A provisional number such as "#1" ties the three record sets together. The database is only read
 * here; storing the batch is left to the caller.
 */
#include "desktop/so/PickTicketInvoicing.h"

#include <QHash>

#include "base/Clock.h"
#include "desktop/ServerRead.h"
#include "server/clsServer.h"
#include "server/forms/SalesForms.h"

namespace pickinvoice {

namespace {

// The usual invoice header plus the number of the ticket it came from.
FieldList headerFields() {
    FieldList f = forms::invoiceHeaderFields();
    f.append(forms::text("srcpickno", 10));
    return f;
}

// The rows of a table by ticket number, each ticket's rows in the order the database gives.
QHash<QString, QList<int>> rowsByTicket(Recordset& rs) {
    // Keys are in lower case so that a detail row whose ticket number differs only in case is
    // still found; lookups must lower their key too. The values are row positions, good only while
    // the record set keeps its rows and order.
    QHash<QString, QList<int>> out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out[rs.text(u"invno").toLower()].append(rs.absolutePosition());
    return out;
}

}  // namespace

Batch build(clsServer& server, const Choice& choice, const QString& userId) {
    Batch b{Recordset::inMemory(headerFields()), Recordset::inMemory(forms::invoiceLineFields()),
            Recordset::inMemory(forms::pickFreightBoxFields()), 0};
    // This condition and its parameters serve three queries, so a placeholder added to the text
    // needs its value in params at the same place.
    QString where = QStringLiteral(" WHERE payflag < 2");
    QVariantList params;
    if (choice.range) {
        where += QStringLiteral(" AND invno BETWEEN ? AND ?");
        params << choice.from << choice.to;
    }
    Recordset tickets = desk::readOrFail(
        server, QStringLiteral("SELECT * FROM sopick") + where + QStringLiteral(" ORDER BY invno"),
        params);
    // With no matching ticket the batch goes back empty, with an invoice count of 0.
    if (tickets.eof())
        return b;
    // Repeats the ticket condition as a subquery, so the details read belong to the same choice of
    // tickets.
    const QString inChosen =
        QStringLiteral(" WHERE invno IN (SELECT invno FROM sopick") + where + u')';
    Recordset lines = desk::readOrFail(server,
                                       QStringLiteral("SELECT * FROM sopickdetail") + inChosen +
                                           QStringLiteral(" ORDER BY invno, autonum"),
                                       params);
    Recordset boxes = desk::readOrFail(server,
                                       QStringLiteral("SELECT * FROM sopickftdetail") + inChosen +
                                           QStringLiteral(" ORDER BY invno, boxno"),
                                       params);
    const QHash<QString, QList<int>> linesOf = rowsByTicket(lines);
    const QHash<QString, QList<int>> boxesOf = rowsByTicket(boxes);
    // For each terms code in lower case: the days until payment is due, then the days for the
    // discount.
    QHash<QString, std::pair<int, int>> terms;
    for (Recordset t =
             desk::readOrFail(server, QStringLiteral("SELECT uid, tdays, ddays FROM terms"));
         !t.eof(); t.moveNext())
        terms.insert(t.text(u"uid").toLower(), {t.toInt(u"tdays"), t.toInt(u"ddays")});

    // Taken once, so all invoices of the batch carry the same input date and time; the time is cut
    // to whole seconds.
    const QDateTime now = Clock::now();
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());
    const QDate day = choice.invoiceDate;
    for (; !tickets.eof(); tickets.moveNext()) {
        const QString ticket = tickets.text(u"invno");
        // The count goes up only at the end of the loop, so header, lines and boxes of one ticket
        // share the number. The first ticket gets "#1".
        const QString number = QStringLiteral("#%1").arg(b.invoices + 1);
        Recordset& h = b.headers;
        h.addNew();
        for (const char* c :
             {"custno",       "amount",      "memo",      "freight",     "tax",
              "total",        "sadressname", "saddress1", "saddress2",   "scity",
              "sstate",       "szip",        "scountry",  "badressname", "baddress1",
              "baddress2",    "bcity",       "bstate",    "bzip",        "bcountry",
              "terms",        "salesman",    "shipvia",   "custpo",      "dc",
              "taxrate",      "commission",  "fob",       "remark",      "ordtyperef",
              "ordstatusref", "seasoncode",  "salesman2", "commrate2",   "salesman3",
              "commrate3",    "housefactor", "nofbox",    "deptcode",    "weight",
              "tdcpercent",   "dcamtentered"})
            h.setValue(QString::fromLatin1(c), tickets.value(QString::fromLatin1(c)));
        h.setValue(u"invno", number);
        h.setValue(u"invdate", day);
        h.setValue(u"payflag", 0);
        h.setValue(u"inputdate", now.date());
        h.setValue(u"inputtime", time);
        h.setValue(u"userid", userId);
        // Without a chosen ship date the ticket's order date is used.
        h.setValue(u"shipdate",
                   choice.shipDate ? QVariant(*choice.shipDate) : tickets.value(u"orddate"));
        h.setValue(u"ordtype", 0);
        h.setValue(u"ordstatus", 0);
        h.setValue(u"sono", tickets.value(u"srcsono"));
        h.setValue(u"versionstamp", -1);
        // Terms of 30 and 10 days put the due date 30 days and the discount date 10 days after the
        // invoice date. With an unknown terms code both fall on the invoice date.
        const auto t = terms.constFind(tickets.text(u"terms").toLower());
        h.setValue(u"duedate", t == terms.cend() ? day : day.addDays(t->first));
        h.setValue(u"dcdate", t == terms.cend() ? day : day.addDays(t->second));
        h.setValue(u"commrate1", tickets.toDouble(u"commrate1"));
        h.setValue(u"srcpickno", ticket);
        h.update();
        // A ticket without lines gives an empty list and so an invoice with a header only.
        for (const int at : linesOf.value(ticket.toLower())) {
            lines.setAbsolutePosition(at);
            Recordset& d = b.lines;
            d.addNew();
            for (const char* c :
                 {"itemno", "description", "um", "unit", "applytax", "commission", "actualqty",
                  "itype", "rowtext", "coltext", "invdate", "shpdate", "canceldate", "linenum",
                  "commrate", "dcamount", "dcamtentered", "dcpercent", "scalefactor"})
                d.setValue(QString::fromLatin1(c), lines.value(QString::fromLatin1(c)));
            // The ticket's quantity counts as both ordered and shipped, with nothing on back
            // order. The extended price is worked out anew: 12 at 2.50 gives 30. The header's
            // amount is copied from the ticket, not summed from these lines.
            const double qord = lines.toDouble(u"qord");
            d.setValue(u"invno", number);
            d.setValue(u"qord", qord);
            d.setValue(u"qshp", qord);
            d.setValue(u"qbord", 0);
            d.setValue(u"extended", qord * lines.toDouble(u"unit"));
            d.setValue(u"autonum", QString());
            d.setValue(u"editflag", QString());
            d.update();
        }
        // The boxes follow in box number order, as the query sorted them.
        for (const int at : boxesOf.value(ticket.toLower())) {
            boxes.setAbsolutePosition(at);
            b.boxes.addNew();
            b.boxes.setValue(u"invno", number);
            b.boxes.setValue(u"boxno", boxes.value(u"boxno"));
            b.boxes.setValue(u"weight", boxes.value(u"weight"));
            b.boxes.update();
        }
        ++b.invoices;
    }
    // Leaves the headers on the first invoice, ready for the caller to read through.
    b.headers.moveFirst();
    return b;
}

}  // namespace pickinvoice
