/*
 * Shows a credit memo, debit memo or deposit with the invoices it is applied to, and adds, edits
 * or voids those applications. One class serves receivables and payables: descriptorFor() gives
 * the DocumentForm base the tables, captions and lookups, and later branches ask m_receivables and
 * deposits(). findRecord() and fillFields() bring the record in, MemoApplyGrid holds the lines,
 * and writeDetail() and postDocument() send them to the server. A pick from a lookup goes through
 * memoPicked() and a call from another window through startForCaller(); both choose between
 * working on stored lines and listing the party's open invoices.
 */
#include "desktop/ar/MemoApplyForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

#include "base/Clock.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/DocumentLookups.h"
#include "desktop/LookupDispatch.h"
#include "desktop/LookupPick.h"
#include "desktop/PaymentAmounts.h"
#include "desktop/PaymentGrid.h"
#include "desktop/ar/CustomerFields.h"
#include "desktop/ar/MemoApplyGrid.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

using WindowPlacement::twips;

// Twips. The grid starts at 1740 and is 5400 - 1860 = 3540 high, so it ends at 5280, 120 above the
// bottom of the page.
constexpr int kPageHeight = 5400;

// The memo pick: every memo of the ledger, open or used up, newest first.
lookup::LookupDefinition memoPick(bool receivables) {
    lookup::LookupDefinition d =
        receivables ? doclookups::memoHistory(QStringLiteral("Select a Credit Memo"),
                                              QStringLiteral("soinv"), QStringLiteral("C/M"),
                                              QStringLiteral("Customer No."))
                    : doclookups::memoHistory(QStringLiteral("Select a Debit Memo"),
                                              QStringLiteral("poinv"), QStringLiteral("D/M"),
                                              QStringLiteral("Vendor No."));
    // This assignment replaces the whole extra condition, so the type is the one restriction set
    // here and used-up memos stay in the list.
    d.argExtendedWhere =
        receivables ? QStringLiteral("and type='C/M' ") : QStringLiteral("and type='D/M' ");
    return d;
}

// The applied lines, newest applied date first; a pick gives the memo's number.
lookup::LookupDefinition appliedHistory(bool receivables) {
    const QString apps = receivables ? QStringLiteral("arpay") : QStringLiteral("appay");
    const QString docs = receivables ? QStringLiteral("soinv") : QStringLiteral("poinv");
    // The applied lines carry no party name, so the invoice each was applied to is joined for it.
    // The left join keeps a line in the list even when its invoice is not found.
    lookup::LookupDefinition d = doclookups::appliedLines(
        receivables ? QStringLiteral("Select Applied Credit")
                    : QStringLiteral("Select Applied Debit"),
        apps, QStringLiteral("%1 left join %2 on %1.invno=%2.invno ").arg(apps, docs),
        QStringLiteral(" and %1.type='%2'")
            .arg(apps, receivables ? QStringLiteral("C/A") : QStringLiteral("D/A")));
    // The invoice's badressname is given the name custname here, because the displayed fields
    // below ask for it under that name. Renaming one means renaming the other.
    d.argSelectedField = QStringLiteral(
                             "%1.transnumseq,%1.transnum,%1.paydate,%1.custno,%2.badressname as "
                             "[custname],%1.invno,%1.amount")
                             .arg(apps, docs);
    d.argDisplayingField =
        QStringLiteral("transnumseq,transnum,paydate,custno,custname,invno,amount");
    d.argSearchableCol = QStringLiteral("|2|4|5|8|");
    d.argFieldTitle =
        receivables
            ? QStringLiteral(
                  "Reg. Seq #|C/M #|Applied Date|Cust. No.|Customer Name|Applied To|$ Applied")
            : QStringLiteral(
                  "Reg. Seq #|D/M #|Applied Date|Vend. No.|Vendor Name|Applied To|$ Applied");
    // The lists of titles, widths, alignments, colours and types are matched to the fields by
    // position. The first width is 0, so transnumseq is selected but takes no room in the list.
    d.argFieldWidth = QStringLiteral("0,8,10,10,15,8,8");
    d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,0,");
    d.argFieldColor = QStringLiteral(",,,2,,1,3,");
    d.argColDataType = QStringLiteral(",,d,,,,c,");
    return d;
}

// The deposit pick: every deposit of the ledger, fully applied ones too, newest first.
lookup::LookupDefinition depositPick(bool receivables) {
    // The fields are selected and displayed in one order, and the position lists below count along
    // it: transnum is 1 and sono is 8. A field added in the middle shifts the titles, widths,
    // types and searchable numbers after it, as the nearList of depositDescriptor() shows.
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select Registered Deposit/Prepayment");
    d.argSelectStr = QStringLiteral("select top 15");
    d.argTableName = receivables ? QStringLiteral("arpayheader") : QStringLiteral("apcheck");
    d.argExtendedWhere = QStringLiteral(" and type='PRE' ");
    d.argOrderBy = QStringLiteral("order by transnum");
    d.argAscDes = QStringLiteral("DESC");
    d.argUniqueField = QStringLiteral("transnum");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = d.argDisplayingField =
        QStringLiteral("transnum,paymentdate,custno,custname,paytype,cardno,amount,sono");
    d.argSearchableCol = QStringLiteral("|1|3|4|5|6|8|");
    d.argFieldTitle =
        receivables
            ? QStringLiteral(
                  "Reg. #|Pay. Date|Cust. No.|Customer Name|Pay Type|Ref. No.|Amount|S/O No.")
            : QStringLiteral(
                  "Reg. #|Pay. Date|Vend. No.|Vendor Name|Pay Type|Ref. No.|Amount|P/O No.");
    d.argFieldWidth = QStringLiteral("8,8,10,15,8,8,7,9");
    d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,1,0");
    d.argFieldColor = QStringLiteral(",,,2,,1,3,");
    d.argColDataType = QStringLiteral(",d,,,,,c,");
    return d;
}

