#include "desktop/PaymentGrid.h"

#include <algorithm>
#include <utility>

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "base/Clock.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "desktop/NumberBoxes.h"
#include "desktop/PaymentAmounts.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

const char* const kHeadings[] = {
    "Invoice No.",      "Inv. Total", "Amount Due",   "Paid?",         "Amount Paid",
    "Payment Discount", "Due Date",   "Invoice Date", "Discount Date", "Terms",
    "Pay D/C %",        "Org Pay",    "Org Dc",       "Edit Flag",     "OrgTNumSeq"};
// Widths in characters; the columns that carry a stored line through an edit are hidden.
constexpr double kWidths[] = {11, 10, 11, 6, 11, 15, 10, 11, 12, 7, 0, 0, 0, 0, 0};
// A memo's grid: the source transaction of a vendor's invoice, after the hidden columns.
constexpr int kSourceColumn = 11;

QString dateText(const Recordset& r, QStringView field, const QString& empty) {
    const QDate d = r.date(field);
    return d.isValid() ? Module1::formatDateText(d) : empty;
}

QDate cellDate(const QString& text) {
    const std::optional<QString> d = Module1::formatDateText(text);
    return d ? QDate::fromString(*d, QStringLiteral("MM/dd/yyyy")) : QDate();
}

QVariant dateValue(const QString& text) {
    const QDate d = cellDate(text);
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant moneyValue(const QString& text) {
    return QVariant::fromValue(payamounts::valueOf(text));
}

}  // namespace

PaymentGrid::PaymentGrid(QWidget* window, QWidget* parent, PaymentGridTexts texts,
                         std::function<int()> mode, QLineEdit* amount, QLineEdit* payDate)
    : QObject(window),
      m_window(window),
      m_texts(std::move(texts)),
      m_mode(std::move(mode)),
      m_amount(amount),
      m_payDate(payDate) {
    m_grid = new grid::SpreadGrid(parent);
    m_grid->setObjectName(QStringLiteral("fGrid"));
    m_grid->setMaxRows(0);
    auto& sheet = m_grid->sheet();
    if (!m_texts.headings.isEmpty()) {
        m_grid->setMaxCols(int(m_texts.headings.size()));
        for (int c = 1; c <= int(m_texts.headings.size()); ++c) {
            sheet.setText(c, 0, m_texts.headings[c - 1]);
            m_grid->setColWidthChars(c, m_texts.widths.value(c - 1));
        }
        // A memo's lines: the invoice (and its source) as codes, the figures as amounts, the
        // application's and the invoice's dates.
        desk::fields::fitColumns(*m_grid, {Invoice, kSourceColumn}, desk::fields::widestCode());
        desk::fields::fitColumns(*m_grid, {Total, Open, Applied}, desk::fields::widestAmount());
        desk::fields::fitColumns(*m_grid, {Discount, Due}, desk::fields::widestDate());
        desk::fields::markTicks(*m_grid, {Paid});
    } else {
        m_grid->setMaxCols(m_texts.vendorColumns ? kVendorKey : kColumns);
        for (int c = 1; c <= kColumns; ++c) {
            sheet.setText(c, 0, QString::fromLatin1(kHeadings[c - 1]));
            m_grid->setColWidthChars(c, kWidths[c - 1]);
        }
        sheet.setText(Paid, 0, m_texts.tickHeading);
        sheet.setText(Applied, 0, m_texts.appliedHeading);
        // A window's own headings keep their room.
        for (const auto& [col, heading] : {std::pair{int(Paid), m_texts.tickHeading},
                                           std::pair{int(Applied), m_texts.appliedHeading}})
            m_grid->setColWidthChars(col, std::max(kWidths[col - 1], double(heading.size()) + 2));
        // The invoice number and terms whole, as codes, the figures as amounts, the dates.
        desk::fields::fitColumns(*m_grid, {Invoice, Terms}, desk::fields::widestCode());
        desk::fields::fitColumns(*m_grid, {Total, Open, Applied, Discount},
                                 desk::fields::widestAmount());
        desk::fields::fitColumns(*m_grid, {Due, InvDate, DcDate}, desk::fields::widestDate());
        desk::fields::markTicks(*m_grid, {Paid});
        if (m_texts.vendorColumns) {
            sheet.setText(kVendorKey, 0, QStringLiteral("InvNo"));
            m_grid->setColWidthChars(kVendorKey, 0);
        }
    }
    sheet.setKind(grid::Block::columns(Paid, Paid), grid::CellKind::CheckBox);
    sheet.setAlign(grid::Block::columns(Total, Applied), grid::CellAlign::Right);
    if (!m_texts.dateAppliedColumn)
        sheet.setAlign(grid::Block::columns(Discount, Discount), grid::CellAlign::Right);
    sheet.setAlign(grid::Block::columns(Paid, Paid), grid::CellAlign::Center);

    m_applied = new QLabel(payamounts::text(Money()), parent);
    m_applied->setObjectName(QStringLiteral("lblAppliedAmount"));
    m_applied->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_unapplied = new QLabel(payamounts::text(Money()), parent);
    m_unapplied->setObjectName(QStringLiteral("lblUnappliedAmount"));
    m_unapplied->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_autoApply = new QPushButton(m_texts.autoApplyCaption, parent);
    m_autoApply->setObjectName(QStringLiteral("btnAutoApply"));
    m_autoApply->setAutoDefault(false);
    m_addInvoice = new QPushButton(QStringLiteral("Add Invoice.."), parent);
    m_addInvoice->setObjectName(QStringLiteral("btnAddInvoice"));
    m_addInvoice->setAutoDefault(false);

    connect(m_autoApply, &QPushButton::clicked, this, &PaymentGrid::btnAutoApply_Click);
    connect(m_addInvoice, &QPushButton::clicked, this, &PaymentGrid::addInvoiceClicked);
    connect(m_grid, &grid::SpreadGrid::buttonClicked, this, &PaymentGrid::ApplyGridTick);
    connect(m_grid, &grid::SpreadGrid::editMode, this, &PaymentGrid::TrackAppliedEdit);
    connect(m_grid, &grid::SpreadGrid::leaveCell, this,
            [this](int col, int row, int newCol, int newRow, bool*) {
                NormalizeAppliedCell(col, row, newCol, newRow);
            });
    // The mouse's click is over once the grid has handled its release.
    connect(m_grid, &grid::SpreadGrid::mouseUp, this, [this] {
        m_pressCol = m_pressRow = 0;
        m_tickedOnPress = 0;
    });
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
}

