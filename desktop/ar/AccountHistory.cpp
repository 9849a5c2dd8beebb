/*
 * Builds the transaction history of a customer or vendor in two layouts: by number, with
 * applications listed under their document, and by date, with a running balance. Both entry points
 * go through show, which picks the host's settings, runs its query, lets a fill function read the
 * records through Row and write the grid, and puts the aging sums into six labels. The queries,
 * the Col positions and the fixed grid column numbers depend on one another and must change
 * together. The setUp functions give the grids their headings and widths beforehand.
 */
#include "desktop/ar/AccountHistory.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "base/Clock.h"
#include "base/FieldValue.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/grid/SpreadGrid.h"

namespace accounts {

namespace {

// The grids' font draws a date or a heading wider than the character widths were laid out
// for; every width grows alike so that none is cut.
constexpr double kWidthScale = 1.2;

// Columns of every history query, in this order.
enum Col {
    cTransnum,
    cInvno,
    cCustno,
    cInvdate,
    cTotal,
    cBalance,
    cType,
    cDc,
    cDuedate,
    cMemo,
    cReference,
    cSono,
    cSrcpickno,
    cFlag,
    // Serves only the ORDER BY of the queries; Row does not read it.
    cDispSequence,
    // Equals the number of columns above, 15. show compares it with the result's field count
    // before Row reads by position.
    kColumns
};

// Customers: documents, prepayments, bounced prepayment checks, application lines and refund
// lines, each document's lines under it.
const char kCustomerByNumber[] =
    "SELECT ' ' AS transnum, invno, custno, invdate, total, balance, type, dc, duedate, memo,"
    " sadressname AS reference, sono, srcpickno, arinvflag, '2' AS dispsequence"
    " FROM soinv WHERE custno = ?"
    " UNION ALL SELECT transnum, transnum, custno, paymentdate, amount, unappliedamount * -1,"
    " type, 0, paymentdate, cardno, paysubtype, '', ' ', 0, '3'"
    " FROM arpayheader WHERE custno = ? AND type = 'PRE'"
    " UNION ALL SELECT h.transnum, h.sono, h.custno, h.paymentdate, h.amount,"
    " h.unappliedamount, h.type, 0, h.paymentdate, h.cardno, h.paysubtype, '', ' ', 0, '4'"
    " FROM arpayheader h WHERE h.type = 'NSF' AND h.custno = ? AND h.sono IN"
    " (SELECT p.transnum FROM arpayheader p WHERE p.type = 'PRE' AND p.custno = h.custno)"
    " UNION ALL SELECT transnum, invno, custno, paydate, amount, balance, type, dc, paydate,"
    " cardno, paysubtype, '', ' ', 0, '4'"
    " FROM arpay WHERE type IN ('C/A', 'PAY', 'P/A', 'NSF', 'PDC') AND custno = ?"
    " UNION ALL SELECT a.transnum, a.invno, a.custno, a.paydate, a.amount, a.balance, a.type,"
    " a.dc, a.paydate, c.cardno, c.paysubtype, '', ' ', 0, '4'"
    " FROM arpay a LEFT JOIN apcheck c ON c.transnum = a.transnum"
    " WHERE c.type = 'RFN' AND a.custno = ?"
    " ORDER BY invno, invdate, dispsequence";

// Customers by date: documents (opening balances with what was still owed when entered),
// payment headers, refund checks.
const char kCustomerByDate[] =
    "SELECT ' ' AS transnum, invno, custno, invdate, total, balance, type, dc, duedate, memo,"
    " sadressname AS reference, sono, srcpickno, arinvflag, '2' AS dispsequence"
    " FROM soinv WHERE custno = ? AND arinvflag <> 2"
    " UNION ALL SELECT ' ', invno, custno, invdate, total - COALESCE(amtpaid, 0), balance, type,"
    " dc, duedate, memo, sadressname, sono, srcpickno, arinvflag, '2'"
    " FROM soinv WHERE custno = ? AND arinvflag = 2"
    " UNION ALL SELECT transnum, ' ', custno, paymentdate, amount, unappliedamount * -1, type, 0,"
    " paymentdate, cardno, paysubtype, '', ' ', 0, '3' FROM arpayheader WHERE custno = ?"
    " UNION ALL SELECT transnum, ' ', custno, paymentdate, amount, 0, type, 0, paymentdate,"
    " cardno, paysubtype, '', ' ', 0, '4' FROM apcheck WHERE custno = ? AND type = 'RFN'"
    " ORDER BY invdate, dispsequence, invno";

// Vendors: documents, prepayments, check lines, applications, refunds received. The vendor
// has no pick tickets; the column is kept blank so that every history reads alike.
const char kVendorByNumber[] =
    "SELECT ' ' AS transnum, invno, custno, invdate, total, balance, type, dc, duedate,"
    " custpo AS memo, sadressname AS reference, sono, ' ' AS srcpickno, apinvflag,"
    " '1' AS dispsequence FROM poinv WHERE custno = ?"
    " UNION ALL SELECT transnum, transnum, custno, paymentdate, amount, unappliedamount * -1,"
    " type, 0, paymentdate, cardno, paysubtype, sono, ' ', 0, '2'"
    " FROM apcheck WHERE custno = ? AND type = 'PRE'"
    " UNION ALL SELECT a.transnum, a.invno, a.custno, a.paydate, a.amount, a.balance, a.type,"
    " a.dc, a.paydate, c.cardno, c.paysubtype, '', ' ', 0, '3'"
    " FROM appay a LEFT JOIN apcheck c ON c.transnum = a.transnum"
    " WHERE c.type = 'PAY' AND a.custno = ?"
    " UNION ALL SELECT transnum, invno, custno, paydate, amount, balance, type, dc, paydate,"
    " cardno, paysubtype, '', ' ', 0, '3' FROM appay WHERE type IN ('D/A', 'P/A') AND custno = ?"
    " UNION ALL SELECT a.transnum, a.invno, a.custno, a.paydate, a.amount, a.balance, a.type,"
    " a.dc, a.paydate, h.cardno, h.paysubtype, '', ' ', 0, '3'"
    " FROM appay a LEFT JOIN arpayheader h ON h.transnum = a.transnum"
    " WHERE h.type = 'RFN' AND h.custno = ?"
    " ORDER BY invno, invdate, dispsequence";

// Checks are split in two so that only a prepayment brings a balance: one with 200.00 unapplied
// arrives as -200.00, the others as 0. Payments leave invno blank and are known by transnum. On
// one day documents sort before checks and checks before refunds, through dispsequence. Every
// placeholder must stand for the vendor number, because show fills them all with it.
const char kVendorByDate[] =
    "SELECT ' ' AS transnum, invno, custno, invdate, total, balance, type, dc, duedate, memo,"
    " sadressname AS reference, sono, ' ' AS srcpickno, apinvflag, '1' AS dispsequence"
    " FROM poinv WHERE custno = ?"
    " UNION ALL SELECT transnum, ' ', custno, paymentdate, amount, 0, type, 0, paymentdate,"
    " cardno, paysubtype, sono, ' ', 0, '2' FROM apcheck WHERE custno = ? AND type <> 'PRE'"
    " UNION ALL SELECT transnum, ' ', custno, paymentdate, amount, unappliedamount * -1, type, 0,"
    " paymentdate, cardno, paysubtype, sono, ' ', 0, '2'"
    " FROM apcheck WHERE custno = ? AND type = 'PRE'"
    " UNION ALL SELECT transnum, ' ', custno, paymentdate, amount, 0, type, 0, paymentdate,"
    " cardno, paysubtype, '', ' ', 0, '3' FROM arpayheader WHERE custno = ? AND type = 'RFN'"
    " ORDER BY invdate, dispsequence, invno";

// The indent put before every reference text.
const QString kFour = QStringLiteral("    ");

// Serves both the customer master and the inquiry; beyond the host value they differ only in the
// busy pointer and the P/A text.
HistoryHost customerHost(Host which) {
    HistoryHost h;
    h.host = which;
    h.byNumberSql = QString::fromLatin1(kCustomerByNumber);
    h.byDateSql = QString::fromLatin1(kCustomerByDate);
    h.busyPointer = which == Host::Customer;
    // A row of these types whose flag is 1 gets "|AR" added to its key in Row::key.
    h.receivablesKeyTypes = {QStringLiteral("INV"), QStringLiteral("C/M")};
    // The types fillByNumber writes as lines below a document. It tests for documents and
    // prepayments first; a type in neither group leaves a blank row.
    h.applicationTypes = {QStringLiteral("PAY"), QStringLiteral("C/A"), QStringLiteral("P/A"),
                          QStringLiteral("NSF"), QStringLiteral("B/F"), QStringLiteral("PDC"),
                          QStringLiteral("RFN")};
    const QString payment = kFour + QStringLiteral("{ref} : {memo}");
    // Patterns for Row::text, looked up by type. A type without an entry, such as INV here, yields
    // an empty pattern and so an empty reference cell.
    h.byNumberText = {
        {QStringLiteral("PRE"), payment},
        {QStringLiteral("PAY"), payment},
        {QStringLiteral("RFN"), payment},
        {QStringLiteral("C/A"), kFour + QStringLiteral("SRC. C/M #  : {trans}")},
        {QStringLiteral("P/A"),
         which == Host::Inquiry ? kFour + QStringLiteral("{ref} : {memo}  ( SRC. # : {trans} )")
                                : kFour + QStringLiteral("REF.  : {memo}  ( SRC. # : {trans} )")},
        {QStringLiteral("NSF"), kFour + QStringLiteral("BOUNCE CHECK # : {memo}")},
        {QStringLiteral("B/F"), kFour + QStringLiteral("( BOUNCE FEE ) {memo}")},
        {QStringLiteral("PDC"), kFour + QStringLiteral("( POSTDATE CHECK ) {ref} : {memo}")},
    };
    h.byDateText = {
        {QStringLiteral("PAY"), payment},
        {QStringLiteral("PRE"), payment},
        {QStringLiteral("RFN"), payment},
        {QStringLiteral("NSF"), kFour + QStringLiteral("BOUNCE CHECK #  : {memo}")},
        {QStringLiteral("B/F"), kFour + QStringLiteral("( BOUNCE FEE ) {memo}")},
        {QStringLiteral("PDC"), kFour + QStringLiteral("( POSTDATE CHECK ) {ref} : {memo}")},
    };
    // For each type: the grid column of the amount, whether its sign is turned for display, and
    // how it moves the running balance. A C/M with total -100.00 shows 100.00 in column 7 and,
    // being added as stored, lowers the balance by 100.00. A PAY of 40.00 shows 40.00 there and is
    // subtracted. A PDC is shown but leaves the balance alone.
    h.byDateAmounts = {
        {QStringLiteral("INV"), {6, false, 1}},  {QStringLiteral("D/M"), {6, false, 1}},
        {QStringLiteral("C/M"), {7, true, 1}},   {QStringLiteral("PAY"), {7, false, -1}},
        {QStringLiteral("PRE"), {7, false, -1}}, {QStringLiteral("RFN"), {6, false, 1}},
        {QStringLiteral("NSF"), {6, false, 1}},  {QStringLiteral("B/F"), {6, false, 1}},
        {QStringLiteral("PDC"), {7, false, 0}},
    };
    return h;
}

HistoryHost vendorHost() {
    HistoryHost h;
    h.host = Host::Vendor;
    h.byNumberSql = QString::fromLatin1(kVendorByNumber);
    h.byDateSql = QString::fromLatin1(kVendorByDate);
    h.receivablesKeyTypes = {QStringLiteral("INV"), QStringLiteral("D/M")};
    h.applicationTypes = {QStringLiteral("PAY"), QStringLiteral("P/A"), QStringLiteral("D/A"),
                          QStringLiteral("NSF"), QStringLiteral("B/F"), QStringLiteral("PDC"),
                          QStringLiteral("RFN")};
    // The column keeps its place in the grid but is not written, so the column numbers stay the
    // same for every host.
    h.pickTicketColumn = false;
    // Vendor prepayments carry an order number in sono; this lets the fill functions show it.
    h.prepaymentOrder = true;
    const QString payment = kFour + QStringLiteral("{ref} : {memo}");
    // The by-number query delivers poinv.custpo under the name memo, which is what appears here.
    // The by-date query delivers the real memo, but fillByDate writes no text for documents.
    const QString vendorInvoice = kFour + QStringLiteral("VENDOR INV # : {memo}");
    h.byNumberText = {
        {QStringLiteral("INV"), vendorInvoice},
        {QStringLiteral("D/M"), vendorInvoice},
        {QStringLiteral("PRE"), payment},
        {QStringLiteral("PAY"), payment},
        {QStringLiteral("RFN"), payment},
        {QStringLiteral("P/A"), kFour + QStringLiteral("SRC. DEP./PREPAY #  : {trans}")},
        {QStringLiteral("D/A"), kFour + QStringLiteral("SRC. D/M #  : {trans}")},
        {QStringLiteral("NSF"), kFour + QStringLiteral("BOUNCE CHECK # : {memo}")},
        {QStringLiteral("B/F"), kFour + QStringLiteral("( BOUNCE FEE )")},
        {QStringLiteral("PDC"), kFour + QStringLiteral("( POSTDATE CHECK )")},
    };
    h.byDateText = {
        {QStringLiteral("PAY"), payment},
        {QStringLiteral("PRE"), payment},
        {QStringLiteral("RFN"), payment},
        {QStringLiteral("NSF"), kFour + QStringLiteral("BOUNCE CHECK #  : {memo}")},
        {QStringLiteral("B/F"), kFour + QStringLiteral("( BOUNCE FEE )")},
        {QStringLiteral("PDC"), kFour + QStringLiteral("( POSTDATE CHECK )")},
    };
    // The signs differ from the customer's: a D/M is the document with the turned sign, and an NSF
    // goes to column 7 and is subtracted instead of added. Column 0 with running 0 lists a PDC
    // without an amount and without effect on the balance.
    h.byDateAmounts = {
        {QStringLiteral("INV"), {6, false, 1}},  {QStringLiteral("D/M"), {7, true, 1}},
        {QStringLiteral("C/M"), {7, true, 1}},   {QStringLiteral("PAY"), {7, false, -1}},
        {QStringLiteral("PRE"), {7, false, -1}}, {QStringLiteral("RFN"), {6, false, 1}},
        {QStringLiteral("NSF"), {7, false, -1}}, {QStringLiteral("B/F"), {6, false, 1}},
        {QStringLiteral("PDC"), {0, false, 0}},
    };
    return h;
}

// One record's values, read once by position.
struct Row {
    QString transnum, invno, type, memo, reference, sono, srcpickno;
    // Kept as variants so that amountText can still tell null, shown as empty, from zero.
    QVariant total, balance, dc;
    QDate invdate, duedate;
    int flag = 0;