DocumentFormDescriptor depositDescriptor(bool ar) {
    DocumentFormDescriptor d;
    d.formName = ar ? QStringLiteral("ar_frmprepayapply") : QStringLiteral("ap_frmprepayapply");
    d.caption = ar ? QStringLiteral(" Apply Deposit/Prepayment to Open Invoices")
                   : QStringLiteral(" Apply Deposit/Prepayment to Open Invoices (Account Payable)");
    d.table = ar ? QStringLiteral("arpayheader") : QStringLiteral("apcheck");
    // The deposit is read from d.table but locked under the table of the applied lines. The
    // destructor gives the lock back through lockTableName(), so taking and releasing have to
    // agree on this name.
    d.lockTable = ar ? QStringLiteral("arpay") : QStringLiteral("appay");
    d.keyField = QStringLiteral("transnum");
    d.keyBox = QStringLiteral("txtTransnum");
    d.keyLabel = QStringLiteral("Register No. :");
    d.keyLabelWidth = 1380;
    d.rightId = ar ? 17 : 39;
    d.numberSource = ar ? QStringLiteral("no_prepayment") : QStringLiteral("no_apprepayment");
    d.keyCheckedBeforeSave = false;
    d.lockKeyCaption = d.voidLockKeyCaption = QStringLiteral("Register No.");
    d.lockFormCaption = QStringLiteral("Apply Deposit/Prepayment Entry");
    d.voidLockFormCaption = QStringLiteral("Deposit/Prepayment Apply Entry");
    d.notFoundText = QStringLiteral("Payment Register # : ");
    d.numberEntryLabel = QStringLiteral("Deposit/Prepay Register No. : ");
    d.numberOffersAdd = false;
    d.kindCondition = QStringLiteral("type = ?");
    // findRecord() binds the first of these values as the type, so the deposit kind must stay at
    // the front.
    d.kindValues = {QStringLiteral("PRE")};
    d.browseTable = d.table;
    d.browseKeyField = QStringLiteral("transnum");
    d.browseCondition = QStringLiteral(" and type='PRE'");
    d.browseKeys = ar ? QStringList{QStringLiteral("Reg. No [Payment Register No.]"),
                                    QStringLiteral("Cust. No [Customer No]"),
                                    QStringLiteral("Cust. Name [Customer Name]")}
                      : QStringList{QStringLiteral("Reg. No [Payment Register No.]"),
                                    QStringLiteral("Vend. No [Vendor No]"),
                                    QStringLiteral("Vend. Name [Vendor Name]")};
    d.nameField = QStringLiteral("custno");
    d.nameBox = ar ? QStringLiteral("txtCustNo") : QStringLiteral("txtVendNo");
    d.menuKey = ar ? QStringLiteral("ArPayApplyMenu") : QStringLiteral("ApPrePayApplyMenu");
    // Built from menuKey, so it has to come after the line that sets it.
    d.menuInKey = d.menuKey + QStringLiteral("In");
    d.singlePage = true;
    d.customerPanel = false;
    // callerAnswer() answers this context with the unapplied amount; other contexts go to the base
    // class.
    d.callerContexts = {QString::fromLatin1(docform::kPrepay)};
    d.voidQuestion = QStringLiteral("Void applied records ?");
    d.voidMemoAsked = false;
    // Starts from the pick list and adds unappliedamount as the eighth field. sono thereby moves
    // from 8 to 9, which is why the searchable columns, titles, widths, alignments and types are
    // set again with nine fields in mind. The colours stay those of the pick list.
    d.nearList = depositPick(ar);
    d.nearList.argHeaderPanelText = QStringLiteral("Select a Deposit/Prepayment");
    d.nearList.argSelectStr = QStringLiteral("select");
    d.nearList.argSelectedField = d.nearList.argDisplayingField = QStringLiteral(
        "transnum,paymentdate,custno,custname,paytype,cardno,amount,unappliedamount,sono");
    d.nearList.argSearchableCol = QStringLiteral("|1|3|4|5|9|");
    d.nearList.argFieldTitle = ar ? QStringLiteral(
                                        "Reg. #|Pay. Date|Cust. No.|Cust. Name|Pay Type|Ref. "
                                        "No.|Total $|Unapplied|S/O No.")
                                  : QStringLiteral(
                                        "Reg. #|Pay. Date|Vend. No.|Vend. Name|Pay Type|Ref. "
                                        "No.|Total $|Unapplied|P/O No.");
    d.nearList.argFieldWidth = QStringLiteral("8,8,8,10,8,8,7,7,9");
    d.nearList.argFieldAlign = QStringLiteral("0,0,0,0,0,0,1,1,0");
    d.nearList.argColDataType = QStringLiteral(",d,,,,,c,c,");
    d.listDefinition =
        doclookups::depositApplications(QStringLiteral("Select Applied Deposit/Prepayment"), ar);
    d.listWidthTwips = 2400;
    return d;
}

}  // namespace

