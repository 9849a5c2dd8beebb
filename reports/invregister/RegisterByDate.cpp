#include "reports/invregister/RegisterByDate.h"

#include <QHash>
#include <QList>
#include <array>
#include <optional>
#include <utility>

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

namespace {

// Whether the header h's house/factor mark is of the class: statusClass() = 'F' or 'H',
// cheaper, for the sums by class that read each invoice once.
QString isOfClass(char mark) {
    return QStringLiteral("trim(h.housefactor) IN ('%1', '%2')")
        .arg(QChar::fromLatin1(mark), QChar::fromLatin1(mark).toLower());
}

}  // namespace

report::ReportReader::Pieces RegisterByDate::dailyPieces(Connection::Engine engine) const {
    // One row a date, so that the days come in the order of the date index, no sort, and a
    // piece goes on from the last date read; the other class's sums are the day's less the
    // factor and house ones.
    report::ReportReader::Pieces p;
    p.select = QStringLiteral(
        "SELECT h.invdate AS invdate, h.invdate AS piecekey, COUNT(*) AS n, "
        "SUM(h.amount) AS sumamt, SUM(h.total) AS sumtot, SUM(h.freight) AS sumfr");
    for (const char mark : {'F', 'H'}) {
        const QString is = isOfClass(mark);
        const QString c = QChar::fromLatin1(mark).toLower();
        p.select += QStringLiteral(", SUM(CASE WHEN %1 THEN 1 ELSE 0 END) AS %2n").arg(is, c);
        for (const char* column : {"amount", "total", "freight"})
            p.select += QStringLiteral(", SUM(CASE WHEN %1 THEN h.%2 END) AS %3%2")
                            .arg(is, QLatin1String(column), c);
    }
    // On a company file the type is kept off the planner's choice of index: without statistics
    // it would search the index by type and date and read each invoice's row for its sums
    // (twelve times as long over a year of a million documents), where the register's index by
    // date holds them all.
    const QString type =
        engine == Connection::Engine::Sqlite ? QStringLiteral("+h.type") : QStringLiteral("h.type");
    p.select += QStringLiteral(" FROM soinv h WHERE ") + type + QStringLiteral(" = 'INV'") +
                kindCondition(m_kind) + scopeCondition(m_scope);
    m_selection.appendWhere(p.select, p.params);
    p.key = QStringLiteral("h.invdate");
    p.groupBy = QStringLiteral(" GROUP BY h.invdate");
    return p;
}

RegisterByDate::Query RegisterByDate::dailyQuery(Connection::Engine engine) const {
    const report::ReportReader::Pieces p = dailyPieces(engine);
    return {p.whole(), p.params};
}

RegisterByDate::Query RegisterByDate::quantityQuery(QDate from, QDate to,
                                                    Connection::Engine engine) {
    // Every line of the date and status counts, whatever its invoice's type, kind or number.
    // On a company file the status is read from the index of the number and the status: without
    // statistics the planner would take the key's own index, which holds no status, and read
    // each invoice's row.
    const QString invoices = engine == Connection::Engine::Sqlite
                                 ? QStringLiteral("soinv h INDEXED BY soinv_invnohfidx")
                                 : QStringLiteral("soinv h");
    return {QStringLiteral("SELECT d.invdate AS invdate, ") + statusClass() +
                QStringLiteral(" AS cls, SUM(d.qshp * d.actualqty) AS sumqty FROM soinvdetail d "
                               "INNER JOIN ") +
                invoices +
                QStringLiteral(" ON h.invno = d.invno WHERE d.invdate BETWEEN ? AND ? GROUP BY "
                               "d.invdate, cls"),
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
    report::PageFlow flow(w);
    const auto row = [&flow](const QString& text, bool blankAfter) {
        flow.row([text, blankAfter](page::PageWriter& w) {
            w.addTable(format(), {}, text);
            if (blankAfter)
                w.paragraph();
        });
    };
    // A day's lines, with an empty line after them when another day follows.
    const auto dayLines = [&](QDate date, const Slots& day, bool more) {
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
    };
    Slots registerTotals;
    // The last day read waits for the next: whether one follows it decides its empty line.
    std::optional<std::pair<QDate, Slots>> waiting;
    const Connection::Engine engine = reader.connection().engine();
    reader.eachPiece(dailyPieces(engine), [&](Recordset& daily) {
        QList<DayRow> rows;
        for (daily.moveFirst(); !daily.eof(); daily.moveNext()) {
            const QDate date = daily.date(u"invdate");
            DayRow all{date, Other, {}};
            all.figures.amount = daily.money(u"sumamt");
            all.figures.freight = daily.money(u"sumfr");
            all.figures.total = daily.money(u"sumtot");
            int others = daily.toInt(u"n");
            struct ClassColumns {
                int cls;
                FieldName n, amount, freight, total;
            };
            static const ClassColumns classes[] = {
                {Factor, u"fn", u"famount", u"ffreight", u"ftotal"},
                {House, u"hn", u"hamount", u"hfreight", u"htotal"}};
            for (const ClassColumns& c : classes) {
                const int n = daily.toInt(c.n);
                if (n == 0)
                    continue;
                others -= n;
                DayRow r{date, c.cls, {}};
                r.figures.amount = daily.money(c.amount);
                r.figures.freight = daily.money(c.freight);
                r.figures.total = daily.money(c.total);
                all.figures.subtract(r.figures);
                rows.append(r);
            }
            if (others > 0)
                rows.append(all);
        }
        if (rows.isEmpty())
            return;
        // The day quantities, and by original status what moves, read once over the piece's
        // dates.
        const QDate first = rows.first().date, last = rows.last().date;
        QHash<QDate, std::array<double, 3>> quantities;
        QHash<QDate, Figures> moved;
        {
            const Query q = quantityQuery(first, last, engine);
            Recordset lines = reader.query(q.sql, q.params);
            for (lines.moveFirst(); !lines.eof(); lines.moveNext())
                quantities[lines.date(u"invdate")][classOf(lines.text(u"cls"))] =
                    lines.toDouble(u"sumqty");
        }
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
            // By original status the listed invoices of a date with house invoices count as
            // factor.
            if (m_original && houseRow) {
                const Figures m = moved.value(date);
                day[House].subtract(m);
                day[Factor].add(m);
            }
            for (int c = 0; c < 3; ++c)
                registerTotals[c].add(day[c]);
            if (waiting)
                dayLines(waiting->first, waiting->second, true);
            waiting.emplace(date, day);
        }
    });
    if (waiting)
        dayLines(waiting->first, waiting->second, false);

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
