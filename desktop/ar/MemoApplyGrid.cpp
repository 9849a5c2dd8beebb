/*
 * Fills a payment grid with the invoices a memo or deposit can be applied to, and turns the worked
 * rows back into posting lines. The receivables and payables variants differ only in a side record
 * that supplies table names, line type, wording and display rules. Rows arrive either from stored
 * applications, which carry their original amount, sequence and an edit flag, or from open
 * documents, where those cells stay blank. Those hidden cells are what later tells a changed line
 * from a new one when the lines are built. Ticking, totals and cell handling are left to the
 * wrapped payment grid, so the column order here has to match its own.
 */
#include "desktop/ar/MemoApplyGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

#include "base/Clock.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/PaymentAmounts.h"
#include "desktop/PaymentGrid.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

// The payment grid's applying rules work on its columns 1 to 6.
static_assert(int(MemoApplyGrid::Invoice) == int(PaymentGrid::Invoice) &&
              int(MemoApplyGrid::Open) == int(PaymentGrid::Open) &&
              int(MemoApplyGrid::Apply) == int(PaymentGrid::Paid) &&
              int(MemoApplyGrid::Applied) == int(PaymentGrid::Applied) &&
              int(MemoApplyGrid::DateApplied) == int(PaymentGrid::Discount));

// Gives the caller's substitute for a null or invalid date, so one helper serves cells that show
// today, "N/A" or nothing.
QString dateText(const Recordset& r, QStringView field, const QString& missing) {
    const QDate d = r.date(field);
    return d.isValid() ? Module1::formatDateText(d) : missing;
}

// Normalises the cell text first, then parses it strictly as MM/dd/yyyy. Text that yields no valid
// date becomes a null QVariant, so the line carries no date instead of a wrong one.
QVariant cellDate(const QString& text) {
    const std::optional<QString> d = Module1::formatDateText(text);
    const QDate date = d ? QDate::fromString(*d, QStringLiteral("MM/dd/yyyy")) : QDate();
    return date.isValid() ? QVariant(date) : QVariant();
}

}  // namespace

// Both sides are function statics, built on the first call and alive until the program ends, so
// the returned reference stays valid. Fields not listed in the braces keep the defaults of the
// struct.
const MemoApplySide& memoApplySide(bool receivables) {
    static const MemoApplySide ar{
        true,
        QStringLiteral("soinv"),
        QStringLiteral("arpay"),
        QStringLiteral("C/A"),
        QStringLiteral("customer"),
        QStringLiteral("Type in the Invoice No. to add to the list then click OK..")};
    static const MemoApplySide ap{
        false,
        QStringLiteral("poinv"),
        QStringLiteral("appay"),
        QStringLiteral("D/A"),
        QStringLiteral("vendor"),
        QStringLiteral("Type in the Transaction Register No. to add to the list then click OK..")};
    return receivables ? ar : ap;
}

// Starts from copies of the memo sides and changes what differs for deposits, so an edit to a memo
// side reaches deposits too unless the field is overridden here. Calling memoApplySide() inside
// the initialisers also guarantees that the memo sides exist first.
const MemoApplySide& depositApplySide(bool receivables) {
    static const MemoApplySide ar = [] {
        MemoApplySide s = memoApplySide(true);
        s.lineType = QStringLiteral("P/A");
        s.addsOpenOnly = false;
        return s;
    }();
    static const MemoApplySide ap = [] {
        MemoApplySide s = memoApplySide(false);
        s.lineType = QStringLiteral("P/A");
        s.addPrompt = memoApplySide(true).addPrompt;
        s.addsOpenOnly = false;
        s.referenceOfInvoicesOnly = true;
        s.addedReferenceAlways = true;
        return s;
    }();
    return receivables ? ar : ap;
}