// Called in the constructor's initializer list before the base exists, so it has to work from its
// two arguments and touch no member of the form.
DocumentFormDescriptor MemoApplyForm::descriptorFor(bool ar, Source source) {
    if (source == Source::Deposit)
        return depositDescriptor(ar);
    DocumentFormDescriptor d;
    d.formName = ar ? QStringLiteral("ar_frmCreditapply") : QStringLiteral("ap_frmDebitapply");
    d.caption = ar ? QStringLiteral(" Apply Open Credits") : QStringLiteral(" Apply Open Debits ");
    d.table = ar ? QStringLiteral("soinv") : QStringLiteral("poinv");
    d.keyField = QStringLiteral("invno");
    d.keyLabel = ar ? QStringLiteral("Credit Memo No. :") : QStringLiteral("Debit Memo No. :");
    d.keyLabelWidth = 1680;
    d.rightId = ar ? 7 : 30;
    d.numberSource = ar ? QStringLiteral("no_salescm") : QStringLiteral("no_purchasedm");
    d.keyCheckedBeforeSave = false;
    d.lockKeyCaption = d.voidLockKeyCaption =
        ar ? QStringLiteral("Credit Memo No.") : QStringLiteral("Debit Memo No.");
    d.lockFormCaption = d.voidLockFormCaption =
        ar ? QStringLiteral("Apply Credit Entry") : QStringLiteral("Apply Debit Entry");
    d.notFoundText = ar ? QStringLiteral("Credit Memo # : ") : QStringLiteral("Debit Memo # : ");
    d.numberEntryLabel =
        ar ? QStringLiteral("Credit Memo No. : ") : QStringLiteral("Debit Memo No. : ");
    d.numberOffersAdd = false;
    d.kindCondition = QStringLiteral("type = ?");
    d.kindValues = {ar ? QStringLiteral("C/M") : QStringLiteral("D/M")};
    // The arrows step through the memos that have applied lines.
    d.browseTable = ar ? QStringLiteral("arpay") : QStringLiteral("appay");
    // In the applications table transnum holds the number of the memo that was applied, not that
    // of the invoice, so a step with the arrows lands on a memo number.
    d.browseKeyField = QStringLiteral("transnum");
    d.browseCondition = ar ? QStringLiteral(" and type='C/A'") : QStringLiteral(" and type='D/A'");
    d.browseKeys = ar ? QStringList{QStringLiteral("C/M No [Credit Memo No.]"),
                                    QStringLiteral("Cust. No [Customer No]")}
                      : QStringList{QStringLiteral("D/M No [Debit Memo No.]"),
                                    QStringLiteral("Vend. No [Vendor No]")};
    d.nameField = QStringLiteral("custno");
    d.nameBox = ar ? QStringLiteral("txtCustNo") : QStringLiteral("txtVendNo");
    d.singlePage = true;
    d.customerPanel = false;
    // startForCaller() treats these two differently: the lookup context just opens an entry for
    // the party, while the memo context may bring a memo number, an invoice number or both.
    d.callerContexts = {QString::fromLatin1(docform::kLookup),
                        QString::fromLatin1(ar ? docform::kCreditMemo : docform::kDebitMemo)};
    d.voidQuestion = QStringLiteral("Void applied records ?");
    d.voidMemoAsked = false;
    d.nearList = memoPick(ar);
    // Replaces the pick list's own select clause, so this list is asked for without a row limit in
    // that clause.
    d.nearList.argSelectStr = QStringLiteral("select");
    d.listDefinition = appliedHistory(ar);
    d.listWidthTwips = 2400;
    return d;
}

