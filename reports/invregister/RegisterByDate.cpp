#include "reports/invregister/RegisterByDate.h"

#include <QHash>
#include <QList>
#include <array>

#include "base/Money.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/report/PageFlow.h"
#include "common/report/ReportReader.h"
#include "reports/invregister/ItemSummary.h"
#include "ui/page/PageWriter.h"

namespace invregister {

namespace {

enum Class { Factor = 0, House = 1, Other = 2 };

int classOf(const QString& mark) {
    if (mark == u"F")
        return Factor;
    if (mark == u"H")
        return House;
    return Other;
}

// Quantities are summed exactly; they are rounded only when printed.
struct Figures {
    double quantity = 0;
    Money amount;
    Money freight;
    Money total;

    void add(const Figures& o) {
        quantity += o.quantity;
        amount += o.amount;
        freight += o.freight;
        total += o.total;
    }
    void subtract(const Figures& o) {
        quantity -= o.quantity;
        amount -= o.amount;
        freight -= o.freight;
        total -= o.total;
    }
};

using Slots = std::array<Figures, 3>;

QString scopeCondition(Scope scope) {
    switch (scope) {
        case Scope::All:
            break;
        case Scope::House:
            return QStringLiteral(" AND ") + statusClass() + QStringLiteral(" = 'H'");
        case Scope::Factor:
            return QStringLiteral(" AND ") + statusClass() + QStringLiteral(" = 'F'");
    }
    return {};
}

QString line(const QString& first, const QString& label, const Figures& f) {
    return report::tableRowText({first, label, wholeQuantityText(f.quantity), moneyText(f.amount),
                                 moneyText(f.freight), moneyText(f.total)});
}

struct DayRow {
    QDate date;
    int cls = Other;
    Figures figures;
};

}  // namespace

RegisterByDate::RegisterByDate(Selection selection, Kind kind, Scope scope, bool detail)
    : m_selection(std::move(selection)), m_kind(kind), m_scope(scope), m_detail(detail) {}

RegisterByDate RegisterByDate::originalStatus(Selection selection) {
    RegisterByDate r(std::move(selection), Kind::SalesOrder, Scope::All, false);
    r.m_original = true;
    return r;
}

const QString& RegisterByDate::format() {
    static const QString text = QStringLiteral("^<1500|<2500|>1500|>1500|>1500|>1500;");
    return text;
}

const QString& RegisterByDate::headings() {
    static const QString text = QStringLiteral("Inv Date|HF|Qty|Amount|Ft|Total;");
    return text;
}

QString RegisterByDate::selectionLine() const {
    QString text = m_selection.selectionLine();
    if (m_original)
        text += QStringLiteral(" , Original House/Factor Status");
    return text;
}

RegisterByDate::Query RegisterByDate::dailyQuery() const {
    Query q;
    q.sql = QStringLiteral("SELECT h.invdate AS invdate, ") + statusClass() +
            QStringLiteral(
                " AS cls, SUM(h.amount) AS sumamt, SUM(h.total) AS sumtot, "
                "SUM(h.freight) AS sumfr FROM soinv h WHERE h.type = 'INV'") +
            kindCondition(m_kind) + scopeCondition(m_scope);
    m_selection.appendWhere(q.sql, q.params);
    q.sql += QStringLiteral(" GROUP BY h.invdate, cls ORDER BY h.invdate, cls");
    return q;
}

RegisterByDate::Query RegisterByDate::quantityQuery(QDate from, QDate to) {
    // Every line of the date and status counts, whatever its invoice's type, kind or number.
    return {QStringLiteral("SELECT d.invdate AS invdate, ") + statusClass() +
                QStringLiteral(" AS cls, SUM(d.qshp * d.actualqty) AS sumqty FROM soinvdetail d "
                               "INNER JOIN soinv h ON h.invno = d.invno WHERE d.invdate BETWEEN "
                               "? AND ? GROUP BY d.invdate, cls"),
            {from, to}};
}

RegisterByDate::Query RegisterByDate::movedQuantityQuery(QDate from, QDate to) {
    return {QStringLiteral("SELECT d.invdate AS invdate, SUM(d.qshp * d.actualqty) AS sumqty "
                           "FROM soinvdetail d WHERE d.invdate BETWEEN ? AND ? AND d.invno IN "
                           "(SELECT invno FROM soinvcb) GROUP BY d.invdate"),
            {from, to}};
}

RegisterByDate::Query RegisterByDate::movedAmountQuery(QDate from, QDate to) {
    return {QStringLiteral("SELECT h.invdate AS invdate, SUM(h.amount) AS sumamt, "
                           "SUM(h.total) AS sumtot, SUM(h.freight) AS sumfr FROM soinv h WHERE "
                           "h.invdate BETWEEN ? AND ? AND h.invno IN (SELECT invno FROM soinvcb) "
                           "GROUP BY h.invdate"),
            {from, to}};
}

QString RegisterByDate::summaryConditions() const {
    return kindCondition(m_kind) + scopeCondition(m_scope);
}

int RegisterByDate::write(page::PageWriter& w, report::ReportReader& reader) const {
    QList<DayRow> rows;
    {
        const Query q = dailyQuery();
        Recordset daily = reader.query(q.sql, q.params);
        for (daily.moveFirst(); !daily.eof(); daily.moveNext()) {
            DayRow r;
            r.date = daily.date(u"invdate");
            r.cls = classOf(daily.text(u"cls"));
            r.figures.amount = daily.money(u"sumamt");
            r.figures.freight = daily.money(u"sumfr");
            r.figures.total = daily.money(u"sumtot");
            rows.append(r);
        }
    }
    // The day quantities, and by original status what moves, read once over the dates listed.
    QHash<QDate, std::array<double, 3>> quantities;
    QHash<QDate, Figures> moved;
    if (!rows.isEmpty()) {
        QDate first = rows.first().date, last = first;
        for (const DayRow& r : rows) {
            first = qMin(first, r.date);
            last = qMax(last, r.date);
        }
        const Query q = quantityQuery(first, last);
        Recordset lines = reader.query(q.sql, q.params);
        for (lines.moveFirst(); !lines.eof(); lines.moveNext())
            quantities[lines.date(u"invdate")][classOf(lines.text(u"cls"))] =
                lines.toDouble(u"sumqty");
        if (m_original) {
            const Query mq = movedQuantityQuery(first, last);
            Recordset movedLines = reader.query(mq.sql, mq.params);
            for (movedLines.moveFirst(); !movedLines.eof(); movedLines.moveNext())
                moved[movedLines.date(u"invdate")].quantity = movedLines.toDouble(u"sumqty");
            const Query ma = movedAmountQuery(first, last);
            Recordset movedInvoices = reader.query(ma.sql, ma.params);
            for (movedInvoices.moveFirst(); !movedInvoices.eof(); movedInvoices.moveNext()) {
                Figures& f = moved[movedInvoices.date(u"invdate")];
                f.amount = movedInvoices.money(u"sumamt");
                f.freight = movedInvoices.money(u"sumfr");
                f.total = movedInvoices.money(u"sumtot");
            }
        }
    }

    report::PageFlow flow(w);
    const auto row = [&flow](const QString& text, bool blankAfter) {
        flow.row([text, blankAfter](page::PageWriter& w) {
            w.addTable(format(), {}, text);
            if (blankAfter)
                w.paragraph();
        });
    };
    Slots registerTotals;
    for (qsizetype i = 0; i < rows.size();) {
        const QDate date = rows.at(i).date;
        Slots day;
        bool houseRow = false;
        for (; i < rows.size() && rows.at(i).date == date; ++i) {
            const DayRow& r = rows.at(i);
            Figures f = r.figures;
            f.quantity = quantities.value(date)[r.cls];
            day[r.cls] = f;
            houseRow = houseRow || r.cls == House;
        }
        // By original status the listed invoices of a date with house invoices count as factor.
        if (m_original && houseRow) {
            const Figures m = moved.value(date);
            day[House].subtract(m);
            day[Factor].add(m);
        }
        for (int c = 0; c < 3; ++c)
            registerTotals[c].add(day[c]);

        // An empty line between two days.
        const bool more = i < rows.size();
        const QString dateText = NumberFormat::formatDate(date, u"mm/dd/yy");
        if (m_scope == Scope::House) {
            row(line(dateText, QStringLiteral("***HOUSE TOTAL***"), day[House]), more);
        } else if (m_scope == Scope::Factor) {
            row(line(dateText, QStringLiteral("***FACTOR TOTAL***"), day[Factor]), more);
        } else {
            row(line(dateText, QStringLiteral("***FACTOR TOTAL***"), day[Factor]), false);
            row(line(dateText, QStringLiteral("***HOUSE TOTAL***"), day[House]), false);
            if (day[Other].quantity != 0)
                row(line(dateText, QStringLiteral("***OTHER TOTAL***"), day[Other]), false);
            Figures grand;
            for (const Figures& f : day)
                grand.add(f);
            // The day's grand total closes its lines.
            flow.closing([text = line(dateText, QStringLiteral("***GRAND TOTAL***"), grand),
                          more](page::PageWriter& w) {
                w.addTable(format(), {}, text);
                if (more)
                    w.paragraph();
            });
        }
    }

    QStringList totals;
    if (m_scope == Scope::House) {
        totals << line({}, QStringLiteral("House Total:"), registerTotals[House]);
    } else if (m_scope == Scope::Factor) {
        totals << line({}, QStringLiteral("Factor Total:"), registerTotals[Factor]);
    } else {
        totals << line({}, QStringLiteral("Factor Total:"), registerTotals[Factor])
               << line({}, QStringLiteral("House Total:"), registerTotals[House]);
        if (registerTotals[Other].total != Money())
            totals << line({}, QStringLiteral("Other Total:"), registerTotals[Other]);
        Figures all;
        for (const Figures& f : registerTotals)
            all.add(f);
        totals << line({}, QStringLiteral("Register Total:"), all);
    }
    flow.closing([totals](page::PageWriter& w) {
        rule(w);
        w.paragraph();
        w.setFontBold(true);
        for (const QString& text : totals)
            w.addTable(format(), {}, text);
    });
    if (m_original) {
        flow.closing([](page::PageWriter& w) {
            w.paragraph();
            w.paragraph();
        });
        flow.flush();
        return 0;
    }
    ItemSummary summary;
    summary.selection = m_selection;
    summary.conditions = summaryConditions();
    return writeItemSummary(flow, reader, summary, m_detail);
}

}  // namespace invregister