    // Reads by position, so the record must have the columns of Col. Texts turn null into empty
    // here, which lets the fill functions compare them without further tests.
    explicit Row(const Recordset& rs)
        : transnum(Module1::nullToEmpty(rs.value(cTransnum))),
          invno(Module1::nullToEmpty(rs.value(cInvno))),
          type(Module1::nullToEmpty(rs.value(cType))),
          memo(Module1::nullToEmpty(rs.value(cMemo))),
          reference(Module1::nullToEmpty(rs.value(cReference))),
          sono(Module1::nullToEmpty(rs.value(cSono))),
          srcpickno(Module1::nullToEmpty(rs.value(cSrcpickno))),
          total(rs.value(cTotal)),
          balance(rs.value(cBalance)),
          dc(rs.value(cDc)),
          invdate(FieldValue::toDate(rs.value(cInvdate))),
          duedate(FieldValue::toDate(rs.value(cDuedate))),
          flag(rs.value(cFlag).toInt()) {}

    // Fills a copy of the pattern: "{ref} : {memo}" with reference CHECK and memo 1234 gives
    // "CHECK : 1234". The replacements run one after another, so a placeholder name inside the
    // reference text would be filled by the next one.
    QString text(const QString& pattern) const {
        QString out = pattern;
        out.replace(QLatin1String("{ref}"), reference)
            .replace(QLatin1String("{memo}"), memo)
            .replace(QLatin1String("{trans}"), transnum);
        return out;
    }
    // An INV with flag 1 gives "INV|AR", the form accountdrill::targetOf splits again. Any other
    // flag, including the 2 of opening balances, gives the plain type.
    QString key(const HistoryHost& host) const {
        return flag == 1 && host.receivablesKeyTypes.contains(type) ? type + QStringLiteral("|AR")
                                                                    : type;
    }
};

// Null shows empty; amounts in the program's money format.
QString amountText(const QVariant& v) {
    if (FieldValue::isNull(v))
        return QString();
    return NumberFormat::format(FieldValue::toMoney(v), Module1::gAmountFormat);
}
QString amountText(Money m) {
    return NumberFormat::format(m, Module1::gAmountFormat);
}

// An invalid date gives an empty text, which the fill functions then do not write.
QString dateText(QDate d) {
    return d.isValid() ? Module1::formatDateText(d) : QString();
}

// Covers the customer's and the vendor's documents together, since the fill functions serve both.
bool isDocument(const QString& type) {
    return type == QLatin1String("INV") || type == QLatin1String("C/M") ||
           type == QLatin1String("D/M");
}

// The types whose balance counts in the aging of the by-date grid, the same ones fillByNumber
// adds. The balance of a PAY row is therefore left out even when part of it is unapplied.
bool aged(const QString& type) {
    return isDocument(type) || type == QLatin1String("PRE") || type == QLatin1String("B/F");
}

struct Heading {
    const char* text;
    double width;  // < 0: the grid's default
    int align;     // 0 left, 1 right, 2 centre, -1 default
};

void setUp(grid::SpreadGrid& grid, const QList<Heading>& headings) {
    grid.setMaxRows(0);
    grid.setMaxCols(int(headings.size()));
    grid.verticalHeader()->hide();
    grid.setMode(grid::SpreadGrid::Mode::ReadOnly);
    grid.setHighlight(grid::SpreadGrid::Highlight::Row);
    // Grid columns count from 1 and the list from 0; row 0 of the grid is the heading row.
    for (int c = 1; c <= headings.size(); ++c) {
        const Heading& h = headings[c - 1];
        grid.setText(c, 0, QString::fromLatin1(h.text));
        // Zero is a real width and is set; only a negative one leaves the default. A width of 10.0
        // becomes 12.0 after scaling.
        if (h.width >= 0)
            grid.setColWidthChars(c, h.width * kWidthScale);
        if (h.align >= 0)
            grid.sheet().setAlign(grid::Block::columns(c, c), h.align);
    }
}

// The transaction's number, type and date, and the figures of its columns, whole.
void fitFigures(grid::SpreadGrid& grid, std::initializer_list<int> figures) {
    desk::fields::fitColumns(grid, {3}, desk::fields::widestCode());
    // The type is three letters ("INV", "C/M", "PRE").
    desk::fields::fitColumns(grid, {4}, desk::fields::widestCode(3));
    desk::fields::fitColumns(grid, {5}, desk::fields::widestDate());
    desk::fields::fitColumns(grid, figures, desk::fields::widestAmount());
}

// Rows are written with the view's updates off, then shown at once.
class FillGuard {
public:
    // Dropping the rows also removes the previous account's cells, so the fill functions may skip
    // empty values without old text showing through.
    explicit FillGuard(grid::SpreadGrid& grid) : m_grid(grid) {
        m_grid.sheet().setRedraw(false);
        m_grid.setMaxRows(0);
    }
    // Runs on an exception too, so a failed fill does not leave the grid frozen.
    ~FillGuard() { m_grid.sheet().setRedraw(true); }

private:
    grid::SpreadGrid& m_grid;
};

// Hiding, handling the pending events and showing again makes the view draw afresh. Other event
// handlers can run in between, so call it only once the rows are complete.
void repaint(grid::SpreadGrid& grid) {
    grid.hide();
    QApplication::processEvents();
    grid.show();
}

void show(Host host, const QString& number, grid::SpreadGrid& grid, QLabel* const labels[6],
          bool byNumber) {
    // Without an account number or a server the grid and labels keep what they show.
    if (number.isEmpty() || !desk::gServer)
        return;
    const HistoryHost& h = historyHost(host);
    const QString& sql = byNumber ? h.byNumberSql : h.byDateSql;
    // One copy of the account number for each question mark, five in the by-number queries and
    // four in the by-date ones. A question mark used for anything else, even inside a quoted text,
    // would upset the count.
    const QVariantList params(sql.count(u'?'), number);
    // Read once, so that every row is aged against the same day.
    const QDate today = Clock::today();
    Recordset rows = desk::gServer->Get_sqlResult(sql, params);
    // Optional, so that the pointer is changed only for hosts that ask for it and is restored when
    // the function ends.
    std::optional<BusyCursor> busy;
    if (h.busyPointer)
        busy.emplace(grid.window());
    try {
        // A result with too few columns cannot be read by position; it empties the grid and gives
        // zero figures instead.
        const Aging aging =
            rows.fieldCount() >= kColumns
                ? (byNumber ? fillByNumber(grid, rows, h, today) : fillByDate(grid, rows, h, today))
                : (grid.setMaxRows(0), Aging{});
        writeAgingLabels(labels, aging);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return;
    }
    // repaint ends by showing the grid, so a hidden one has to be left out or it would appear.
    if (grid.isVisible())
        repaint(grid);
}

}  // namespace

// The limits belong to the younger group: 30 days back is days1to30, 31 days back days31to60. From
// 91 days on the balance enters only total. An invalid date compares below any real one and ends
// there too.
void Aging::add(QDate agingDate, Money balance, QDate today) {
    if (agingDate >= today)
        current += balance;
    else if (agingDate >= today.addDays(-30))
        days1to30 += balance;
    else if (agingDate >= today.addDays(-60))
        days31to60 += balance;
    else if (agingDate >= today.addDays(-90))
        days61to90 += balance;
    total += balance;
}

// The order is that of the label array in writeAgingLabels, with the total first.
QList<Money> Aging::labels() const {
    return {total, current, days1to30, days31to60, days61to90, over90()};
}

// The settings are built on first use and live until the program ends, so the returned reference
// stays valid. Vendor leaves the switch by break to give the function a return on every path.
const HistoryHost& historyHost(Host host) {
    static const HistoryHost customer = customerHost(Host::Customer);
    static const HistoryHost inquiry = customerHost(Host::Inquiry);
    static const HistoryHost vendor = vendorHost();
    switch (host) {
        case Host::Customer:
            return customer;
        case Host::Inquiry:
            return inquiry;
        case Host::Vendor:
            break;
    }
    return vendor;
}

// An invoice dated 60 days ago and due 30 days later counts as 30 days old; a credit memo of the
// same date counts as 60.
QDate agingDate(const QString& type, QDate date, QDate dueDate) {
    return type == QLatin1String("INV") ? dueDate : date;
}

void setUpByNumberGrid(grid::SpreadGrid& grid, Host host) {
    const bool vendor = host == Host::Vendor;
    // The first two columns have width 0 and hold the row's source number and type key. The
    // position of an entry is the column number fillByNumber writes to, so inserting one shifts
    // them all.
    setUp(grid, {{"Soruce No.", 0, 0},
                 {"Source Type.", 0, 0},
                 {"Trans. No.", 8.87, -1},
                 {"Type", 4.37, 2},
                 {"Trans. Date", 8.37, 2},
                 {"Trans. Total", 8.87, 1},
                 {"Discount", 7.87, 1},
                 {"Reference", 26.25, 0},
                 {"Balance", -1, 1},
                 {vendor ? "Purchase Order #" : "Sales Order #", vendor ? 11.87 : 10.0, 2},
                 {"Pickticket #", vendor ? 0 : 9.87, 2},
                 {"Ship To", 22.0, 0}});
    fitFigures(grid, {6, 7, 9});
    desk::fields::fitColumns(grid, {10, 11}, desk::fields::widestCode());
    for (int c : {8, 12})
        desk::fields::fitNames(grid, c);
}

void setUpByDateGrid(grid::SpreadGrid& grid, Host host) {
    const bool vendor = host == Host::Vendor;
    // Has the running balance in column 9 and so one column more than the by-number grid. An
    // invoice stands in column 6 for every host, which is why the vendor's Debit and Credit
    // headings are exchanged.
    setUp(grid, {{"Soruce No.", 0, 0},
                 {"Source Type.", 0, 0},
                 {"Trans. No.", 8.87, -1},
                 {"Type", 4.37, 2},
                 {"Trans. Date", 8.37, 2},
                 {vendor ? "Credit" : "Debit", 8.12, 1},
                 {vendor ? "Debit" : "Credit", 8.75, 1},
                 {"Reference", 22.75, 0},
                 {"Running Balance", 11.5, 1},
                 {"Discount", -1, 1},
                 {vendor ? "Purchase Order #" : "Sales Order #", vendor ? 12.0 : 10.0, 2},
                 {"Pickticket #", vendor ? 0 : 9.87, 2},
                 {"Ship To", 22.0, 0}});
    fitFigures(grid, {6, 7, 9, 10});
    desk::fields::fitColumns(grid, {11, 12}, desk::fields::widestCode());
    for (int c : {8, 13})
        desk::fields::fitNames(grid, c);
}

Aging fillByNumber(grid::SpreadGrid& grid, Recordset& rows, const HistoryHost& host, QDate today) {
    FillGuard guard(grid);
    Aging aging;
    // Number of the last document written, used to leave it out on the lines beneath it.
    QString remembered;
    // Widens the grid if needed but does not cut columns it already has.
    grid.setMaxCols(std::max(grid.maxCols(), 12));
    grid.setMaxRows(rows.recordCount());
    int r = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        ++r;
        const Row row(rows);
        const QString& t = row.type;
        auto set = [&](int col, const QString& text) {
            if (!text.isEmpty())
                grid.setText(col, r, text);
        };
        if (isDocument(t) || t == QLatin1String("PRE")) {
            set(1, row.invno);
            set(2, row.key(host));
            set(3, row.invno);
            set(4, t);
            set(5, dateText(row.invdate));
            // On a document the reference is the ship-to name; without one the order and pick
            // ticket numbers are left out as well.
            if (t == QLatin1String("INV") && !row.reference.isEmpty()) {
                set(10, row.sono);
                if (host.pickTicketColumn)
                    set(11, row.srcpickno);
                set(12, row.reference);
            }
            if (t == QLatin1String("PRE") && host.prepaymentOrder)
                set(10, row.sono);
            set(6, amountText(row.total));
            set(7, amountText(row.dc));
            set(9, amountText(row.balance));
            set(8, row.text(host.byNumberText.value(t)));
            remembered = row.invno;
            aging.add(agingDate(t, row.invdate, row.duedate), FieldValue::toMoney(row.balance),
                      today);
        } else if (host.applicationTypes.contains(t)) {
            // A bounce fee carries its own balance, so unlike the other application lines it names
            // its own invno as source, shows the balance and is aged.
            const bool fee = t == QLatin1String("B/F");
            set(1, fee ? row.invno : row.transnum);
            set(2, t);
            // Under invoice 1001 a payment applied to 1001 leaves the number blank. A payment for
            // 1002 whose document is not in the list shows 1002.
            if (row.invno != remembered)
                set(3, row.invno);
            set(4, t);
            set(5, dateText(row.invdate));
            set(8, row.text(host.byNumberText.value(t)));
            if (fee)
                set(9, amountText(row.balance));
            set(6, amountText(row.total));
            if (t == QLatin1String("PAY") || t == QLatin1String("RFN") || t == QLatin1String("PDC"))
                set(7, amountText(row.dc));
            // Lines that follow under the same number then leave it blank, as they do under a
            // document.
            if (t == QLatin1String("NSF") || fee)
                remembered = row.invno;
            if (fee)
                aging.add(row.invdate, FieldValue::toMoney(row.balance), today);
        }
        // Any other type (a deposit) keeps its empty row and counts nowhere.
    }
    return aging;
}