// The order of the steps matters. The boxes are built before MemoApplyGrid, which is handed
// txtAmount. finishDocument() runs once the controls and menu commands exist, and the deposit
// button is moved last, when its place on the finished page can be measured.
MemoApplyForm::MemoApplyForm(bool receivables, Source source, QWidget* parent)
    : DocumentForm(descriptorFor(receivables, source), parent),
      m_receivables(receivables),
      m_source(source) {
    const bool dep = deposits();
    setObjectName(descriptor().formName);
    btnList->setText(QStringLiteral(" &List Applied History .."));
    btnDelete->setText(QStringLiteral("&Void"));
    removeCommand(btnPrint);
    // A deposit's application starts from the deposit: no Add of its own.
    if (source == Source::Deposit)
        removeCommand(btnAdd);

    QWidget* p = bkFrame1;
    auto label = [p](const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, p);
        l->setGeometry(twips(left, top, width, 285));
        return l;
    };
    auto box = [p](const QString& name, int left, int top, int width, int maxLength) {
        auto* b = new QLineEdit(p);
        b->setObjectName(name);
        b->setGeometry(twips(left, top, width, 315));
        b->setMaxLength(maxLength);
        return b;
    };
    btnSelectDeposit = new QPushButton(dep           ? QStringLiteral("Select Deposit ..")
                                       : receivables ? QStringLiteral("Select Credit Memo ..")
                                                     : QStringLiteral("Select Debit Memo .."),
                                       p);
    btnSelectDeposit->setObjectName(QStringLiteral("btnSelectDeposit"));
    btnSelectDeposit->setGeometry(twips(120, 60, 2100, 375));
    btnSelectDeposit->setAutoDefault(false);
    connect(btnSelectDeposit, &QPushButton::clicked, this, &MemoApplyForm::btnSelectDeposit_Click);

    label(receivables ? QStringLiteral("Customer No. :") : QStringLiteral("Vendor No. :"), 120, 540,
          1350);
    // The object name must equal the descriptor's nameBox, txtCustNo or txtVendNo, although the
    // member is called txtCustNo on both sides.
    txtCustNo = box(receivables ? QStringLiteral("txtCustNo") : QStringLiteral("txtVendNo"), 1500,
                    510, 1905, 10);
    label(QStringLiteral("Name :"), 3525, 540, 700);
    txtCustName = box(receivables ? QStringLiteral("txtCustName") : QStringLiteral("txtVendName"),
                      4225, 510, 3400, 35);
    if (dep) {
        label(QStringLiteral("Deposit/Prepayment Date :"), 120, 930, 2500);
        txtPayDate = box(QStringLiteral("txtPayDate"), 2650, 900, 1275, 10);
        label(QStringLiteral("Amount :"), 4050, 930, 900);
        txtAmount = box(QStringLiteral("txtAmount"), 4950, 900, 1400, 14);
        lblCkNo = label(QStringLiteral("Check No. :"), 6500, 930, 1150);
        lblCkNo->setObjectName(QStringLiteral("lblCkNo"));
        // Built for deposits alone, together with lblCkNo. That is why clearFields() tests its
        // pointers before it uses them.
        txtCardNo = box(QStringLiteral("txtCardNo"), 7650, 900, 1600, 30);
        // The deposit's own boxes only show it: the deposit window changes them.
        for (QLineEdit* b : {txtPayDate, txtCardNo})
            b->setReadOnly(true);
    } else {
        label(receivables ? QStringLiteral("Credit Memo Date :")
                          : QStringLiteral("Debit Memo Date :"),
              120, 930, 1800);
        txtPayDate = box(QStringLiteral("txtPayDate"), 1950, 900, 1275, 10);
        label(receivables ? QStringLiteral("Credit Amount :") : QStringLiteral("Debit Amount :"),
              3400, 930, 1500);
        txtAmount = box(QStringLiteral("txtAmount"), 4950, 900, 1400, 14);
    }
    // The amount belongs to the memo or deposit itself. This form distributes it over invoices and
    // does not change it, so it stays read-only in every mode.
    txtAmount->setReadOnly(true);
    txtAmount->setAlignment(Qt::AlignRight);

    // The mode is passed as a function and not as a value, because it changes while the form lives
    // and the grid has to ask for the current one.
    m_grid = new MemoApplyGrid(
        this, p, dep ? depositApplySide(receivables) : memoApplySide(receivables),
        [this] { return mode(); }, txtAmount);
    PaymentGrid* core = m_grid->core();
    core->grid()->setGeometry(twips(120, 1740, kFormWidth - 480, kPageHeight - 1860));
    auto* appliedCaption = label(QStringLiteral("Applied Amount :"), 120, 1350, 1700);
    appliedCaption->setObjectName(QStringLiteral("lblAppliedCaption"));
    // The two total labels and the buttons placed below belong to the PaymentGrid; the form keeps
    // pointers to the labels and gives them their places on the page.
    lblApplied = core->appliedLabel();
    lblApplied->setGeometry(twips(1830, 1350, 1100, 285));
    auto* unappliedCaption = label(QStringLiteral("Unapplied Amount :"), 3050, 1350, 1900);
    unappliedCaption->setObjectName(QStringLiteral("lblUnappliedCaption"));
    lblUnapplied = core->unappliedLabel();
    lblUnapplied->setGeometry(twips(4950, 1350, 1000, 285));
    core->autoApplyButton()->setGeometry(twips(6150, 1290, 1400, 375));
    core->addInvoiceButton()->setGeometry(twips(7650, 1290, 1400, 375));
    // The party is read at the moment of the click, so the grid gets the number then in the box
    // and not the one present at construction.
    connect(core, &PaymentGrid::addInvoiceClicked, this,
            [this] { m_grid->addInvoice(txtCustNo->text()); });

    // These three boxes are not shown and act as storage. txtLastAutoNo keeps the last line number
    // found by prepareEdit(), txtSoNo the order number passed on when posting, and txtInvNo an
    // invoice that startForCaller() reads.
    txtLastAutoNo = new QLineEdit(this);
    txtLastAutoNo->setObjectName(QStringLiteral("txtLastAutoNo"));
    txtSoNo = new QLineEdit(this);
    txtSoNo->setObjectName(QStringLiteral("txtSoNo"));
    txtInvNo = new QLineEdit(this);
    txtInvNo->setObjectName(QStringLiteral("txtInvNo"));
    for (QLineEdit* hidden : {txtLastAutoNo, txtSoNo, txtInvNo})
        hidden->hide();

    auto* history =
        addMenuCommand(QStringLiteral("btnMuPaymentHistory"), QStringLiteral("  Payment History"));
    connect(history, &QPushButton::clicked, this, &MemoApplyForm::btnMuPaymentHistory_Click);
    for (const char* none : {"  Credit Card Info.", "  Invoice History", "  Order History"})
        addMenuCommand(QString(), QString::fromLatin1(none));

    finishDocument(kPageHeight);
    if (dep) {
        // A deposit is picked in view, while the entry panel is shut: the button sits beside it.
        const QPoint at = btnSelectDeposit->mapTo(bkFrame1->parentWidget(), QPoint());
        // The position is mapped into the outer frame before the move, since the old coordinates
        // mean nothing under the new parent. setParent() also hides a widget, hence the show()
        // below.
        btnSelectDeposit->setParent(bkFrame1->parentWidget());
        btnSelectDeposit->move(at);
        btnSelectDeposit->show();
    }
}