int PaymentGrid::rows() const {
    return m_grid->maxRows();
}

QString PaymentGrid::cell(int col, int row) const {
    return m_grid->getText(col, row);
}

bool PaymentGrid::ticked(int row) const {
    return m_grid->sheet().isChecked(Paid, row);
}

void PaymentGrid::setTicked(int row, bool on) {
    m_grid->sheet().setValue(Paid, row, on ? 1 : 0);
}

int PaymentGrid::rowOf(const QString& invoice) const {
    for (int r = 1; r <= rows(); ++r)
        if (cell(keyColumn(), r) == invoice)
            return r;
    return 0;
}

QString PaymentGrid::cutText(Money allowed) {
    return QStringLiteral("The amount typed is more than the open amount: it was cut to %1.")
        .arg(payamounts::text(allowed));
}

void PaymentGrid::info(const QString& text) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, m_window);
}

void PaymentGrid::setTotals(Money applied, Money unapplied) {
    m_appliedTotal = applied;
    m_unappliedTotal = unapplied;
    showTotals();
}

void PaymentGrid::showTotals() {
    m_applied->setText(payamounts::text(m_appliedTotal));
    m_unapplied->setText(payamounts::text(m_unappliedTotal));
}

void PaymentGrid::moveToApplied(Money amount) {
    m_appliedTotal += amount;
    m_unappliedTotal -= amount;
    showTotals();
}

void PaymentGrid::clear() {
    m_grid->setMaxRows(0);
    m_offered.clear();
    setTotals(Money(), Money());
}

void PaymentGrid::amountLeft() {
    // A text that is no amount stays as it stands, for the save to refuse.
    const std::optional<Money> amount = desk::moneyIn(m_amount);
    if (!amount)
        return;
    m_amount->setText(m_amount->text().trimmed().isEmpty() ? QString() : payamounts::text(*amount));
    m_unappliedTotal = payamounts::valueOf(m_amount->text()) - m_appliedTotal;
    showTotals();
}

// --- listing ---------------------------------------------------------------------------------