Aging fillByDate(grid::SpreadGrid& grid, Recordset& rows, const HistoryHost& host, QDate today) {
    FillGuard guard(grid);
    Aging aging;
    Money running;
    grid.setMaxCols(std::max(grid.maxCols(), 13));
    grid.setMaxRows(rows.recordCount());
    int r = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        ++r;
        const Row row(rows);
        const QString& t = row.type;
        const auto rule = host.byDateAmounts.constFind(t);
        // The row counter has already moved on, so a type without a rule leaves a blank row and
        // changes neither balance nor aging.
        if (rule == host.byDateAmounts.cend())
            continue;
        auto set = [&](int col, const QString& text) {
            if (!text.isEmpty())
                grid.setText(col, r, text);
        };
        const Money total = FieldValue::toMoney(row.total);
        const bool document = isDocument(t);
        // Payment rows of the by-date queries have a blank invno, so their number comes from
        // transnum.
        const QString own = document || t == QLatin1String("B/F") ? row.invno : row.transnum;
        set(1, own);
        set(2, document ? row.key(host) : t);
        set(3, own);
        set(4, t);
        set(5, dateText(row.invdate));
        if (document && t == QLatin1String("INV") && !row.reference.isEmpty()) {
            set(11, row.sono);
            if (host.pickTicketColumn)
                set(12, row.srcpickno);
            set(13, row.reference);
        }
        if (t == QLatin1String("PRE") && host.prepaymentOrder)
            set(11, row.sono);
        if (!document)
            set(8, row.text(host.byDateText.value(t)));
        // Column 0 means the type shows no amount.
        if (rule->column != 0)
            set(rule->column, amountText(rule->negated ? -total : total));
        // An invoice of 100.00 brings the balance to 100.00, a payment of 40.00 to 60.00 and a
        // credit memo stored as -10.00 to 50.00. Types with running 0 leave column 9 empty. The
        // result depends on the query's date order.
        if (rule->running != 0) {
            running += rule->running > 0 ? total : -total;
            set(9, amountText(running));
        }
        if (document || t == QLatin1String("PAY") || t == QLatin1String("RFN") ||
            t == QLatin1String("PDC"))
            set(10, amountText(row.dc));
        if (aged(t))
            aging.add(agingDate(t, row.invdate, row.duedate), FieldValue::toMoney(row.balance),
                      today);
    }
    return aging;
}

// The array must have six places, which the compiler does not check; a place may be null when the
// form lacks that label. The figures use a fixed format here, not the program's amount format.
void writeAgingLabels(QLabel* const labels[6], const Aging& aging) {
    const QList<Money> figures = aging.labels();
    for (int i = 0; i < 6; ++i)
        if (labels[i])
            labels[i]->setText(NumberFormat::format(figures[i], u"######.00"));
}

void showHistoryByNo(Host host, const QString& number, grid::SpreadGrid& grid,
                     QLabel* const labels[6]) {
    show(host, number, grid, labels, true);
}

void showHistoryByDate(Host host, const QString& number, grid::SpreadGrid& grid,
                       QLabel* const labels[6]) {
    show(host, number, grid, labels, false);
}

}  // namespace accounts