// The window is the QObject parent and so deletes this object. The mode callback is copied into
// m_mode before the parameter is moved into the payment grid below; both need it, and
// fillApplyLines() calls the copy.
MemoApplyGrid::MemoApplyGrid(QWidget* window, QWidget* parent, const MemoApplySide& side,
                             std::function<int()> mode, QLineEdit* amount)
    : QObject(window), m_side(side), m_mode(mode), m_window(window) {
    const bool receivables = side.receivables;
    PaymentGridTexts texts;
    texts.lineType = m_side.lineType;
    texts.noOpenItems = QStringLiteral("No unpaid invoice found!");
    texts.autoApplyCaption = QStringLiteral("Auto Apply  ..");
    texts.dateAppliedColumn = true;
    // The memo's posting keeps its own limits (its unapplied credit, the invoice's balance).
    texts.limitToOpen = false;
    texts.headings = {QStringLiteral("Invoice No."),    QStringLiteral("Inv. Total"),
                      QStringLiteral("Amount Due"),     QStringLiteral("Apply?"),
                      QStringLiteral("Amount applied"), QStringLiteral("Date Applied"),
                      QStringLiteral("Invoice Date"),   QStringLiteral("Org Apply"),
                      QStringLiteral("OrgTransNum"),    QStringLiteral("Edit Flag")};
    // The columns that carry a stored line through an edit are hidden.
    texts.widths = {14, 12, 12, 7, 14, 12, 13, 0, 0, 0};
    // Payables rows need an eleventh column for the document's own number, because the first
    // column may show the vendor's reference instead. Headings and widths must stay equal in
    // count, so both change together.
    if (!receivables) {
        texts.headings << QStringLiteral("Source Trans. No.");
        texts.widths = {11, 10, 10, 6, 12, 11, 11, 0, 0, 0, 14};
    }
    m_core = new PaymentGrid(window, parent, texts, std::move(mode), amount, amount);
    // The active row shows where the focus is: the row colours (the typed cell in its own)
    // while the grid has it, grey while the memo's boxes have it.
    m_core->grid()->setHighlight(grid::SpreadGrid::Highlight::Row, QColor(253, 251, 230),
                                 QColor(0, 0, 128), QColor(255, 224, 192), QColor(255, 255, 245));
    m_core->grid()->setFocusLook(true);
}

grid::SpreadGrid* MemoApplyGrid::grid() const {
    return m_core->grid();
}

int MemoApplyGrid::rows() const {
    return m_core->rows();
}

QString MemoApplyGrid::cell(int col, int row) const {
    return m_core->cell(col, row);
}

void MemoApplyGrid::info(const QString& text) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, m_window);
}

// A memo's total and balance are negative, so the signs are turned for display. With total -100
// and balance -30, applied is -30 - (-100) = 70 and unapplied is 30.
void MemoApplyGrid::setMemo(Money total, Money balance) {
    m_core->setTotals(balance - total, -balance);
}

void MemoApplyGrid::setTotals(Money applied, Money unapplied) {
    m_core->setTotals(applied, unapplied);
}

void MemoApplyGrid::clear() {
    m_core->clear();
}

// Searches the column that holds the document key: the first column for receivables, Register for
// payables, where the first may show a reference. Rows count from 1, so 0 means not found and the
// result can be used as a condition.
int MemoApplyGrid::rowOf(const QString& number) const {
    const int col = m_side.receivables ? Invoice : Register;
    for (int r = 1; r <= rows(); ++r)
        if (cell(col, r).compare(number, Qt::CaseInsensitive) == 0)
            return r;
    return 0;
}