MemoApplyForm::~MemoApplyForm() {
    // A window deleted in an edit (its opener gave up on it, or the program ends under it)
    // gives the memo's lock back; a closed one was saved or cancelled first.
    if (mode() != Edit || !desk::gServer)
        return;
    try {
        // The table, caption, form caption and trimmed number identify the lock, so they must be
        // the same as when Edit took it.
        desk::gServer->Sets_Lock(descriptor().lockTableName(), descriptor().lockKeyCaption,
                                 descriptor().lockFormCaption, txtUid->text().trimmed(), 2,
                                 desk::gWorkstation, desk::gUserId);
    } catch (const std::exception&) {
        // Nothing to show from a window going away; the lock expires with its age.
    }
}

void MemoApplyForm::info(const QString& text) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, this);
}

// --- the record -------------------------------------------------------------------------------

FieldList MemoApplyForm::recordLayout() const {
    // Just the key: the memo or deposit itself is not rewritten from this form. What gets saved
    // are the lines described by detailLayout().
    return {{descriptor().keyField, FieldType::Text, 10}};
}

// The number is looked up together with the type, because invoices and memos share one table, as
// do deposits and other payments. A number that exists under another type therefore comes back as
// not found. Table names come from the descriptor, while the key and the type are bound.
Recordset MemoApplyForm::findRecord(const QString& key) {
    if (deposits())
        return desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT transnum, custno, custname, sono, paytype, cardno, amount, "
                           "paymentdate, unappliedamount FROM %1 WHERE transnum = ? AND type = ?")
                .arg(descriptor().table),
            {key, descriptor().kindValues.value(0)});
    return desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT invno, custno, badressname, invdate, total, balance FROM %1 WHERE "
                       "invno = ? AND type = ?")
            .arg(descriptor().table),
        {key, descriptor().kindValues.value(0)});
}

void MemoApplyForm::fillFields(const Recordset& row) {
    if (deposits()) {
        txtCustNo->setText(row.text(u"custno"));
        txtCustName->setText(row.text(u"custname"));
        txtSoNo->setText(row.text(u"sono"));
        txtCardNo->setText(row.text(u"cardno"));
        const QString payType = row.text(u"paytype").toUpper();
        // The same box shows a reference, a check number or a card number, so its label follows
        // the payment type. The comparison is in upper case, so the letter case of the stored type
        // does not matter.
        if (payType == u"CASH" || payType == u"OTHER")
            lblCkNo->setText(QStringLiteral("Reference :"));
        else if (payType == u"CHECK")
            lblCkNo->setText(QStringLiteral("Check No. :"));
        else if (payType == u"CREDIT CARD")
            lblCkNo->setText(QStringLiteral("Card No. :"));
        const Money amount = row.money(u"amount");
        txtAmount->setText(Module1::formatAmount(amount.toDouble()));
        const QDate date = row.date(u"paymentdate");
        txtPayDate->setText(date.isValid() ? Module1::formatDateText(date) : QString());
        // The lines must be in the grid before the loop below, which adds up the applied column
        // from the cells.
        m_grid->showLines(row.text(u"transnum"));
        // A payables deposit of 500.00 with lines of 120.00 and 80.00 gives 200.00 applied and
        // 500.00 - 200.00 = 300.00 unapplied. On the receivables side the unapplied figure is the
        // stored one, whatever the lines add up to.
        Money applied;
        for (int r = 1; r <= m_grid->rows(); ++r)
            applied += payamounts::valueOf(m_grid->cell(MemoApplyGrid::Applied, r));
        // The payables keep no unapplied figure of their own that could be trusted.
        m_grid->setTotals(applied,
                          m_receivables ? row.money(u"unappliedamount") : amount - applied);
        return;
    }
    txtCustNo->setText(row.text(u"custno"));
    txtCustName->setText(row.text(u"badressname"));
    // The sign is turned for display: a memo stored with a total of -250.00 shows 250.00.
    txtAmount->setText(Module1::formatAmount(-row.toDouble(u"total")));
    const QDate date = row.date(u"invdate");
    txtPayDate->setText(date.isValid() ? Module1::formatDateText(date) : QString());
    // The grid gets the total and the balance with their stored signs, unlike the amount box
    // above.
    m_grid->setMemo(row.money(u"total"), row.money(u"balance"));
    m_grid->showLines(row.text(u"invno"));
}