void PaymentGrid::fillRow(int row, const Recordset& r, bool added) {
    const Money total = r.money(u"total");
    // A row added by number shows balance - cm above 0 only, or (customer refunds) the stored
    // balance of either sign as the listing does.
    const bool aboveZeroOnly = added && m_texts.addedOpenAboveZeroOnly;
    const bool lessCm = aboveZeroOnly || m_texts.listedOpenLessCm;
    const Money open = lessCm ? r.money(u"balance") - r.money(u"cm") : r.money(u"balance");
    if (m_texts.vendorColumns) {
        m_grid->setText(kVendorKey, row, r.text(u"invno"));
        // Only the refund's listing reads the type.
        const bool numberShown =
            m_texts.referenceOfInvoicesOnly && r.textView(u"type") != QLatin1String("INV");
        m_grid->setText(Invoice, row, numberShown ? r.text(u"invno") : r.text(u"custpo"));
    } else {
        m_grid->setText(Invoice, row, r.text(u"invno"));
    }
    m_grid->setText(Total, row, payamounts::text(total));
    m_grid->setText(Open, row, payamounts::text(aboveZeroOnly && open <= Money() ? Money() : open));
    m_grid->setText(Due, row, dateText(r, u"duedate", {}));
    m_grid->setText(InvDate, row, dateText(r, u"invdate", {}));
    m_grid->setText(DcDate, row, dateText(r, u"dcdate", {}));
    m_grid->setText(Terms, row, r.text(u"terms"));
    fillDiscount(row, r, added ? m_texts.addedDiscount : m_texts.listedDiscount);
    if (!m_texts.dateAppliedColumn) {
        offer(row, payamounts::valueOf(cell(Discount, row)));
        fitDiscount(row);
    }
    m_grid->setText(OrgPay, row, payamounts::text(Money()));
    m_grid->setText(OrgDc, row, payamounts::text(Money()));
}

void PaymentGrid::fillDiscount(int row, const Recordset& r, PaymentGridTexts::Discount rule) {
    using Rule = PaymentGridTexts::Discount;
    const QVariant percent = r.value(u"dc");
    if (rule == Rule::PercentOnly) {
        m_grid->setText(Percent, row, percent.isNull() ? QString() : percent.toString());
        return;
    }
    if (rule == Rule::None || !payamounts::discountPercent(percent))
        return;
    m_grid->setText(Percent, row, percent.toString());
    QDate payDate = cellDate(m_payDate->text());
    if (!payDate.isValid())
        payDate = Clock::today();
    // What the invoice's earlier payments took of its terms' discount is not offered again.
    const Money taken = r.hasField(u"dctaken") ? r.money(u"dctaken") : Money();
    if (const auto dc = payamounts::earlyDiscount(r.money(u"total"), percent, payDate,
                                                  r.date(u"dcdate"), taken))
        m_grid->setText(Discount, row, payamounts::text(*dc));
}

QString PaymentGrid::discountTakenColumn(const QString& documentTable) {
    // Payments and post-dated checks take their discount, a bounce gives the discount of the
    // line it mirrors back; applications and refunds move no discount.
    if (documentTable == QLatin1String("poinv"))
        return QStringLiteral(
            "(SELECT COALESCE(SUM(appay.dc), 0) FROM appay WHERE appay.invno = poinv.invno AND "
            "appay.type = 'PAY') AS dctaken");
    return QStringLiteral(
        "(SELECT COALESCE(SUM(CASE WHEN arpay.type = 'NSF' THEN -arpay.dc ELSE arpay.dc END), 0) "
        "FROM arpay WHERE arpay.invno = soinv.invno AND arpay.type IN ('PAY', 'PDC', 'NSF')) AS "
        "dctaken");
}

QString PaymentGrid::openItemsHead(const QString& documentTable, const QStringList& leading,
                                   const QStringList& trailing) {
    static const QStringList kDocumentColumns{QStringLiteral("invno"),   QStringLiteral("total"),
                                              QStringLiteral("balance"), QStringLiteral("cm"),
                                              QStringLiteral("invdate"), QStringLiteral("duedate"),
                                              QStringLiteral("dcdate"),  QStringLiteral("terms")};
    QStringList columns;
    const auto add = [&](const QStringList& names) {
        for (const QString& name : names)
            columns << documentTable + u'.' + name;
    };
    add(leading);
    add(kDocumentColumns);
    columns << QStringLiteral("terms.dc") << discountTakenColumn(documentTable);
    add(trailing);
    return QStringLiteral("SELECT %1 FROM %2 LEFT JOIN terms ON %2.terms = terms.uid")
        .arg(columns.join(QStringLiteral(", ")), documentTable);
}