// Reloads the stored applications of one memo. The grid is emptied before the query, so a false
// result leaves it blank. Unlike listOpenInvoices(), a failed read is thrown and not shown here,
// so the caller has to catch it.
bool MemoApplyGrid::showLines(const QString& memo) {
    grid::SpreadGrid& g = *grid();
    g.setMaxRows(0);
    const QString& docs = m_side.documents;
    const QString& apps = m_side.applications;
    // The table names come from the side record through arg(), while the memo number and line type
    // are bound. The left join keeps an application line whose document no longer exists; its
    // document columns then come back null.
    const Recordset r = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT %2.transnumseq, %2.invno, %1.type, %1.custpo, %1.total, %1.balance, "
                       "%2.amount, %2.dc, %1.invdate, %2.paydate AS applieddate FROM %2 LEFT "
                       "JOIN %1 ON %2.invno = %1.invno WHERE %2.transnum = ? AND %2.type = ? "
                       "ORDER BY %2.transnumseq")
            .arg(docs, apps),
        {memo, m_side.lineType});
    // A result without its columns is a failed read, whereas an empty result still has them.
    // Testing this before eof() keeps a failure from passing as "no lines".
    if (!r.hasField(u"invno"))
        throw std::runtime_error("the memo's lines could not be read");
    if (r.eof())
        return false;
    // Has to be a named local: it then lasts until the function returns and covers every row
    // loaded below.
    PaymentGrid::LoadScope loading(*m_core);
    for (Recordset l = r; !l.eof(); l.moveNext()) {
        const int row = rows() + 1;
        g.setMaxRows(row);
        const Money amount = l.money(u"amount");
        // A null total marks a line whose document was not found by the join. Its total shows
        // "N/A" and its amount due stays blank, but the line itself is still listed.
        const bool missing = l.isNull(u"total");
        // Decides whether the first column shows custpo or invno. Receivables show invno; payables
        // show custpo, limited to documents of type INV when the side asks for that.
        const bool reference =
            !m_side.receivables && (!m_side.referenceOfInvoicesOnly ||
                                    l.textView(u"type").compare(u"INV", Qt::CaseInsensitive) == 0);
        g.setText(Invoice, row, reference ? l.text(u"custpo") : l.text(u"invno"));
        g.setText(Total, row,
                  missing ? QStringLiteral("N/A") : payamounts::text(l.money(u"total")));
        // The stored balance is already reduced by this line, so the amount is added back to show
        // what was due before it. A balance of 40 with 60 applied shows 100.
        g.setText(Open, row, missing ? QString() : payamounts::text(l.money(u"balance") + amount));
        // The amount before the tick, so that the tick moves nothing.
        g.setText(Applied, row, payamounts::text(amount));
        m_core->setTicked(row, !amount.isZero());
        g.setText(DateApplied, row,
                  dateText(l, u"applieddate", Module1::formatDateText(Clock::today())));
        g.setText(InvDate, row, dateText(l, u"invdate", QStringLiteral("N/A")));
        // Keeps the amount as stored, so that after the user changes Applied the posting line can
        // still carry both the old and the new figure.
        g.setText(OrgApply, row, payamounts::text(amount));
        g.setText(OrgTransNum, row, l.text(u"transnumseq"));
        // Marks the row as a stored line. fillApplyLines() relies on it to keep the row even when
        // its amount is brought down to zero.
        g.setText(EditFlag, row, QStringLiteral("Y"));
        if (!m_side.receivables)
            g.setText(Register, row, l.text(u"invno"));
    }
    return true;
}

// Leaves the applied amount, original amount, original sequence and edit flag unset, which is what
// makes the row a new line. For payables the real document number goes to Register, whatever
// number is shown in the first column.
void MemoApplyGrid::appendOpenRow(const Recordset& r, const QString& shownNumber) {
    grid::SpreadGrid& g = *grid();
    const int row = rows() + 1;
    g.setMaxRows(row);
    g.setText(Invoice, row, shownNumber);
    g.setText(Total, row, payamounts::text(r.money(u"total")));
    g.setText(Open, row, payamounts::text(r.money(u"balance")));
    g.setText(DateApplied, row, Module1::formatDateText(Clock::today()));
    g.setText(InvDate, row, dateText(r, u"invdate", QString()));
    if (!m_side.receivables)
        g.setText(Register, row, r.text(u"invno"));
}