void MemoApplyForm::clearFields() {
    // Boxes that this kind of form did not build are null and are skipped.
    for (QLineEdit* b : {txtCustNo, txtCustName, txtAmount, txtPayDate, txtSoNo, txtCardNo})
        if (b)
            b->clear();
    m_grid->clear();
}

void MemoApplyForm::setDefaults() {
    // A new entry starts with today's date; once a memo or deposit is shown, fillFields() puts
    // that record's own date here.
    txtPayDate->setText(Module1::formatDateText(Clock::today()));
}

// Tells stored lines from open invoices that were merely listed: a stored line carries the number
// of its application in OrgTransNum. The first row stands for the whole grid. memoPicked() and
// startForCaller() rely on this to choose between editing and starting afresh.
bool MemoApplyForm::hasLines() const {
    return m_grid->rows() > 0 && !m_grid->cell(MemoApplyGrid::OrgTransNum, 1).isEmpty();
}

FieldList MemoApplyForm::detailLayout() const {
    return MemoApplyGrid::lineLayout();
}

void MemoApplyForm::writeDetail(Recordset& detail) {
    // The grid reports failure as false. Throwing turns that into an error the caller cannot
    // overlook, so an incomplete set of lines is not returned as if it were ready to post.
    if (!m_grid->fillApplyLines(detail, txtCustNo->text()))
        throw std::runtime_error("the applied lines could not be written");
}

// One server call for each combination of ledger and source. The record argument is unnamed
// because the calls work from the lines, the order number and the last line number. The server's
// text is handed back unchanged, and key is passed on as the caller's own variable.
QString MemoApplyForm::postDocument(QString& key, int mode, const Recordset&,
                                    const Recordset& detail, int lastLineNo) {
    if (deposits())
        return m_receivables ? desk::gServer->Update_PrepaymentApply(key, mode, detail,
                                                                     txtSoNo->text(), lastLineNo)
                             : desk::gServer->Update_apPrepaymentApply(key, mode, detail,
                                                                       txtSoNo->text(), lastLineNo);
    return m_receivables ? desk::gServer->Update_SalesCreditMemoApply(key, mode, detail,
                                                                      txtSoNo->text(), lastLineNo)
                         : desk::gServer->Update_PurchaseDebitMemoApply(
                               key, mode, detail, txtSoNo->text(), lastLineNo);
}

void MemoApplyForm::prepareEdit() {
    // Finds the highest line already stored for this document, so that added lines can be numbered
    // after it. With transnumseq ending in 00012 the box holds "00012" and lastLineNumber() gives
    // 12. Without stored lines it is "00000", hence 0. The descending order finds the highest
    // number as long as the endings have equal width.
    const Recordset r = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT transnumseq FROM %1 WHERE transnum = ? ORDER BY transnumseq DESC "
                       "LIMIT 1")
            .arg(m_grid->side().applications),
        {txtUid->text().trimmed()});
    txtLastAutoNo->setText(r.eof() ? QStringLiteral("00000") : r.text(u"transnumseq").right(5));
}

int MemoApplyForm::lastLineNumber() const {
    // toInt() gives 0 for an empty or non-numeric text, so without a stored number the count
    // starts from 0.
    return txtLastAutoNo->text().toInt();
}

// The second argument, a memo text, is left unnamed because both descriptors set voidMemoAsked to
// false.
QString MemoApplyForm::postVoid(const QString& key, const QString&) {
    if (deposits())
        return m_receivables ? desk::gServer->Update_PrepaymentApplyVoid(key, {}, desk::gUserId)
                             : desk::gServer->Update_apPrepaymentApplyVoid(key, {}, desk::gUserId);
    return m_receivables ? desk::gServer->Update_SalesCreditMemoApplyVoid(key, {}, desk::gUserId)
                         : desk::gServer->Update_PurchaseDebitMemoApplyVoid(key, {}, desk::gUserId);
}

// --- states -----------------------------------------------------------------------------------

void MemoApplyForm::enableControls() {
    const bool adding = mode() == Add;
    // The two captions were local to the constructor and are found again by object name. Renaming
    // them there without changing this list and the one in disableControls() would give a null
    // pointer here.
    for (QWidget* w : {static_cast<QWidget*>(lblApplied), static_cast<QWidget*>(lblUnapplied),
                       findChild<QWidget*>(QStringLiteral("lblAppliedCaption")),
                       findChild<QWidget*>(QStringLiteral("lblUnappliedCaption"))})
        w->show();
    // The party can be changed while adding. In an edit the lines already belong to invoices of
    // this party, so its boxes stay shut.
    txtCustNo->setEnabled(adding);
    txtCustName->setEnabled(adding);
    // A deposit is chosen only in view: an application in hand stays on its deposit.
    btnSelectDeposit->setEnabled(adding && !deposits());
    // In an edit this leaves the button off; startForCaller() turns it on again when the memo had
    // no stored lines.
    m_grid->core()->autoApplyButton()->setEnabled(adding);
    m_grid->core()->addInvoiceButton()->setEnabled(true);
    m_grid->grid()->setMode(grid::SpreadGrid::Mode::Normal);
    // The whole sheet is locked first and the columns from Apply to DateApplied are then opened.
    // In the reverse order the first call would undo the second and no cell would take an entry.
    m_grid->grid()->sheet().setLocked(grid::Block::columns(1, m_grid->grid()->maxCols()), true);
    m_grid->grid()->sheet().setLocked(
        grid::Block::columns(MemoApplyGrid::Apply, MemoApplyGrid::DateApplied), false);
}