bool PaymentGrid::listOpenItems(const QString& partyNo) {
    try {
        m_grid->setMaxRows(0);
        m_offered.clear();
        const Recordset r = desk::gServer->Get_sqlResult(m_texts.openQuery, {partyNo});
        if (!r.hasField(u"invno"))
            throw std::runtime_error("the open invoices could not be read");
        if (r.eof()) {
            if (m_texts.noOpenItems.isEmpty())
                return true;
            info(m_texts.noOpenItems);
            return false;
        }
        // The rows at once: a customer may have thousands open.
        m_grid->sheet().setRedraw(false);
        m_grid->setMaxRows(r.recordCount());
        int row = 0;
        for (Recordset rows = r; !rows.eof(); rows.moveNext())
            fillRow(++row, rows, false);
        m_grid->sheet().setRedraw(true);
        return true;
    } catch (const std::exception& e) {
        m_grid->sheet().setRedraw(true);
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

bool PaymentGrid::showLines(const QString& number) {
    m_grid->setMaxRows(0);
    m_offered.clear();
    // The tables come from the window's values, never from what was typed.
    const QString& lt = m_texts.lineTable;
    const QString& dt = m_texts.documentTable;
    QString sql = QStringLiteral(
                      "SELECT %1.transnumseq, %1.invno, %2.total, %2.balance, %1.amount, %1.dc, "
                      "%2.cm, %2.invdate, %2.duedate, %2.dcdate, terms.uid AS terms, terms.dc AS "
                      "dcpercent")
                      .arg(lt, dt);
    if (m_texts.vendorColumns)
        sql += QStringLiteral(", %1.custpo, %1.type AS doctype").arg(dt);
    sql += QStringLiteral(
               " FROM %1 LEFT JOIN %2 ON %1.invno = %2.invno LEFT JOIN terms ON "
               "%2.terms = terms.uid WHERE %1.transnum = ?")
               .arg(lt, dt);
    QVariantList params{number};
    if (m_texts.linesOfTypeOnly) {
        sql += QStringLiteral(" AND %1.type = ?").arg(lt);
        params << m_texts.lineType;
    }
    sql += QStringLiteral(" ORDER BY %1.transnumseq").arg(lt);
    const Recordset r = desk::gServer->Get_sqlResult(sql, params);
    if (!r.hasField(u"invno"))
        throw std::runtime_error("the payment's lines could not be read");
    if (r.eof())
        return false;
    using StoredOpen = PaymentGridTexts::StoredOpen;
    LoadScope loading(*this);
    for (Recordset l = r; !l.eof(); l.moveNext()) {
        const int row = rows() + 1;
        m_grid->setMaxRows(row);
        const Money amount = l.money(u"amount");
        const Money dc = l.money(u"dc");
        const Money balance = l.money(u"balance");
        // What was open before the line took its amount and discount.
        Money open = balance + amount + dc - l.money(u"cm");
        if (m_texts.storedOpen == StoredOpen::LessAmount)
            open = balance - amount;
        else if (m_texts.storedOpen == StoredOpen::PlusAmountPlusDc)
            open = balance + amount + dc;
        if (m_texts.vendorColumns) {
            m_grid->setText(kVendorKey, row, l.text(u"invno"));
            const bool invoice = l.textView(u"doctype") == QLatin1String("INV");
            m_grid->setText(
                Invoice, row,
                m_texts.referenceOfInvoicesOnly && !invoice ? l.text(u"invno") : l.text(u"custpo"));
        } else {
            m_grid->setText(Invoice, row, l.text(u"invno"));
        }
        m_grid->setText(
            Total, row,
            l.isNull(u"total") ? QStringLiteral("N/A") : payamounts::text(l.money(u"total")));
        m_grid->setText(Open, row, l.isNull(u"balance") ? QString() : payamounts::text(open));
        m_grid->setText(Applied, row, amount.isZero() ? QString() : payamounts::text(amount));
        setTicked(row, !amount.isZero());
        m_grid->setText(Discount, row, dc.isZero() ? QString() : payamounts::text(dc));
        offer(row, dc);
        m_grid->setText(Due, row, dateText(l, u"duedate", QStringLiteral("N/A")));
        m_grid->setText(InvDate, row, dateText(l, u"invdate", QStringLiteral("N/A")));
        m_grid->setText(DcDate, row, dateText(l, u"dcdate", QStringLiteral("N/A")));
        m_grid->setText(Terms, row, l.isNull(u"terms") ? QStringLiteral("N/A") : l.text(u"terms"));
        m_grid->setText(Percent, row,
                        l.isNull(u"dcpercent") ? QStringLiteral("0") : l.text(u"dcpercent"));
        m_grid->setText(OrgPay, row, payamounts::text(amount));
        m_grid->setText(OrgDc, row, payamounts::text(dc));
        m_grid->setText(EditFlag, row, QStringLiteral("Y"));
        m_grid->setText(OrgSeq, row, l.text(u"transnumseq"));
    }
    return true;
}

// --- applying --------------------------------------------------------------------------------

void PaymentGrid::ApplyGridTick(int col, int row) {
    if (m_loading > 0 || col != Paid || row < 1 || row > rows())
        return;
    if (ticked(row)) {
        if (!cell(Applied, row).trimmed().isEmpty()) {
            // A typed amount stays what the tick applies.
            fitDiscount(row);
            return;
        }
        if (m_texts.amountFromApplied) {
            m_grid->setText(Applied, row, cell(Open, row));
            if (const auto open = payamounts::parse(cell(Open, row)))
                moveAmountBox(*open);
            fitDiscount(row);
            return;
        }
        const Money open = payamounts::valueOf(cell(Open, row));
        const Money discount = m_texts.dateAppliedColumn ? Money()
                               : m_texts.limitToOpen     ? offeredDiscount(row)
                                                         : payamounts::valueOf(cell(Discount, row));
        const Money amount =
            payamounts::tickAmount(m_texts.negatedTick ? -open : open, m_unappliedTotal, discount);
        m_grid->setText(Applied, row, payamounts::text(amount));
        moveToApplied(amount);
        fitDiscount(row);
    } else {
        if (row == m_tickedOnPress) {
            // The click that left the typed amount turns the tick that its leaving set: the
            // row keeps the amount, ticked.
            m_tickedOnPress = 0;
            setTicked(row, true);
            return;
        }
        if (const auto amount = payamounts::parse(cell(Applied, row))) {
            if (m_texts.amountFromApplied)
                moveAmountBox(-*amount);
            else
                moveToApplied(-*amount);
        }
        m_grid->setText(Applied, row, QString());
        fitDiscount(row);
    }
}

Money PaymentGrid::offeredDiscount(int row) const {
    if (row >= 1 && row <= int(m_offered.size()))
        return m_offered[row - 1];
    return payamounts::valueOf(cell(Discount, row));
}

void PaymentGrid::offer(int row, Money discount) {
    if (row < 1)
        return;
    if (int(m_offered.size()) < row)
        m_offered.resize(row);
    m_offered[row - 1] = discount;
}

void PaymentGrid::fitDiscount(int row) {
    if (!m_texts.limitToOpen || m_texts.dateAppliedColumn || row < 1 || row > rows())
        return;
    const Money discount =
        payamounts::allowedDiscount(payamounts::valueOf(cell(Open, row)),
                                    payamounts::valueOf(cell(Applied, row)), offeredDiscount(row));
    m_grid->setText(Discount, row, discount.isZero() ? QString() : payamounts::text(discount));
}

int PaymentGrid::rowTakingTooMuch() const {
    if (!m_texts.limitToOpen || m_texts.dateAppliedColumn)
        return 0;
    const bool editing = m_mode() == 2;
    for (int r = 1; r <= rows(); ++r) {
        const Money amount = payamounts::valueOf(cell(Applied, r));
        if (!editing && (!ticked(r) || amount.isZero()))
            continue;
        const Money before =
            payamounts::valueOf(cell(OrgPay, r)) + payamounts::valueOf(cell(OrgDc, r));
        if (payamounts::takesTooMuch(payamounts::valueOf(cell(Open, r)), amount,
                                     payamounts::valueOf(cell(Discount, r)), before))
            return r;
    }
    return 0;
}

bool PaymentGrid::checkOpenAmounts() {
    const int row = rowTakingTooMuch();
    if (row == 0)
        return true;
    info(QStringLiteral("Invoice No : ") + cell(keyColumn(), row) + QStringLiteral(" : ") +
         cell(Applied, 0) + QStringLiteral(" and ") + cell(Discount, 0) +
         QStringLiteral(" are more than its ") + cell(Open, 0) + QStringLiteral(" of ") +
         cell(Open, row) + QStringLiteral("! Line # : ") + QString::number(row));
    m_grid->setActiveCell(Applied, row);
    m_grid->setFocus();
    return false;
}

// The amount box follows what is applied; a text typed in it that is no number stays as typed,
// for the save to refuse, rather than count as 0.
void PaymentGrid::moveAmountBox(Money change) {
    const QString typed = m_amount->text();
    if (typed.trimmed().isEmpty())
        setAmountBox(change);
    else if (const auto amount = payamounts::parse(typed))
        setAmountBox(*amount + change);
}

void PaymentGrid::setAmountBox(Money amount) {
    m_amount->setText(payamounts::text(amount));
    emit amountBuilt();
}

void PaymentGrid::TrackAppliedEdit(int col, int row, int mode, bool changeMade) {
    if (row < 1 || row > rows())
        return;
    if (col == Discount && mode == 0 && changeMade && m_texts.limitToOpen &&
        !m_texts.dateAppliedColumn) {
        // A typed discount is the one the row offers from now on, as far as there is room.
        offer(row, payamounts::valueOf(cell(Discount, row)));
        fitDiscount(row);
        return;
    }
    if (col != Applied)
        return;
    if (mode == 1) {
        m_editOldAmount = payamounts::valueOf(cell(Applied, row));
        return;
    }
    if (!changeMade)
        return;
    std::optional<Money> typed = payamounts::parse(cell(Applied, row));
    if (typed && m_texts.limitToOpen) {
        // No more than the document has open.
        const Money allowed =
            payamounts::allowedAmount(payamounts::valueOf(cell(Open, row)), *typed);
        if (allowed != *typed) {
            typed = allowed;
            m_grid->setText(Applied, row, payamounts::text(allowed));
            // Said once the grid has finished the edit: a box inside it would interrupt it.
            const QString said = cutText(allowed);
            QTimer::singleShot(0, m_grid, [this, said] { info(said); });
        }
    }
    if (m_texts.amountFromApplied)
        moveAmountBox(typed.value_or(Money()) - m_editOldAmount);
    else
        moveToApplied(typed.value_or(Money()) - m_editOldAmount);
    fitDiscount(row);
}

void PaymentGrid::NormalizeAppliedCell(int col, int row, int newCol, int newRow) {
    if ((col != Applied && col != Discount) || row < 1 || row > rows())
        return;
    if (col == Discount && m_texts.dateAppliedColumn) {
        const std::optional<QString> date = Module1::formatDateText(cell(col, row));
        m_grid->setText(col, row, date ? *date : Module1::formatDateText(Clock::today()));
        return;
    }
    const Money amount = payamounts::valueOf(cell(Applied, row));
    if (!amount.isZero()) {
        // Leaving a typed amount for the row's own tick by a click: the click turns the tick
        // this sets, and must not take the amount away again.
        if (!ticked(row) && newCol == Paid && newRow == row && m_pressCol == Paid &&
            m_pressRow == row)
            m_tickedOnPress = row;
        setTicked(row, true);
        m_grid->setText(Applied, row, payamounts::text(amount));
    } else {
        m_grid->setText(Applied, row, QString());
        setTicked(row, false);
    }
    fitDiscount(row);
}

void PaymentGrid::btnAutoApply_Click() {
    try {
        if (!payamounts::parse(m_amount->text())) {
            info(m_texts.autoApplyNoAmount);
            if (m_amount->isEnabled())
                m_amount->setFocus();
            return;
        }
        if (!m_appliedTotal.isZero()) {
            info(m_texts.unmarkApplied);
            return;
        }
        for (int r = 1; r <= rows(); ++r) {
            setTicked(r, true);
            if (m_unappliedTotal <= Money())
                break;
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void PaymentGrid::addInvoice(const QString& partyNo) {
    if (partyNo.trimmed().isEmpty()) {
        info(m_texts.selectPartyFirst);
        return;
    }
    const std::optional<QString> typed =
        Dialogs::input(QStringLiteral("Type in the Invoice No. to add to the list then click OK.."),
                       m_texts.addInvoiceTitle, QString(), 0, false, m_window);
    const QString number = typed.value_or(QString()).toUpper();
    if (number.isEmpty())
        return;
    int added = 0;
    try {
        const QString& dt = m_texts.documentTable;
        const Recordset r = desk::gServer->Get_sqlResult(
            openItemsHead(dt, {QStringLiteral("custno")},
                          m_texts.vendorColumns
                              ? QStringList{QStringLiteral("custpo"), QStringLiteral("type")}
                              : QStringList{}) +
                QStringLiteral(" WHERE %1.invno = ?").arg(dt),
            {number});
        if (!r.hasField(u"invno"))
            throw std::runtime_error("the invoice could not be read");
        if (r.eof()) {
            info(QStringLiteral("Invoice No. : ") + number + QStringLiteral(" not found !"));
            return;
        }
        if (r.textView(u"custno").compare(partyNo, Qt::CaseInsensitive) != 0) {
            info(QStringLiteral("Invoice No. : ") + number + m_texts.notPartysInvoice);
            return;
        }
        if (const int line = rowOf(r.text(u"invno"))) {
            info(QStringLiteral("Invoice No : ") + number +
                 QStringLiteral(" is already in the list! Line # : ") + QString::number(line));
            return;
        }
        added = rows() + 1;
        m_grid->setMaxRows(added);
        fillRow(added, r, true);
    } catch (const std::exception& e) {
        if (added > 0 && rows() >= added)
            m_grid->setMaxRows(added - 1);
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// --- the payment's lines ---------------------------------------------------------------------

void PaymentGrid::fillLines(Recordset& lines, const QString& payType, const QString& subType,
                            const QString& cardNo, const QString& partyNo) const {
    const bool editing = m_mode() == 2;
    int counter = 1;
    for (int r = 1; r <= rows(); ++r) {
        const Money amount = payamounts::valueOf(cell(Applied, r));
        if (!editing && (!ticked(r) || amount.isZero()))
            continue;
        lines.addNew();
        lines.setValue(u"transnumseq", QString::number(counter++));
        lines.setValue(u"PayType", payType);
        lines.setValue(u"paysubtype", subType);
        lines.setValue(u"cardno", cardNo);
        lines.setValue(u"invno", cell(keyColumn(), r));
        lines.setValue(u"balance", moneyValue(cell(Open, r)));
        lines.setValue(u"amount", QVariant::fromValue(amount));
        lines.setValue(u"dc", moneyValue(cell(Discount, r)));
        lines.setValue(u"DcPercent", Module1::toNumber(cell(Percent, r)));
        lines.setValue(u"custno", partyNo);
        lines.setValue(u"invdate", dateValue(cell(InvDate, r)));
        lines.setValue(u"duedate", dateValue(cell(Due, r)));
        lines.setValue(u"dcdate", dateValue(cell(DcDate, r)));
        lines.setValue(u"Terms", cell(Terms, r));
        lines.setValue(u"Type", m_texts.lineType);
        lines.setValue(u"orgamount", moneyValue(cell(OrgPay, r)));
        lines.setValue(u"orgDC", moneyValue(cell(OrgDc, r)));
        lines.setValue(u"editflag", cell(EditFlag, r));
        lines.setValue(u"orgtransnumseq", cell(OrgSeq, r));
        lines.update();
    }
}

bool PaymentGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QModelIndex at =
            m_grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        m_pressCol = at.isValid() ? at.column() + 1 : 0;
        m_pressRow = at.isValid() ? at.row() + 1 : 0;
        m_tickedOnPress = 0;
    }
    if (watched == m_grid && event->type() == QEvent::FocusIn) {
        const int mode = m_mode();
        if ((mode == 1 || mode == 2) && !m_texts.enterAmount.isEmpty() &&
            m_amount->text().trimmed().isEmpty()) {
            QTimer::singleShot(0, this, [this] {
                info(m_texts.enterAmount);
                if (m_amount->isEnabled())
                    m_amount->setFocus();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}