// False covers both no open invoices and a failed read; the user has been told in either case and
// the grid is empty. The balance > 0 condition also keeps out credit documents, whose balance is
// negative.
bool MemoApplyGrid::listOpenInvoices(const QString& partyNo) {
    grid::SpreadGrid& g = *grid();
    try {
        g.setMaxRows(0);
        const Recordset r = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT invno, custpo, total, balance, invdate FROM %1 WHERE custno = "
                           "? AND balance > 0 ORDER BY invdate, invno")
                .arg(m_side.documents),
            {partyNo});
        if (!r.hasField(u"invno"))
            throw std::runtime_error("the open invoices could not be read");
        if (r.eof()) {
            info(QStringLiteral("No unpaid invoice found!"));
            return false;
        }
        // Painting is held back while the rows are appended, and has to be switched on again on
        // both the normal and the failure path.
        g.sheet().setRedraw(false);
        for (Recordset rows = r; !rows.eof(); rows.moveNext())
            appendOpenRow(rows, m_side.receivables ? rows.text(u"invno") : rows.text(u"custpo"));
        g.sheet().setRedraw(true);
        return true;
    } catch (const std::exception& e) {
        // The failure may come before or after painting was switched off, so it is switched on in
        // either case, and a partly filled list is dropped.
        g.sheet().setRedraw(true);
        g.setMaxRows(0);
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

// Refusals run from the most basic to the most specific: unknown number, another party's document,
// already listed, nothing open. Each one tells the user why and leaves the grid unchanged.
void MemoApplyGrid::addInvoice(const QString& partyNo) {
    if (partyNo.trimmed().isEmpty()) {
        info(QStringLiteral("Select a ") + m_side.partyWord + QStringLiteral(" first!"));
        return;
    }
    const std::optional<QString> typed = Dialogs::input(
        m_side.addPrompt, QStringLiteral("Add Invoice to payment"), QString(), 0, false, m_window);
    // Cancelling the prompt and entering blanks both end up as an empty number and quietly do
    // nothing.
    const QString number = typed.value_or(QString()).trimmed().toUpper();
    if (number.isEmpty())
        return;
    // The row count before the attempt, so that a failure halfway through appending can cut the
    // grid back to it.
    const int before = rows();
    try {
        const Recordset r = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT type, custpo, custno, invno, total, balance, invdate FROM %1 "
                           "WHERE invno = ?")
                .arg(m_side.documents),
            {number});
        if (!r.hasField(u"invno"))
            throw std::runtime_error("the invoice could not be read");
        if (r.eof()) {
            info(QStringLiteral("Invoice No. : ") + number + QStringLiteral(" not found !"));
            return;
        }
        if (r.textView(u"custno").compare(partyNo, Qt::CaseInsensitive) != 0) {
            info(QStringLiteral("Invoice No. : ") + number +
                 QStringLiteral(" is not the selected ") + m_side.partyWord +
                 QStringLiteral("'s invoice!"));
            return;
        }
        // Compares the number as read from the table, not as typed, since that is what the key
        // column holds.
        if (const int line = rowOf(r.text(u"invno"))) {
            info(QStringLiteral("Invoice No : ") + number +
                 QStringLiteral(" is already in the list! Line # : ") + QString::number(line));
            return;
        }
        // A memo or a settled invoice has nothing a credit could take.
        if (m_side.addsOpenOnly && r.money(u"balance") <= Money()) {
            info(QStringLiteral("Invoice No. : ") + number +
                 QStringLiteral(" has no open balance!"));
            return;
        }
        const bool invoice = r.textView(u"type").compare(u"INV", Qt::CaseInsensitive) == 0;
        const bool reference = !m_side.receivables && (m_side.addedReferenceAlways || !invoice);
        appendOpenRow(r, reference ? r.text(u"custpo") : r.text(u"invno"));
    } catch (const std::exception& e) {
        grid()->setMaxRows(before);
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// The silent counterpart of addInvoice(), for a number supplied by the program: a blank, listed,
// unknown or foreign number is ignored without a message, and only a failed read is reported.
void MemoApplyGrid::addInvoiceRow(const QString& number, const QString& partyNo) {
    if (number.trimmed().isEmpty() || rowOf(number) > 0)
        return;
    const int before = rows();
    try {
        const Recordset r = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT custpo, custno, invno, total, balance, invdate FROM %1 WHERE "
                           "invno = ?")
                .arg(m_side.documents),
            {number});
        if (!r.hasField(u"invno"))
            throw std::runtime_error("the invoice could not be read");
        if (r.eof() || r.textView(u"custno").compare(partyNo, Qt::CaseInsensitive) != 0)
            return;
        appendOpenRow(r, m_side.receivables ? r.text(u"invno") : r.text(u"custpo"));
    } catch (const std::exception& e) {
        grid()->setMaxRows(before);
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// fillApplyLines() sets values by these names, so a renamed field must change in both places. It
// leaves transnum, paytype, paysubtype, cardno and payflag unset.
FieldList MemoApplyGrid::lineLayout() {
    return {{QStringLiteral("transnumseq"), FieldType::Text, 15},
            {QStringLiteral("transnum"), FieldType::Text, 10},
            {QStringLiteral("paytype"), FieldType::Text, 12},
            {QStringLiteral("paysubtype"), FieldType::Text, 10},
            {QStringLiteral("cardno"), FieldType::Text, 30},
            {QStringLiteral("invno"), FieldType::Text, 10},
            {QStringLiteral("balance"), FieldType::Double, 0},
            {QStringLiteral("amount"), FieldType::Double, 0},
            {QStringLiteral("dc"), FieldType::Double, 0},
            {QStringLiteral("dcpercent"), FieldType::Double, 0},
            {QStringLiteral("custno"), FieldType::Text, 10},
            {QStringLiteral("invdate"), FieldType::Date, 0},
            {QStringLiteral("duedate"), FieldType::Date, 0},
            {QStringLiteral("dcdate"), FieldType::Date, 0},
            {QStringLiteral("terms"), FieldType::Text, 10},
            {QStringLiteral("paydate"), FieldType::Date, 0},
            {QStringLiteral("payflag"), FieldType::Double, 0},
            {QStringLiteral("type"), FieldType::Text, 5},
            {QStringLiteral("orgamount"), FieldType::Double, 0},
            {QStringLiteral("orgtransnum"), FieldType::Text, 15},
            {QStringLiteral("editflag"), FieldType::Text, 1}};
}

// Builds the posting lines from the grid. On false an error has been shown and the recordset may
// hold only some of the rows, so it must not be posted.
bool MemoApplyGrid::fillApplyLines(Recordset& lines, const QString& partyNo) const {
    const bool adding = m_mode() == 1;
    int counter = 0;
    try {
        for (int r = 1; r <= rows(); ++r) {
            // Ticks decide only while adding (mode 1). In the other modes the amount and the edit
            // flag decide.
            if (adding && !m_core->ticked(r))
                continue;
            const Money amount = payamounts::valueOf(cell(Applied, r));
            const QString editFlag = cell(EditFlag, r);
            // A zero amount is dropped for a new row but kept for a stored one being edited. A
            // stored line of 60 brought down to 0 goes out with amount 0 and orgamount 60, so the
            // posting can see the change.
            if (amount.isZero() && (adding || editFlag.isEmpty()))
                continue;
            lines.addNew();
            // Numbers the lines written, not the grid rows: with rows 1 and 3 taken, they become 1
            // and 2. A stored line may therefore get a new sequence, and its old one travels in
            // orgtransnum.
            lines.setValue(u"transnumseq", QString::number(++counter));
            lines.setValue(u"invno", cell(m_side.receivables ? Invoice : Register, r));
            lines.setValue(u"balance", payamounts::valueOf(cell(Open, r)).toDouble());
            lines.setValue(u"amount", amount.toDouble());
            lines.setValue(u"dc", 0.0);
            lines.setValue(u"dcpercent", 0.0);
            lines.setValue(u"custno", partyNo);
            const QVariant invDate = cellDate(cell(InvDate, r));
            lines.setValue(u"invdate", invDate);
            // The grid holds no due or discount date, so the invoice date fills all three; it is
            // null for all three when the cell shows no date.
            lines.setValue(u"duedate", invDate);
            lines.setValue(u"dcdate", invDate);
            lines.setValue(u"terms", QString());
            lines.setValue(u"paydate", cellDate(cell(DateApplied, r)));
            lines.setValue(u"type", m_side.lineType);
            lines.setValue(u"orgamount", payamounts::valueOf(cell(OrgApply, r)).toDouble());
            lines.setValue(u"orgtransnum", cell(OrgTransNum, r));
            lines.setValue(u"editflag", editFlag);
            lines.update();
        }
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}