void MemoApplyForm::disableControls() {
    for (QWidget* w : {static_cast<QWidget*>(lblApplied), static_cast<QWidget*>(lblUnapplied),
                       findChild<QWidget*>(QStringLiteral("lblAppliedCaption")),
                       findChild<QWidget*>(QStringLiteral("lblUnappliedCaption"))})
        w->hide();
    // The reverse of the entry state: a deposit is picked in view, a memo while adding.
    btnSelectDeposit->setEnabled(deposits());
    m_grid->core()->autoApplyButton()->setEnabled(false);
    m_grid->core()->addInvoiceButton()->setEnabled(false);
    m_grid->grid()->setMode(grid::SpreadGrid::Mode::ReadOnly);
}

// --- the memo ---------------------------------------------------------------------------------

void MemoApplyForm::btnSelectDeposit_Click() {
    try {
        // A lookup closed without a choice returns no value, and the form stays as it was.
        if (const auto pick = desk::pickFromLookup(
                this, deposits() ? depositPick(m_receivables) : memoPick(m_receivables),
                {.hideShowAll = true, .newestOnTop = true}))
            memoPicked(*pick);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// In view a pick is simply shown. While adding there are three outcomes: a memo with stored lines
// leaves the entry and goes to Edit, one without them gets the party's open invoices listed, and
// if there are none the form returns to an empty view. The mode is read before showscreen(), and
// the decision rests on that earlier reading.
void MemoApplyForm::memoPicked(const QString& number) {
    const bool adding = mode() == Add;
    showscreen(number);
    // A number that was not found leaves no record shown, and nothing is listed for it.
    if (!adding || !recordShown())
        return;
    if (hasLines()) {
        // Its stored lines are worked on, and only in an edit.
        leaveEntry();
        // Going through the Edit command brings its own checks and the lock with it, which setting
        // up the lines directly would skip.
        btnEdit_Click();
        return;
    }
    forgetShownRecord();
    if (!listOpenInvoices()) {
        // Nothing to apply to: back to an empty view, nothing left to save.
        clearscreen();
        leaveEntry();
        if (txtUid->isEnabled())
            txtUid->setFocus();
    }
}

// On failure the party boxes are emptied too, so a caller that wants to keep the memo in view has
// to show it again, as startForCaller() does. On success the grid holds the open invoices and the
// boxes are left alone.
bool MemoApplyForm::listOpenInvoices() {
    if (m_grid->listOpenInvoices(txtCustNo->text()))
        return true;
    txtCustNo->clear();
    txtCustName->clear();
    // A vendor's prepayment with nothing left to apply to is no longer shown.
    if (deposits() && !m_receivables) {
        clearscreen();
        if (txtUid->isEnabled())
            txtUid->setFocus();
    }
    return false;
}

void MemoApplyForm::startForCaller() {
    const QString context = linkTopic();
    if (context == QLatin1String(docform::kLookup)) {
        // Read before doadd() and put back afterwards, so that the party handed over survives the
        // start of a new entry.
        const QString party = txtCustNo->text();
        doadd();
        txtCustNo->setText(party);
        return;
    }
    BusyCursor busy;
    // Both numbers are taken before doadd() or showscreen() runs, since those calls work on the
    // same form and may change its boxes.
    const QString memo = txtUid->text().trimmed();
    const QString invoice = txtInvNo->text().trimmed();
    if (memo.isEmpty()) {
        // The party comes from the invoice handed over: it is the party's invoice.
        QString party;
        // The custno box is not consulted here; an invoice that is not found leaves the party
        // empty.
        if (!invoice.isEmpty()) {
            const Recordset r = desk::gServer->Get_sqlResult(
                QStringLiteral("SELECT custno FROM %1 WHERE invno = ?").arg(descriptor().table),
                {invoice});
            if (!r.eof())
                party = r.text(u"custno");
        }
        doadd();
        txtCustNo->setText(party);
        if (!invoice.isEmpty())
            m_grid->addInvoiceRow(invoice, party);
        else if (!party.isEmpty())
            listOpenInvoices();
        m_grid->grid()->setFocus();
        return;
    }
    showscreen(memo);
    if (!recordShown())
        return;
    // Remembered now because listing open invoices and entering Edit refill the grid. The
    // decisions further down need to know how the memo was stored, not what the grid holds by
    // then.
    const bool stored = hasLines();
    // The open invoices are listed here as a trial, before a lock is taken. The order of the
    // conditions matters: with stored lines or a given invoice, listOpenInvoices() is not called,
    // so it cannot replace the lines or clear the party.
    if (!stored && invoice.isEmpty() && !listOpenInvoices()) {
        // Nothing open to apply to: the memo stays in view (a vendor's prepayment does not).
        if (!deposits() || m_receivables)
            showscreen(memo);
        btnSelectDeposit->setEnabled(false);
        return;
    }
    // Edit takes the lock and the memo as stored; the rows asked for follow.
    btnEdit_Click();
    // Edit can be refused, for instance by postedRefuses(); the form then stays in view without
    // added rows.
    if (mode() != Edit)
        return;
    // A given invoice is added as one row, also beside stored lines. Without one, a memo that had
    // no lines gets the open invoices listed again, since Edit has reloaded it as stored. A memo
    // with lines and no given invoice keeps just those lines.
    if (!invoice.isEmpty())
        m_grid->addInvoiceRow(invoice, txtCustNo->text());
    else if (!stored)
        listOpenInvoices();
    // Has to follow btnEdit_Click(), because enableControls() switches this button off in an edit.
    // A memo without stored lines is treated like a new entry and may be applied automatically.
    m_grid->core()->autoApplyButton()->setEnabled(!stored);
    btnSelectDeposit->setEnabled(false);
    m_grid->grid()->setFocus();
}

void MemoApplyForm::btnMuPaymentHistory_Click() {
    const QString party = txtCustNo->text();
    if (party.isEmpty()) {
        info(m_receivables ? QStringLiteral("Select a Customer first!")
                           : QStringLiteral("Select a Vendor first!"));
        return;
    }
    try {
        lookup::LookupDefinition d;
        d.argHeaderPanelText = QStringLiteral("Payment History for") +
                               (m_receivables ? QStringLiteral(" Customer No. : ")
                                              : QStringLiteral(" Vendor No. : ")) +
                               party;
        d.argSelectStr = QStringLiteral("select top 15");
        d.argTableName = m_receivables ? QStringLiteral("arpayheader") : QStringLiteral("apcheck");
        // A vendor's own checks: the customers' refund checks share the table.
        d.argExtendedWhere = deposits() && !m_receivables
                                 ? QStringLiteral(" and custno = ? and type in ('PAY','PRE') ")
                                 : QStringLiteral(" and custno = ? ");
        // Fills the question mark in the condition above, so the party number travels as a bound
        // value and is not written into the statement.
        d.argExtendedParams = {party};
        d.argOrderBy = QStringLiteral("order by transnum");
        d.argAscDes = QStringLiteral("DESC");
        d.argUniqueField = QStringLiteral("transnum");
        d.argUniqueFieldOp = QStringLiteral(">=");
        d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
        d.argSelectedField = d.argDisplayingField =
            QStringLiteral("transnum,paymentdate,custno,custname,paytype,cardno,amount");
        d.argSearchableCol = QStringLiteral("|1|3|4|5|");
        d.argFieldTitle =
            m_receivables
                ? QStringLiteral(
                      "Reg. #|Pay. Date|Cust. No.|Customer Name|Pay Type|Ref. No.|Amount")
                : QStringLiteral("Reg. #|Pay. Date|Vend. No.|Vendor Name|Pay Type|Ref. No.|Amount");
        d.argFieldWidth = QStringLiteral("8,8,10,15,11,10,10");
        d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,1");
        d.argFieldColor = QStringLiteral(",,,2,,1,3,");
        d.argColDataType = QStringLiteral(",d,,,,,c");
        // Closing the list without a choice gives no value, which is why pick is tested before its
        // text. During an entry a chosen row is ignored, so the work in hand is not replaced.
        const auto pick = desk::pickFromLookup(this, d);
        // A payment number is no memo number: the list only shows. A deposit picked in view is
        // shown (any other payment is not found here).
        if (deposits() && mode() == View && pick && !pick->isEmpty())
            showscreen(*pick);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Shared by edit and void. Returns true to refuse, which happens for any non-empty answer from
// ckPosted(). The check applies to receivables, and there while gCheckPosted is on.
bool MemoApplyForm::postedRefuses(const QString& key) {
    // The payables applications reach the ledger without being asked about.
    if (!m_receivables || !desk::gCheckPosted)
        return false;
    const QString posted =
        desk::gServer->ckPosted(QStringLiteral("arpay"), QStringLiteral("transnum"), key, true);
    // "NOEDIT" refuses without a message box; another text is shown to the user first. An empty
    // answer lets the edit or void go on.
    if (!posted.isEmpty() && posted != QLatin1String("NOEDIT"))
        info(posted);
    return !posted.isEmpty();
}

bool MemoApplyForm::refuseByState() {
    return postedRefuses(txtUid->text().trimmed());
}

bool MemoApplyForm::refuseVoid(const QString& key) {
    return postedRefuses(key);
}

void MemoApplyForm::customerInquiry() {
    // The inquiry is about customers, so on the payables side the call does nothing.
    if (m_receivables)
        custfields::showCustomerInquiry(this, txtCustNo->text());
}

bool MemoApplyForm::editableShown() const {
    // Rows of either sort count, so open invoices just listed by startForCaller() make a deposit
    // editable as stored lines do. A memo is editable even with an empty grid.
    return !deposits() || m_grid->rows() > 0;
}

// Returns the label's text as displayed. disableControls() hides the label in view, but hiding
// leaves its text in place, so the answer is available in that state too.
QString MemoApplyForm::callerAnswer(const QString& context) const {
    // The invoice window takes what is left of the deposit into its prepayment box.
    if (deposits() && context == QLatin1String(docform::kPrepay))
        return lblUnapplied->text();
    return DocumentForm::callerAnswer(context);
}
