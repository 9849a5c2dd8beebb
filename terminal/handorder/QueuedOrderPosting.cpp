#include "terminal/handorder/QueuedOrderPosting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "base/Clock.h"
#include "base/DbError.h"
#include "base/NumberFormat.h"
#include "base/SqlText.h"
#include "server/clsServer.h"
#include "server/forms/SalesOrderTotal.h"
#include "terminal/common/Conversions.h"
#include "terminal/common/Pricing.h"
#include "terminal/common/QueueFiles.h"
#include "terminal/common/TerminalDatabase.h"

namespace {

const QString kAutoNo = QStringLiteral("Auto No.");
const QString kSameAsBillTo = QStringLiteral(" Same As Bill To");

// An attempt that ends without posting: the text for Status (empty: none).
struct NotPosted {
    QString status;
};

// The first cell of each line's item by row and column, with its price: the item lookup and the
// price lookup of the line in one. Its fields are read by their place in it (ItemField).
QString itemCells() {
    return QStringLiteral(
        "SELECT k.column1 AS linekey, i.uid AS uid, i.uname AS uname, i.itemrow AS itemrow, "
        "i.itemcol AS itemcol, i.salesum AS salesum, i.taxable AS taxable, i.commission AS "
        "commission, i.SalesFactor AS SalesFactor, i.pricecode AS pricecode, i.price AS price, "
        "i.cost AS cost FROM %1 INNER JOIN item i ON i.uid = k.column2 WHERE NOT EXISTS (SELECT "
        "1 FROM item j WHERE j.uid = i.uid AND (j.itemrow < i.itemrow OR (j.itemrow = "
        "i.itemrow AND j.itemcol < i.itemcol))) ORDER BY k.column1");
}
enum ItemField {
    ItemLineKey,
    ItemUid,
    ItemName,
    ItemRow,
    ItemCol,
    ItemSalesUm,
    ItemTaxable,
    ItemCommission,
    ItemSalesFactor,
    ItemPriceCode,
};

// The customer's fields an order takes, read by their place in CustomerField.
const QString kCustomer = QStringLiteral(
    "SELECT uid, uname, address1, address2, city, st, zip, country, shipto, terms, salesperson, "
    "shipvia, taxrate, DcPercent, pricelevel FROM customer WHERE uid = ?");
enum CustomerField {
    CustUid,
    CustName,
    CustAddress1,
    CustAddress2,
    CustCity,
    CustState,
    CustZip,
    CustCountry,
    CustShipTo,
    CustTerms,
    CustSalesperson,
    CustShipVia,
    CustTaxRate,
    CustDcPercent,
    CustPriceLevel,
};

double round2(double v) {
    return NumberFormat::roundHalfAway(v, 2);
}

// A number as a grid cell shows it, and the value the cell's text reads back as: the number
// itself when its shortest decimal has 15 significant digits or fewer (the text shown is then
// that decimal, which reads back as the number), else, and for a zero (whose text drops a
// minus), what the text reads as.
struct ShownNumber {
    QString text;
    double value = 0;
};

ShownNumber shownNumber(double v) {
    bool readsBack = false;
    ShownNumber shown{NumberFormat::numberText(v, readsBack), v};
    if (v == 0) {
        shown.value = 0;
    } else if (readsBack) {
        // Its text is its shortest decimal, which its 15 digits are too.
    } else if (std::isnormal(v)) {
        // The decimal of its 15 digits, which is what the text writes out: the number itself
        // when its shortest decimal has no more digits.
        char fifteen[32];
        const auto written =
            std::to_chars(fifteen, fifteen + sizeof fifteen, v, std::chars_format::scientific, 14);
        std::from_chars(fifteen, written.ptr, shown.value);
    } else {
        shown.value = terminal::toNumber(shown.text);
    }
    return shown;
}

// The numbers of a line as its texts on the tab read back.
struct LineValues {
    double ordered = 0, unit = 0;
    // The extension rounded to cents, which its text (with its thousands marks) reads back as.
    double extended = 0;
    double dcPercent = 0, dcAmount = 0, commRate = 0;
};

// The field's position in the record set; a field it lacks fails as setting it by name does.
int positionOf(Recordset& rs, FieldName name) {
    const int i = rs.fieldIndex(name);
    if (i < 0)
        rs.setValue(name, QVariant());
    return i;
}

// The fields of the line record set that an order writes.
struct LineFields {
    explicit LineFields(Recordset& rs)
        : invno(positionOf(rs, u"invno")),
          itemno(positionOf(rs, u"itemno")),
          description(positionOf(rs, u"Description")),
          qord(positionOf(rs, u"qord")),
          qshp(positionOf(rs, u"qshp")),
          qbord(positionOf(rs, u"qbord")),
          um(positionOf(rs, u"um")),
          unit(positionOf(rs, u"unit")),
          extended(positionOf(rs, u"extended")),
          applytax(positionOf(rs, u"applytax")),
          dcPercent(positionOf(rs, u"DcPercent")),
          dcamount(positionOf(rs, u"dcamount")),
          dcamtentered(positionOf(rs, u"dcamtentered")),
          commission(positionOf(rs, u"Commission")),
          commrate(positionOf(rs, u"commrate")),
          itype(positionOf(rs, u"itype")),
          actualqty(positionOf(rs, u"actualqty")),
          scalefactor(positionOf(rs, u"scalefactor")),
          autonum(positionOf(rs, u"autonum")),
          invdate(positionOf(rs, u"invdate")),
          shpdate(positionOf(rs, u"shpdate")),
          canceldate(positionOf(rs, u"CancelDate")),
          rowtext(positionOf(rs, u"rowtext")),
          coltext(positionOf(rs, u"coltext")),
          linenum(positionOf(rs, u"linenum")),
          editflag(positionOf(rs, u"editflag")) {}
    int invno, itemno, description, qord, qshp, qbord, um, unit, extended, applytax, dcPercent,
        dcamount, dcamtentered, commission, commrate, itype, actualqty, scalefactor, autonum,
        invdate, shpdate, canceldate, rowtext, coltext, linenum, editflag;
};

// The fields of the header record set that an order writes.
struct HeaderFields {
    explicit HeaderFields(Recordset& rs)
        : custno(positionOf(rs, u"CustNo")),
          badressname(positionOf(rs, u"badressname")),
          baddress1(positionOf(rs, u"baddress1")),
          baddress2(positionOf(rs, u"baddress2")),
          bcity(positionOf(rs, u"bcity")),
          bstate(positionOf(rs, u"bstate")),
          bzip(positionOf(rs, u"bzip")),
          bcountry(positionOf(rs, u"bcountry")),
          invno(positionOf(rs, u"invno")),
          invdate(positionOf(rs, u"invdate")),
          shipdate(positionOf(rs, u"shipdate")),
          canceldate(positionOf(rs, u"CancelDate")),
          freight(positionOf(rs, u"freight")),
          tax(positionOf(rs, u"tax")),
          amount(positionOf(rs, u"amount")),
          tdcpercent(positionOf(rs, u"tdcpercent")),
          dc(positionOf(rs, u"dc")),
          dcamtentered(positionOf(rs, u"dcamtentered")),
          balance(positionOf(rs, u"balance")),
          total(positionOf(rs, u"total")),
          payflag(positionOf(rs, u"payflag")),
          inputdate(positionOf(rs, u"inputdate")),
          inputtime(positionOf(rs, u"inputtime")),
          userid(positionOf(rs, u"userid")),
          sadressname(positionOf(rs, u"sadressname")),
          saddress1(positionOf(rs, u"sAddress1")),
          saddress2(positionOf(rs, u"sAddress2")),
          scity(positionOf(rs, u"sCity")),
          sstate(positionOf(rs, u"sstate")),
          szip(positionOf(rs, u"szip")),
          scountry(positionOf(rs, u"sCountry")),
          memo(positionOf(rs, u"Memo")),
          terms(positionOf(rs, u"terms")),
          salesman(positionOf(rs, u"salesman")),
          shipvia(positionOf(rs, u"shipvia")),
          ordtype(positionOf(rs, u"ordtype")),
          ordstatus(positionOf(rs, u"ordstatus")),
          orderholdby(positionOf(rs, u"orderholdby")),
          housefactor(positionOf(rs, u"housefactor")),
          custpo(positionOf(rs, u"custpo")),
          taxrate(positionOf(rs, u"taxrate")),
          commission(positionOf(rs, u"Commission")),
          commrate2(positionOf(rs, u"commrate2")),
          commrate3(positionOf(rs, u"commrate3")),
          addedinshow(positionOf(rs, u"addedinshow")),
          fob(positionOf(rs, u"fob")),
          remark(positionOf(rs, u"remark")),
          ordtyperef(positionOf(rs, u"ordtyperef")),
          ordstatusref(positionOf(rs, u"ordstatusref")),
          seasoncode(positionOf(rs, u"seasoncode")),
          deptcode(positionOf(rs, u"deptcode")),
          salesman2(positionOf(rs, u"salesman2")),
          salesman3(positionOf(rs, u"salesman3")) {}
    int custno, badressname, baddress1, baddress2, bcity, bstate, bzip, bcountry, invno, invdate,
        shipdate, canceldate, freight, tax, amount, tdcpercent, dc, dcamtentered, balance, total,
        payflag, inputdate, inputtime, userid, sadressname, saddress1, saddress2, scity, sstate,
        szip, scountry, memo, terms, salesman, shipvia, ordtype, ordstatus, orderholdby,
        housefactor, custpo, taxrate, commission, commrate2, commrate3, addedinshow, fob, remark,
        ordtyperef, ordstatusref, seasoncode, deptcode, salesman2, salesman3;
};

// The positions of Fields in a record set made from the same field list as the one before
// (the order record sets are all made from one list each): found once, not for every order.
template <class Fields>
const Fields& fieldsOf(Recordset& rs) {
    // The list kept, so that its data is never another list's at the same address.
    static FieldList seen;
    static std::optional<Fields> found;
    const FieldList& now = rs.fields();
    if (!found || now.constData() != seen.constData() || now.size() != seen.size()) {
        found.reset();
        found.emplace(rs);
        seen = now;
    }
    return *found;
}

}  // namespace

QueuedOrderPosting::QueuedOrderPosting(clsServer& server, bool tradeShow,
                                       std::function<void()> letEventsRun)
    : m_server(server), m_tradeShow(tradeShow), m_letEventsRun(std::move(letEventsRun)) {}

PostingOutcome QueuedOrderPosting::postQueuedOrder(Recordset& header, Recordset& lines,
                                                   TerminalTab& tab, const QueuedOrder& order,
                                                   const BeforePost& beforePost) {
    PostingOutcome out;
    // A query the order depends on: its failure fails the attempt with its text.
    const auto lookup = [this](const QString& sql, const QVariantList& params) {
        try {
            m_server.prepare(clsServer::CursorGroup::Detached);
            return m_server.connection().query(sql, params);
        } catch (const DbError& e) {
            throw NotPosted{clsServer::Gets_ErrorText({}, e)};
        }
    };
    try {
        if (order.terminal < 1 || order.terminal > kTerminalTabs || !tab.fGrid)
            throw NotPosted{
                QStringLiteral("Terminal %1 has no tab in this window.").arg(order.terminal)};
        // 1. The customer.
        // Only the fields the order takes, rather than every one of the customer's.
        const Recordset customer = lookup(kCustomer, {order.customer});
        if (customer.eof())
            return out;
        // A customer or item field without a value counts as empty text or 0: such masters are
        // common, and their orders must post.
        const QString priceLevel = customer.text(CustPriceLevel);
        const double taxRate = customer.toDouble(CustTaxRate);
        const double dcPercent = customer.toDouble(CustDcPercent);

        // 2. and 3. The lines, priced and shown.
        const auto read = order.orderFile ? std::optional(queue::parseOrderLines(*order.orderFile))
                                          : queue::readOrderLines(order.orderPath);
        if (!read)
            throw NotPosted{
                QStringLiteral("The order file %1 cannot be read.").arg(order.orderPath)};
        Money amount;
        Money taxable;
        // The lines' items with their prices in one read, their price rules in another, rather
        // than three lookups per line: what each line finds is the same.
        QList<QVariantList> itemNumbers;
        itemNumbers.reserve(read->size());
        for (const queue::OrderLine& line : *read)
            itemNumbers << QVariantList{line.item};
        std::optional<terminaldb::LineReads> items;
        try {
            m_server.prepare(clsServer::CursorGroup::Detached);
            items.emplace(m_server.connection(), itemCells(), itemNumbers);
        } catch (const DbError& e) {
            tab.clearLines();
            throw NotPosted{clsServer::Gets_ErrorText({}, e)};
        }
        // Lines after an item that is missing are never priced.
        QList<pricing::OrderRules::Line> ruleLines;
        ruleLines.reserve(read->size());
        for (const Recordset* item = items->first(0); item;
             item = items->first(int(ruleLines.size()))) {
            ruleLines.append({item->text(ItemUid), item->text(ItemPriceCode)});
            if (ruleLines.size() == read->size())
                break;
        }
        pricing::OrderRules rules(m_server, order.customer, priceLevel, ruleLines);
        // The tab shows the lines that are priced: a line whose price cannot be read leaves the
        // lines before it.
        tab.clearLines();
        tab.lines.reserve(std::size_t(ruleLines.size()));
        // What each line shows is what the line record set takes: its texts as they are, its
        // numbers read from the texts shown.
        std::vector<LineValues> values;
        values.reserve(std::size_t(ruleLines.size()));
        for (int n = 0; n < read->size(); ++n) {
            const queue::OrderLine& line = read->at(n);
            if (n >= ruleLines.size())
                return out;
            const Recordset& item = *items->first(n);
            TabLine l;
            l.item = ruleLines[n].item;
            ShownNumber ordered = shownNumber(line.quantity);
            // As getItemPrice: nothing is priced for an empty item number.
            const pricing::ItemPrice price =
                l.item.isEmpty() ? pricing::ItemPrice()
                                 : pricing::priceOf(item, rules.rule(n), ordered.text, priceLevel);
            if (price.lookupFailed) {
                throw NotPosted{
                    QStringLiteral("Error : the price of item %1 could not be read. Check the "
                                   "connection with the database and try again.")
                        .arg(l.item)};
            }
            const double extended = round2(price.unitPrice * line.quantity);
            l.taxable = item.toInt(u"taxable") == 1;
            l.commission = item.toInt(u"commission") == 1;
            l.description = item.text(ItemName);
            l.color = item.text(ItemRow);
            l.size = item.text(ItemCol);
            l.um = item.text(ItemSalesUm);
            l.salesFactor = item.text(ItemSalesFactor);
            ShownNumber unit = shownNumber(price.unitPrice);
            ShownNumber dcPercent = shownNumber(price.discountPercent);
            ShownNumber dcAmount = shownNumber(price.discountAmount.toDouble());
            ShownNumber commRate = shownNumber(price.commissionRate);
            values.push_back({ordered.value, unit.value, extended, dcPercent.value, dcAmount.value,
                              commRate.value});
            l.ordered = std::move(ordered.text);
            l.unit = std::move(unit.text);
            l.extended = terminal::formatAmount(extended);
            l.dcPercent = std::move(dcPercent.text);
            l.dcAmount = std::move(dcAmount.text);
            l.commPercent = std::move(commRate.text);
            const bool taxableLine = l.taxable;
            tab.addLine(std::move(l));

            const Money ext = Money::fromDouble(extended);
            if (taxableLine && taxRate > 0)
                taxable += ext;
            amount += ext;
            if (m_letEventsRun)
                m_letEventsRun();
        }

        // 4. Tax on the taxable sum.
        const Money tax = Money::fromDouble(round2(taxable.toDouble() * taxRate / 100));
        // The clock read once for the order's dates and its time of input.
        const QDateTime now = Clock::now();
        const QDate today = now.date();

        // 5. The line record set from the lines shown, its fields found once for them all.
        const LineFields& f = fieldsOf<LineFields>(lines);
        int lineNumber = 0;
        for (std::size_t n = 0; n < values.size(); ++n) {
            const TabLine& l = tab.lines[n];
            const LineValues& v = values[n];
            const double ordered = v.ordered;
            if (ordered != 0)
                ++lineNumber;
            lines.addNew();
            lines.setValue(f.invno, kAutoNo);
            lines.setValue(f.itemno, l.item);
            lines.setValue(f.description, l.description);
            lines.setValue(f.qord, ordered);
            lines.setValue(f.qshp, 0.0);
            lines.setValue(f.qbord, 0.0);
            lines.setValue(f.um, l.um);
            lines.setValue(f.unit, v.unit);
            lines.setValue(f.extended, v.extended);
            lines.setValue(f.applytax, l.taxable ? QStringLiteral("1") : QStringLiteral("0"));
            lines.setValue(f.dcPercent, v.dcPercent);
            lines.setValue(f.dcamount, v.dcAmount);
            lines.setValue(f.dcamtentered, QStringLiteral("N"));
            lines.setValue(f.commission, l.commission ? QStringLiteral("1") : QStringLiteral("0"));
            lines.setValue(f.commrate, v.commRate);
            lines.setValue(f.itype, QStringLiteral("nm"));
            lines.setValue(f.actualqty, 1.0);
            lines.setValue(f.scalefactor, 1.0);
            lines.setValue(f.autonum, QString());
            lines.setValue(f.invdate, today);
            lines.setValue(f.shpdate, today);
            lines.setValue(f.canceldate, today);
            lines.setValue(f.rowtext, l.color);
            lines.setValue(f.coltext, l.size);
            lines.setValue(f.linenum, lineNumber);
            lines.setValue(f.editflag, QString());
            lines.update();
            if (m_letEventsRun)
                m_letEventsRun();
        }

        // 6. The header.
        const QString shipTo = customer.text(CustShipTo);
        QString sName = shipTo;
        QStringList sAddress(6);
        if (shipTo == kSameAsBillTo) {
            sName = customer.text(CustName);
            sAddress = {customer.text(CustAddress1), customer.text(CustAddress2),
                        customer.text(CustCity),     customer.text(CustState),
                        customer.text(CustZip),      customer.text(CustCountry)};
        } else {
            const Recordset ship =
                m_server.Get_Selected_ShippingAddress(customer.text(CustUid), shipTo);
            if (ship.hasField(u"blankfield"))
                throw NotPosted{QStringLiteral(
                    "Error : the ship-to address could not be read. Check the connection with "
                    "the database and try again.")};
            if (!ship.eof())
                sAddress = {ship.text(u"address1"), ship.text(u"address2"), ship.text(u"city"),
                            ship.text(u"State"),    ship.text(u"zip"),      ship.text(u"country")};
        }
        const QString salesperson = customer.text(CustSalesperson);
        const Recordset employee =
            lookup(QStringLiteral("SELECT commission FROM employee WHERE uid = ?"), {salesperson});
        const double commission = employee.eof() ? 0 : employee.toDouble(u"commission");
        const bool discounted = dcPercent > 0;
        const Money dc =
            discounted ? Money::fromDouble(round2(dcPercent * amount.toDouble() / 100)) : Money();

        const HeaderFields& hf = fieldsOf<HeaderFields>(header);
        header.addNew();
        header.setValue(hf.custno, customer.text(CustUid));
        header.setValue(hf.badressname, customer.text(CustName));
        header.setValue(hf.baddress1, customer.text(CustAddress1));
        header.setValue(hf.baddress2, customer.text(CustAddress2));
        header.setValue(hf.bcity, customer.text(CustCity));
        header.setValue(hf.bstate, customer.text(CustState));
        header.setValue(hf.bzip, customer.text(CustZip));
        header.setValue(hf.bcountry, customer.text(CustCountry));
        header.setValue(hf.invno, kAutoNo);
        header.setValue(hf.invdate, today);
        header.setValue(hf.shipdate, today);
        header.setValue(hf.canceldate, today);
        header.setValue(hf.freight, QVariant::fromValue(Money()));
        header.setValue(hf.tax, QVariant::fromValue(tax));
        header.setValue(hf.amount, QVariant::fromValue(amount));
        header.setValue(hf.tdcpercent, discounted ? dcPercent : 0.0);
        header.setValue(hf.dc, QVariant::fromValue(dc));
        header.setValue(hf.dcamtentered, QStringLiteral("N"));
        // Read back from the header, as every writer of an order stores its total.
        const Money total = forms::salesOrderTotal(header.money(hf.amount), header.money(hf.tax),
                                                   header.money(hf.dc));
        header.setValue(hf.balance, QVariant::fromValue(total));
        header.setValue(hf.total, QVariant::fromValue(total));
        header.setValue(hf.payflag, 0);
        header.setValue(hf.inputdate, today);
        header.setValue(hf.inputtime,
                        QTime(now.time().hour(), now.time().minute(), now.time().second()));
        header.setValue(hf.userid, QString::number(order.terminal) + QStringLiteral("RF"));
        header.setValue(hf.sadressname, sName);
        header.setValue(hf.saddress1, sAddress[0]);
        header.setValue(hf.saddress2, sAddress[1]);
        header.setValue(hf.scity, sAddress[2]);
        header.setValue(hf.sstate, sAddress[3]);
        header.setValue(hf.szip, sAddress[4]);
        header.setValue(hf.scountry, sAddress[5]);
        header.setValue(hf.memo, QString());
        header.setValue(hf.terms, customer.text(CustTerms));
        header.setValue(hf.salesman, salesperson);
        header.setValue(hf.shipvia, customer.text(CustShipVia));
        header.setValue(hf.ordtype, 0);
        header.setValue(hf.ordstatus, 0);
        header.setValue(hf.orderholdby, QString());
        header.setValue(hf.housefactor, QStringLiteral("H"));
        header.setValue(hf.custpo, QString());
        header.setValue(hf.taxrate, taxRate);
        header.setValue(hf.commission, commission);
        for (const int empty : {hf.fob, hf.remark, hf.ordtyperef, hf.ordstatusref, hf.seasoncode,
                                hf.deptcode, hf.salesman2, hf.salesman3})
            header.setValue(empty, QString());
        header.setValue(hf.commrate2, 0.0);
        header.setValue(hf.commrate3, 0.0);
        header.setValue(hf.addedinshow, m_tradeShow);
        header.update();

        // 7. Post.
        if (beforePost) {
            const QString refused = beforePost(header);
            if (!refused.isEmpty())
                throw NotPosted{refused};
        }
        QString number = kAutoNo;
        const QString result =
            order.claimToken.isEmpty()
                ? m_server.Update_SalesOrder(number, 1, header, lines, 0)
                : m_server.Update_SalesOrderQueued(number, header, lines, order.claimToken,
                                                   order.filedTokens);
        out.billName = header.text(hf.badressname);
        if (!result.isEmpty()) {
            tab.setLabels(QStringLiteral("**ERROR**"), out.billName, QString());
            out.status = result;
            return out;
        }
        out.posted = true;
        out.number = number;
        out.total = header.money(hf.total);
        tab.setLabels(number, out.billName, terminal::formatAmount(out.total.toDouble()));
        return out;
    } catch (const NotPosted& n) {
        out.status = n.status;
        return out;
    } catch (const std::exception& e) {
        out.status = QString::fromUtf8(e.what());
        return out;
    }
}
