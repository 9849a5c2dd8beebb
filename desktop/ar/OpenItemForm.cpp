/*
 * Builds one ledger document form from a Design record and runs it from typing to posting. The
 * constructor lays out a header page, a lines page and a side menu, and the DocumentForm base is
 * served by overridden steps that show, check, write and post the document. The grid holds the
 * lines while the boxes above it edit one line at a time; a read-only account box means that a
 * grid line is loaded there. Leaving a box passes through eventFilter, which checks codes against
 * the server and fills dependent fields. Signs turn only on the way to and from the record: a memo
 * is stored with the opposite sign to the one shown.
 */
#include "desktop/ar/OpenItemForm.h"

#include <algorithm>
#include <tuple>

#include <QApplication>
#include <QDate>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QToolButton>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "common/mm_frmcal.h"
#include "desktop/CustomerMemoPopup.h"
#include "desktop/DesktopState.h"
#include "desktop/DocumentLookups.h"
#include "desktop/DocumentPrint.h"
#include "desktop/EntryLimits.h"
#include "desktop/FieldWidths.h"
#include "desktop/FormControls.h"
#include "desktop/LookupDispatch.h"
#include "desktop/LookupPick.h"
#include "desktop/NumberBoxes.h"
#include "desktop/Screens.h"
#include "desktop/ar/CustomerFields.h"
#include "desktop/ar/CustomerSearch.h"
#include "desktop/ar/OpenItemLines.h"
#include "server/NumberWidths.h"
#include "server/clsServer.h"
#include "server/forms/OpenItemForms.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

constexpr int kPageHeight = 4500;  // twips below the page tabs
// Twips from one row to the next. A lookup button of 315 twips in each row therefore leaves 30
// free before the one below it.
constexpr int kRow = 345;
const QColor kGrey(192, 192, 192);         // 12632256
const QColor kLightYellow(255, 255, 192);  // 12648447

// Grid columns count from 1, and row 0 carries the headers. AutoNum and EditFlag get a width of 0
// and carry each line's state from fillFields and btnOK_Click through to writeDetail.
enum Column { AcctNo = 1, AcctName = 2, Amount = 3, AutoNum = 4, EditFlag = 5 };

using WindowPlacement::twips;

using desk::form::label;

QLineEdit* box(QWidget* parent, const char* name, int left, int top, int width, int maxLength) {
    return desk::form::box(parent, QString::fromLatin1(name), left, top, width, maxLength);
}

using desk::putStored;

QPushButton* button(QWidget* parent, const QString& name, const QString& text, int left, int top,
                    int width) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Inside a dialog, an auto-default button would be pressed by Enter in a neighbouring box;
    // here Enter must stay with the boxes.
    b->setAutoDefault(false);
    // The button is 60 twips higher than a 315 box and starts 30 above it, so both share one
    // centre line: a box at 75 runs to 390, its button from 45 to 420.
    b->setGeometry(twips(left, top - 30, width, 375));
    return b;
}

// The small button beside a box that opens its lookup or calendar; never a Tab stop.
// A code box of the header, wide enough for a whole code, and its lookup button after it.
constexpr int kCodeWidth = 1905, kCodeLookup = 6300 + kCodeWidth + 30;

QPushButton* lookupButton(QWidget* parent, const QString& name, int left, int top) {
    QPushButton* b = button(parent, name, QStringLiteral("..."), left, top, 300);
    // As high as the box beside it, so that the buttons of rows one below the other stay apart.
    b->setGeometry(twips(left, top, 300, 315));
    // Without focus of its own, a click leaves the focus in the box. No FocusOut is sent, so the
    // check for leaving the box does not run before the lookup opens.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Only the Base role is changed, the area behind the text of an edit box. The widget then carries
// its own palette until resetBackground takes it away.
void setBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

void resetBackground(QWidget* w) {
    // An empty palette drops the widget's own colours, so it takes those of its parent again
    // instead of a fixed white.
    w->setPalette(QPalette());
}

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

void information(const QString& text, QWidget* parent) {
    Dialogs::message(text, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, parent);
}

// A null column and an invalid date both become an empty text, so a box never shows a made-up
// date.
QString dateText(const Recordset& row, QStringView field) {
    const QDate d = row.isNull(field) ? QDate() : row.date(field);
    return d.isValid() ? Module1::formatDateText(d) : QString();
}

QString today() {
    return Module1::formatDateText(QDate::currentDate());
}

// Reads only month, day and four-digit year with slashes: "03/07/2024" is March 7. Any other text,
// an empty one included, gives an invalid date, which writeFields would pass on as it is;
// checkFields tests the document date before that.
QDate boxDate(const QLineEdit* box) {
    return QDate::fromString(box->text(), QStringLiteral("MM/dd/yyyy"));
}

QString amountText(Money amount) {
    return Module1::formatAmount(amount.toDouble());
}

// Leaving for another window (a message box, a lookup) is not leaving the box.
bool leftTheBox(QEvent* event) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

OpenItemForm::OpenItemForm(const openitem::Design& design, QWidget* parent)
    : DocumentForm(design.frame, parent), m_design(design) {
    setObjectName(design.frame.formName);
    btnList->setText(design.listCaption);
    btnDelete->setText(design.voidCaption);
    if (design.printType.isEmpty())
        removeCommand(btnPrint);
    // Both pages must exist before the steps below: CustomerFields takes the header's boxes and
    // buttons, and pageShown reaches for the grid and the unapplied panel. That is why the tab
    // signal is connected only after the pages are built.
    buildHeaderPage();
    buildLinePage();
    buildSideMenu();
    connect(bkTab, &QTabWidget::currentChanged, this, &OpenItemForm::pageShown);

    // The helper gets the party's two boxes and their lookup buttons, and asks through the
    // callback whether a new document is being entered. Its lookups come back here as index 0 for
    // the number and 1 for the name.
    m_party = new CustomerFields(this, txtCustNo, txtCustName, btnbrowseCust[0], btnbrowseCust[1],
                                 [this] { return mode() == Add; });
    m_party->setVendors(!design.receivables);
    m_party->setLookupHandler([this](int index) { partyLookup(index); });

    finishDocument(kPageHeight);
    // The unapplied amount stands at ".00" until a memo is shown.
    setUnapplied(QStringLiteral(".00"), m_design.kind == openitem::Kind::ApDebitMemo);
    // A customer's document here starts without the customer search.
    if (design.receivables)
        desk::gLaunchCustSearch = false;
}

OpenItemForm::~OpenItemForm() = default;

// --- layout -----------------------------------------------------------------------------------

void OpenItemForm::buildHeaderPage() {
    const bool ar = m_design.receivables;
    bkCustPanel->resize(pixels(9180), pixels(480));
    label(bkCustPanel, ar ? QStringLiteral("Customer No. :") : QStringLiteral("Vendor No. :"), 90,
          75, 1350);
    txtCustNo = box(bkCustPanel, "txtCustNo", 1440, 75, kCodeWidth, 10);
    btnbrowseCust[0] = lookupButton(bkCustPanel, QStringLiteral("btnbrowseCust0"), 3360, 75);
    label(bkCustPanel, QStringLiteral("Name :"), 3720, 75, 660);
    txtCustName = box(bkCustPanel, "txtCustName", 4380, 75, 2880, 35);
    btnbrowseCust[1] = lookupButton(bkCustPanel, QStringLiteral("btnbrowseCust1"), 7270, 75);
    btnSelectCustomer = button(bkCustPanel, QStringLiteral("btnSelectCustomer"),
                               QStringLiteral("Sea&rch .."), 7680, 75, 1380);
    btnSelectCustomer->setFocusPolicy(Qt::NoFocus);
    btnSelectCustomer->setVisible(m_design.customerSearch);
    connect(btnSelectCustomer, &QPushButton::clicked, this, [this] {
        // The search returns its choice through this shared text. Emptying it first makes an empty
        // text afterwards mean that nothing was chosen, not that an older choice is still
        // standing.
        desk::gDialogText.clear();
        {
            ar_frmCustSearch search(this);
            Dialogs::execDialog(search);
        }
        if (desk::gDialogText.isEmpty()) {
            txtCustNo->setFocus();
            return;
        }
        // Setting the text by code sends no FocusOut for it, so the step for leaving the number
        // box is called by hand to load the customer.
        txtCustNo->setText(desk::gDialogText);
        partyNumberLeft();
    });

    QWidget* p = bkFrame1;
    label(p, QStringLiteral("Address :"), 120, 660, 1500);
    txtBillToAddress1 = box(p, "txtBillToAddress1", 1620, 660, 3000, 35);
    txtBillToAddress2 = box(p, "txtBillToAddress2", 1620, 660 + kRow, 3000, 35);
    txtBillToCity = box(p, "txtBillToCity", 1620, 660 + 2 * kRow, 1500, 20);
    txtBillToState = box(p, "txtBillToState", 3150, 660 + 2 * kRow, 630, 3);
    txtBillToZip = box(p, "txtBillToZip", 3810, 660 + 2 * kRow, 810, 10);
    desk::fields::markAddress(txtBillToCity, txtBillToState, txtBillToZip);
    txtBillToCountry = box(p, "txtBillToCountry", 1620, 660 + 3 * kRow, 3000, 30);
    for (QLineEdit* b : {txtBillToAddress1, txtBillToAddress2, txtBillToCity, txtBillToState,
                         txtBillToZip, txtBillToCountry}) {
        // Address boxes are filled from the party's record. Grey and out of the Tab order, they
        // can still be clicked into, and writeFields stores whatever they then hold.
        setBackground(b, kGrey);
        b->setFocusPolicy(Qt::ClickFocus);
    }
    label(p, QStringLiteral("Internal Memo :"), 120, 2100, 1500);
    txtMemo = box(p, "txtMemo", 1620, 2100, 3000, 30);

    // The right column: the shown rows one below the other.
    int top = 660;
    // Hands out the next free row of the right column and moves on. Without due dates the date
    // stands at 660, the reference at 1005, terms at 1350 and the sales rep at 1695; with the two
    // extra dates the reference only comes at 1695. Calls must therefore stay in the order in
    // which the rows are shown.
    auto row = [&](const QString& caption) {
        label(p, caption, 4800, top, 1440);
        const int at = top;
        top += kRow;
        return at;
    };
    const QString dateCaptions[] = {m_design.dateLabel, QStringLiteral("Due Date :"),
                                    QStringLiteral("Discount Date :")};
    for (int i = 0; i < 3; ++i) {
        const char* names[] = {"meinvdate0", "meinvdate1", "meinvdate2"};
        const bool shown = i == 0 || m_design.dueDates;
        // A hidden date takes no row but its box and button are still created, because
        // clearFields, setDefaults, loadParty and the event filter use all three without asking
        // for the design.
        const int at = shown ? row(dateCaptions[i]) : 0;
        meinvdate[i] = box(p, names[i], 6300, at, 1300, 11);
        btnCal[i] = lookupButton(p, QStringLiteral("btnCal%1").arg(i), 7620, at);
        meinvdate[i]->setVisible(shown);
        btnCal[i]->setVisible(shown);
        connect(btnCal[i], &QPushButton::clicked, this, [this, i] {
            meinvdate[i]->setFocus();
            mm_frmcal cal(this);
            cal.getCntr(meinvdate[i], 0, 0);
            Dialogs::execDialog(cal);
        });
    }
    txtCustPO = box(p, "txtCustPO", 6300, row(m_design.referenceLabel), kCodeWidth, ar ? 10 : 15);
    txtTerms = box(p, "txtTerms", 6300, row(QStringLiteral("Terms :")), kCodeWidth, 6);
    // The call for the Terms box has already moved top one row on, so the button steps back by one
    // row to stand beside it: 1695 - 345 = 1350 when there are no due dates.
    btnbrowseTerms = lookupButton(p, QStringLiteral("btnbrowseTerms"), kCodeLookup, top - kRow);
    txtSalesRep = box(p, "txtSalesRep", 6300, row(QStringLiteral("Sales Rep :")), kCodeWidth, 10);
    btnbrowseSalesRep =
        lookupButton(p, QStringLiteral("btnbrowseSalesRep"), kCodeLookup, top - kRow);
    // The name appears under the code without a caption of its own, so the row is counted here by
    // hand. Without this step the Department row would lie on top of it.
    lblSalesRepName = label(p, QString(), 6300, top, 2900, QStringLiteral("lblSalesRepName"));
    top += kRow;
    txtDept = box(p, "txtDept", 6300, m_design.receivablesFields ? row("Department :") : 0,
                  kCodeWidth, 10);
    txtCreditRef = box(p, "txtCreditRef", 6300,
                       m_design.receivablesFields ? row("Credit Ref. :") : 0, kCodeWidth, 10);
    txtDept->setVisible(m_design.receivablesFields);
    txtCreditRef->setVisible(m_design.receivablesFields);
    connect(btnbrowseTerms, &QPushButton::clicked, this, [this] { codeLookup(true); });
    connect(btnbrowseSalesRep, &QPushButton::clicked, this, [this] { codeLookup(false); });

    // The filter gives these boxes their checks on leaving. Terms, the sales rep and the dates
    // also answer F2 through it; a box left out here would be accepted unchecked.
    for (QLineEdit* b : {txtCustNo, txtCustName, txtMemo, txtCustPO, txtTerms, txtSalesRep, txtDept,
                         txtCreditRef, meinvdate[0], meinvdate[1], meinvdate[2]})
        b->installEventFilter(this);
    // The textEdited signal comes only from typing, not from setText, so changing the text in this
    // handler does not call the handler again.
    connect(txtTerms, &QLineEdit::textEdited, this, [this] { Module1::setTextCase(txtTerms, 1); });
    QWidget::setTabOrder(txtCustNo, txtCustName);
    QWidget::setTabOrder(txtCustName, txtMemo);
    QWidget::setTabOrder(txtMemo, meinvdate[0]);
    // The chain to the reference box starts at the last date that is visible. The hidden due and
    // discount boxes are not linked into it.
    QWidget* last = meinvdate[0];
    if (m_design.dueDates) {
        QWidget::setTabOrder(meinvdate[0], meinvdate[1]);
        QWidget::setTabOrder(meinvdate[1], meinvdate[2]);
        last = meinvdate[2];
    }
    QWidget::setTabOrder(last, txtCustPO);
    QWidget::setTabOrder(txtCustPO, txtTerms);
    QWidget::setTabOrder(txtTerms, txtSalesRep);
    QWidget::setTabOrder(txtSalesRep, txtDept);
    QWidget::setTabOrder(txtDept, txtCreditRef);
    QWidget::setTabOrder(txtCreditRef, btnNext1);
}

void OpenItemForm::buildLinePage() {
    QWidget* p = bkFrame2;
    const bool memoPanel = m_design.unappliedPanel;
    label(p, QStringLiteral("#"), 120, 90, 420);
    label(p, QStringLiteral("G/L Account No."), 570, 90, 1800);
    label(p, QStringLiteral("Description"), 2730, 90, 3000);
    label(p, QStringLiteral("Amount"), 6090, 90, 1350);
    txtLineNo = box(p, "txtLineNo", 120, 405, 420, 0);
    txtLineNo->setFocusPolicy(Qt::NoFocus);
    txtAcctNo = box(p, "txtAcctNo", 570, 405, 1800, 25);
    btnbrowseAcct[0] = lookupButton(p, QStringLiteral("btnbrowseAcct0"), 2380, 405);
    txtAcctName = box(p, "txtAcctName", 2730, 405, 3000, 45);
    btnbrowseAcct[1] = lookupButton(p, QStringLiteral("btnbrowseAcct1"), 5740, 405);
    txtAmount = box(p, "txtAmount", 6090, 405, 1350, 0);
    txtAmount->setAlignment(Qt::AlignRight);
    // A distribution line's amount, of either sign; the line's OK refuses any other text.
    desk::markNumberBox(txtAmount, desk::NumberKind::Amount,
                        desk::NumberFlag::Negative | desk::NumberFlag::LineEntry);
    btnOK = button(p, QStringLiteral("btnOK"), QStringLiteral("&OK"), 7530, 405, 700);
    btnRemove =
        button(p, QStringLiteral("btnRemove"), QStringLiteral("&Delete Line"), 120, 810, 1300);
    btnRemove->setFocusPolicy(Qt::NoFocus);
    ribbonInsert = new QToolButton(p);
    ribbonInsert->setObjectName(QStringLiteral("ribbonInsert"));
    ribbonInsert->setText(QStringLiteral("Insert Mode"));
    ribbonInsert->setCheckable(true);
    ribbonInsert->setGeometry(twips(1500, 780, 1300, 375));
    // Index 0 opens the account lookup by number and 1 by name, the same meaning acctLookup gives
    // it when F2 calls it.
    for (int i = 0; i < 2; ++i)
        connect(btnbrowseAcct[i], &QPushButton::clicked, this, [this, i] { acctLookup(i); });
    connect(btnOK, &QPushButton::clicked, this, &OpenItemForm::btnOK_Click);
    connect(btnRemove, &QPushButton::clicked, this, &OpenItemForm::btnRemove_Click);
    // The button is the single switch for insert mode: m_insertMode follows it here, and
    // btnOK_Click reads it to decide where a new line goes. Changing the flag alone would leave
    // the yellow colour telling something else.
    connect(ribbonInsert, &QToolButton::toggled, this, [this](bool on) {
        m_insertMode = on;
        QPalette pal = ribbonInsert->palette();
        if (on)
            pal.setColor(QPalette::Button, kLightYellow);
        else
            pal = QPalette();
        ribbonInsert->setPalette(pal);
    });
    connect(txtAcctNo, &QLineEdit::textEdited, this,
            [this] { Module1::setTextCase(txtAcctNo, 1); });
    // The OK button is watched too, since the filter accepts the line as soon as the focus reaches
    // it. With the Tab order below, account, name, amount and Tab are enough to enter a line.
    for (QWidget* w : std::initializer_list<QWidget*>{txtAcctNo, txtAcctName, txtAmount, btnOK})
        w->installEventFilter(this);

    // Beside the grid: the memo's panel, or the credit memo's wider options.
    const int panelWidth = m_design.applyOption ? 3960 : 3120;
    // Panels end at 9240 twips. The credit memo's 3960 puts the left edge at 5280 and leaves the
    // grid 5040; another memo's 3120 gives 6120 and 5880. As the grid starts at 120, both cases
    // keep a gap of 120 between grid and panel.
    m_panelLeft = 9240 - panelWidth;
    const int gridWidth = memoPanel ? m_panelLeft - 240 : 9000;
    fGrid = new grid::SpreadGrid(p);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setMode(grid::SpreadGrid::Mode::ReadOnly);
    fGrid->setMaxCols(5);
    fGrid->setMaxRows(0);
    const char* headers[] = {"G/L Account No.", "Description", "Amount", "AutoNum", "EditFlag"};
    // The last two widths are 0 because AutoNum and EditFlag are working data, not something to
    // read. The description narrows to make room for the memo's panel.
    const double widths[] = {14, memoPanel ? (m_design.applyOption ? 13.0 : 20.0) : 40.0, 12, 0, 0};
    for (int c = 1; c <= 5; ++c) {
        fGrid->setText(c, 0, QString::fromLatin1(headers[c - 1]));
        fGrid->setColWidthChars(c, widths[c - 1]);
    }
    fGrid->sheet().setAlign(grid::Block::columns(Amount, Amount), grid::CellAlign::Right);
    fGrid->setGeometry(twips(120, 1230, gridWidth, 1800));
    desk::fields::fitColumns(*fGrid, {AcctNo}, desk::fields::widestCode());
    desk::fields::fitColumns(*fGrid, {Amount}, desk::fields::widestAmount());
    desk::fields::fitNames(*fGrid, AcctName, desk::fields::kDescriptionLength);
    connect(fGrid, &grid::SpreadGrid::cellClicked, this,
            [this](int col, int row) { loadLine(col, row); });
    // Arrow keys walk the lines through moveLine. Up on the first line or Down on the last leaves
    // the grid instead: the editor is emptied and the account box gets the focus, ready for a new
    // line. The key is then set to 0 in every case, other keys included, so the grid is given
    // nothing further to act on.
    connect(fGrid, &grid::SpreadGrid::keyDown, this, [this](int* key, Qt::KeyboardModifiers) {
        if (*key == Qt::Key_Up || *key == Qt::Key_Down) {
            const int row = fGrid->activeRow();
            const bool up = *key == Qt::Key_Up;
            if ((up && row <= 1) || (!up && row >= fGrid->maxRows())) {
                clearLineEntry();
                if (txtAcctNo->isEnabled())
                    txtAcctNo->setFocus();
            } else {
                moveLine(up ? -1 : 1);
            }
        }
        *key = 0;
    });

    // A press dragged onto another line loads the line where the button comes up.
    connect(fGrid, &grid::SpreadGrid::mouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
                // An empty line number means that no line is loaded, and an equal one that the
                // click has already loaded this row; only a release on a different line has work
                // left to do.
                const int row = fGrid->activeRow();
                if (button != Qt::LeftButton || txtLineNo->text().isEmpty() ||
                    row == txtLineNo->text().toInt())
                    return;
                fGrid->setFocus();
                loadLine(fGrid->activeCol(), row);
            });

    label(p, m_design.totalLabel, 4440, 3120, 1860)->setAlignment(Qt::AlignRight);
    totTotAmt = box(p, "totTotAmt", 6360, 3090, 1500, 0);
    totTotAmt->setReadOnly(true);
    totTotAmt->setAlignment(Qt::AlignRight);
    totTotAmt->setFocusPolicy(Qt::NoFocus);
    setBackground(totTotAmt, kGrey);
    // The total reads in black also while the page is disabled.
    QPalette totalColours = totTotAmt->palette();
    totalColours.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    totTotAmt->setPalette(totalColours);
    // A hidden box that keeps the last line number from prepareEdit until lastLineNumber reads it
    // for the posting.
    txtLastAutoNo = box(p, "txtLastAutoNo", 0, 0, 0, 0);
    txtLastAutoNo->hide();

    auto* remarks = new QFrame(p);
    remarks->setObjectName(QStringLiteral("frameRemark"));
    remarks->setFrameShape(QFrame::StyledPanel);
    remarks->setGeometry(twips(120, 3090, 4260, 1260));
    label(remarks, QStringLiteral(" Remarks"), 60, 0, 1200);
    btnRemark = button(remarks, QStringLiteral("btnRemark"), QStringLiteral("Select a Remark .."),
                       2280, 60, 1900);
    btnRemark->setFocusPolicy(Qt::NoFocus);
    connect(btnRemark, &QPushButton::clicked, this, &OpenItemForm::btnRemark_Click);
    txtRemark = new QPlainTextEdit(remarks);
    txtRemark->setObjectName(QStringLiteral("txtRemark"));
    txtRemark->setGeometry(twips(60, 390, 4140, 810));
    txtRemark->setTabChangesFocus(true);

    // The memo's stored state: usable in view mode, where the lines page is disabled, so it
    // lies over the page from the frame.
    unappliedPanel = new QFrame(bkFrame);
    unappliedPanel->setObjectName(QStringLiteral("unappliedPanel"));
    unappliedPanel->setFrameShape(QFrame::StyledPanel);
    unappliedPanel->setAutoFillBackground(true);
    // Only the size is fixed here. The position depends on where the lines page lies in the frame,
    // so placeUnappliedPanel works it out again each time.
    unappliedPanel->resize(pixels(panelWidth), pixels(1170));
    label(unappliedPanel, QStringLiteral("Unapplied Amount :"), 60, 30, 1860);
    lblUnappliedAmount = label(unappliedPanel, QStringLiteral(".00"), 1920, 30, 1100,
                               QStringLiteral("lblUnappliedAmount"));
    lblUnappliedAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btnViewApplied = button(unappliedPanel, QStringLiteral("btnViewApplied"),
                            QStringLiteral("View Applied Detail .."), 60, 420, 2980);
    btnApplyPayment = button(unappliedPanel, QStringLiteral("btnApplyPayment"),
                             m_design.applyCaption, 60, 780, 2980);
    connect(btnApplyPayment, &QPushButton::clicked, this, &OpenItemForm::btnApplyPayment_Click);
    // Where the credit memo was applied; the debit memo's button has no action.
    if (m_design.applyOption)
        connect(btnViewApplied, &QPushButton::clicked, this, &OpenItemForm::btnViewApplied_Click);
    unappliedPanel->setVisible(memoPanel);

    optionApplyPanel = new QFrame(p);
    optionApplyPanel->setObjectName(QStringLiteral("optionApplyPanel"));
    optionApplyPanel->setFrameShape(QFrame::StyledPanel);
    optionApplyPanel->setGeometry(twips(m_panelLeft, 1230, panelWidth, 1800));
    if (m_design.applyOption) {
        const char* captions[] = {
            "Apply Credit to the Source Invoice Now", "Apply Credit to available Invoices Now",
            "Apply Credit to the Next Sales Invoice", "Leave this credit open to apply later"};
        // The index of a button is the value kept in ordstatus, so the order of the captions must
        // not change. The buttons exist only with applyOption, and each use of them elsewhere asks
        // for that first.
        for (int i = 0; i < 4; ++i) {
            OptionApply[i] = new QRadioButton(QString::fromLatin1(captions[i]), optionApplyPanel);
            OptionApply[i]->setObjectName(QStringLiteral("OptionApply%1").arg(i));
            OptionApply[i]->setGeometry(twips(60, 60 + i * 420, panelWidth - 120, 375));
        }
    }
    optionApplyPanel->hide();

    QWidget::setTabOrder(txtAcctNo, txtAcctName);
    QWidget::setTabOrder(txtAcctName, txtAmount);
    QWidget::setTabOrder(txtAmount, btnOK);
    QWidget::setTabOrder(btnOK, ribbonInsert);
    QWidget::setTabOrder(ribbonInsert, txtRemark);
}

void OpenItemForm::buildSideMenu() {
    const char* entries[][2] = {{"btnMuPrice", "  [ F8 ]   Price Lookup"},
                                {"btnMuShipping", "  Shipping Address"},
                                {"btnMuStockStatus", "  [ F6 ]   Stock Status"},
                                {"btnMuOrderStatus", "  Order Status Inquiry"},
                                {"btnMuInvoiceHistory", "  Invoice History"},
                                {"btnMuSalesHistory", "  [ F5 ]   Sales History"},
                                {"btnMuCustInquiry", "  Customer Inquiry"},
                                {"btnMuPicture", "  [ F7 ]   Item Picture"}};
    for (const auto& e : entries) {
        QPushButton* b = addMenuCommand(QString::fromLatin1(e[0]), QString::fromLatin1(e[1]));
        if (QLatin1String(e[0]) == QLatin1String("btnMuInvoiceHistory"))
            connect(b, &QPushButton::clicked, this, &OpenItemForm::btnMuInvoiceHistory_Click);
    }
}

// --- the frame's steps ------------------------------------------------------------------------

FieldList OpenItemForm::recordLayout() const {
    return forms::openItemHeaderFields(m_design.receivables);
}

FieldList OpenItemForm::detailLayout() const {
    return forms::accountLineFields();
}

// The table also holds documents made by another entry. One whose flag column is null or not 1 is
// named in a message and refused, so that it is not opened and changed here.
bool OpenItemForm::refuseShown(const Recordset& row) {
    if (!row.isNull(m_design.flagColumn) && row.toInt(m_design.flagColumn) == 1)
        return false;
    information(m_design.issuedPrefix + row.text(u"invno") + m_design.issuedSuffix, this);
    return true;
}

void OpenItemForm::fillFields(const Recordset& row) {
    const bool memo = m_design.memo;
    // A null balance counts as zero and so reads as completed. A credit memo stored with -125.50
    // left shows "Unapplied $ : " and 125.50, while the other kinds show "Balance : ".
    const Money balance =
        row.isNull(u"balance") ? Money() : Money::fromDouble(row.toDouble(u"balance"));
    const QString shownBalance = amountText(openitem::shownAmount(balance, memo));
    lblStatus->setText(balance.isZero()
                           ? QStringLiteral("< COMPLETED >")
                           : (memo && m_design.receivables ? QStringLiteral("Unapplied $ : ")
                                                           : QStringLiteral("Balance : ")) +
                                 shownBalance);
    txtCustNo->setText(row.text(u"custno"));
    // Remembering the shown number keeps partyNumberLeft and partyNameLeft from treating it as a
    // new entry and loading the party over the document's own address and terms.
    m_lastPartyNo = txtCustNo->text();
    txtCustName->setText(row.text(u"badressname"));
    txtBillToAddress1->setText(row.text(u"baddress1"));
    txtBillToAddress2->setText(row.text(u"baddress2"));
    txtBillToCity->setText(row.text(u"bcity"));
    txtBillToState->setText(row.text(u"bstate"));
    txtBillToZip->setText(row.text(u"bzip"));
    txtBillToCountry->setText(row.text(u"bcountry"));
    meinvdate[0]->setText(dateText(row, u"invdate"));
    if (m_design.dueDates) {
        meinvdate[1]->setText(dateText(row, u"duedate"));
        meinvdate[2]->setText(dateText(row, u"dcdate"));
    } else {
        // Without dates of their own, the two hidden boxes repeat the document date, so that they
        // do not keep those of the document shown before.
        meinvdate[1]->setText(meinvdate[0]->text());
        meinvdate[2]->setText(meinvdate[0]->text());
    }
    txtMemo->setText(row.text(u"Memo"));
    putStored(txtTerms, row.text(u"terms"));
    putStored(txtSalesRep, row.text(u"salesman"));
    // The label is emptied first because salesRepLeft returns without touching it when the code is
    // empty; the name from the previous document would otherwise stay.
    lblSalesRepName->clear();
    salesRepLeft();
    txtCustPO->setText(row.text(u"custpo"));
    txtRemark->setPlainText(row.text(u"Remark"));
    if (m_design.receivablesFields) {
        m_houseFactor = row.text(u"housefactor");
        txtCreditRef->setText(row.text(u"ordstatusref"));
        txtDept->setText(row.text(u"deptcode"));
    }
    if (m_design.applyOption) {
        // A null option becomes -1, which matches no index, so the loop leaves all four buttons
        // off.
        const int option = row.isNull(u"ordstatus") ? -1 : row.toInt(u"ordstatus");
        for (int i = 0; i < 4; ++i) {
            // An exclusive radio button that is on cannot be switched off by setChecked(false).
            // Exclusivity is lifted for the moment of the change and then restored, which makes
            // the state with no choice possible.
            OptionApply[i]->setAutoExclusive(false);
            OptionApply[i]->setChecked(i == option);
            OptionApply[i]->setAutoExclusive(true);
        }
    }
    if (m_design.unappliedPanel)
        setUnapplied(shownBalance, true);

    fGrid->setMaxRows(0);
    // The table name comes from the design and goes into the text, whereas the document number is
    // bound as a value. Sorting by autonum gives the lines the order of their stored numbers.
    const Recordset lines = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT acctno, acctname, amount, autonum FROM %1 WHERE invno = ? "
                       "ORDER BY autonum")
            .arg(m_design.frame.lineTable),
        {row.text(u"invno")});
    int n = 0;
    for (Recordset r = lines; !r.eof(); r.moveNext()) {
        fGrid->setMaxRows(++n);
        fGrid->setText(AcctNo, n, r.text(u"acctno"));
        fGrid->setText(AcctName, n, r.text(u"acctname"));
        const Money amount =
            r.isNull(u"amount") ? Money() : Money::fromDouble(r.toDouble(u"amount"));
        fGrid->setText(Amount, n, amountText(openitem::shownAmount(amount, memo)));
        fGrid->setText(AutoNum, n, r.text(u"autonum"));
        // An empty flag marks the line as unchanged since it was read; btnOK_Click sets it to "Y"
        // when the line is accepted again in Edit mode.
        fGrid->setText(EditFlag, n, QString());
    }
    // The total box is computed from the lines just shown, not taken from the header, so it agrees
    // with the grid from the start.
    recomputeTotal();
}

void OpenItemForm::clearFields() {
    for (QLineEdit* b :
         {txtCustNo, txtCustName, txtBillToAddress1, txtBillToAddress2, txtBillToCity,
          txtBillToState, txtBillToZip, txtBillToCountry, txtMemo, txtTerms, txtSalesRep,
          meinvdate[0], meinvdate[1], meinvdate[2], txtCustPO, txtDept, txtCreditRef, totTotAmt})
        b->clear();
    lblSalesRepName->clear();
    // Forgetting the last party lets the same number be typed again for the next document and
    // still load its address and terms.
    m_lastPartyNo.clear();
    fGrid->setMaxRows(0);
    lblStatus->clear();
    txtRemark->clear();
    clearLineEntry();
    m_unappliedShown = false;
    placeUnappliedPanel();
}

void OpenItemForm::fillCombos() {
    // A receivables document starts with "H"; fillFields replaces it with the stored value when a
    // document is shown.
    m_houseFactor = QStringLiteral("H");
}

void OpenItemForm::setDefaults() {
    fGrid->setMaxRows(0);
    // All three boxes get today's date, the hidden ones included.
    for (QLineEdit* d : meinvdate)
        d->setText(today());
}

QWidget* OpenItemForm::firstField() const {
    return txtCustNo;
}

// Turns the screen into the header record. The amount comes from the total box, so recomputeTotal
// must have run after the last change to the grid; checkFields ends with that call. Columns
// without a box of their own get fixed values such as zero or an empty text.
void OpenItemForm::writeFields(Recordset& rs) {
    const Money total = openitem::amountOf(totTotAmt->text());
    const QVariant stored = QVariant::fromValue(openitem::storedAmount(total, m_design.memo));
    const QDate date = boxDate(meinvdate[0]);
    // The number travels as the posting's argument.
    rs.setValue(u"invno", QString());
    rs.setValue(u"custno", txtCustNo->text());
    rs.setValue(u"invdate", date);
    rs.setValue(u"amount", stored);
    rs.setValue(u"memo", txtMemo->text());
    // Amount, balance and total carry the same figure, with the sign of storage: a memo typed as
    // 80.00 goes out as -80.00 in all three.
    rs.setValue(u"balance", stored);
    rs.setValue(u"freight", QVariant::fromValue(Money()));
    rs.setValue(u"tax", QVariant::fromValue(Money()));
    rs.setValue(u"total", stored);
    rs.setValue(u"payflag", 0);
    rs.setValue(u"inputdate", QDate::currentDate());
    rs.setValue(u"inputtime", QTime::currentTime());
    rs.setValue(u"userid", desk::gUserId);
    rs.setValue(u"sadressname", QStringLiteral(" None"));
    for (const char* f :
         {"saddress1", "saddress2", "scity", "sstate", "szip", "scountry", "shipvia", "fob"})
        rs.setValue(QString::fromLatin1(f), QString());
    rs.setValue(u"badressname", txtCustName->text());
    rs.setValue(u"baddress1", txtBillToAddress1->text());
    rs.setValue(u"baddress2", txtBillToAddress2->text());
    rs.setValue(u"bcity", txtBillToCity->text());
    rs.setValue(u"bstate", txtBillToState->text());
    rs.setValue(u"bzip", txtBillToZip->text());
    rs.setValue(u"bcountry", txtBillToCountry->text());
    rs.setValue(u"terms", txtTerms->text());
    rs.setValue(u"salesman", txtSalesRep->text());
    rs.setValue(u"shipdate", date);
    rs.setValue(u"ordtype", -1);
    // Forms without apply options write 0. The credit memo writes the index of the chosen button,
    // and when none is chosen the value stays -1 and ordstatus is not set at all.
    int option = 0;
    if (m_design.applyOption) {
        option = -1;
        for (int i = 0; i < 4; ++i)
            if (OptionApply[i]->isChecked())
                option = i;
    }
    if (option >= 0)
        rs.setValue(u"ordstatus", option);
    rs.setValue(u"custpo", txtCustPO->text());
    rs.setValue(u"dc", QVariant::fromValue(Money()));
    rs.setValue(u"taxrate", 0.0);
    rs.setValue(u"remark", txtRemark->toPlainText());
    // A form that shows only one date uses it for all of them, so the due and discount dates equal
    // the document date.
    rs.setValue(u"duedate", m_design.dueDates ? boxDate(meinvdate[1]) : date);
    rs.setValue(u"dcdate", m_design.dueDates ? boxDate(meinvdate[2]) : date);
    rs.setValue(u"tdcpercent", 0.0);
    rs.setValue(u"dcamtentered", QStringLiteral("N"));
    if (m_design.receivables) {
        rs.setValue(u"commission", 0.0);
        rs.setValue(u"versionstamp", 0);
        for (const char* f : {"ordtyperef", "seasoncode", "salesman2", "salesman3"})
            rs.setValue(QString::fromLatin1(f), QString());
        for (const char* f : {"commrate1", "commrate2", "commrate3", "weight"})
            rs.setValue(QString::fromLatin1(f), 0.0);
        rs.setValue(u"ordstatusref", txtCreditRef->text());
        rs.setValue(u"deptcode", txtDept->text());
        // One capital letter is kept: " factor" is trimmed, cut to "f" and written as "F". An
        // empty value stays empty.
        rs.setValue(u"housefactor", m_houseFactor.trimmed().left(1).toUpper());
    } else if (m_design.kind == openitem::Kind::ApInvoice) {
        rs.setValue(u"housefactor", QString());
    }
}

// Runs the checks in order and stops at the first that fails, so the user sees one message at a
// time. Header refusals bring page 0 to the front, since the box to correct may be hidden behind
// the lines page.
bool OpenItemForm::checkFields() {
    auto headerTab = [this] { bkTab->setCurrentIndex(0); };
    if (!m_design.referenceRequired.isEmpty() &&
        Module1::requireField(txtCustPO, m_design.referenceRequired)) {
        headerTab();
        txtCustPO->setFocus();
        return false;
    }
    // requireField answers true when the field is missing, the opposite sense to validateDateField
    // below, which answers true when the date is good.
    if (Module1::requireField(txtCustNo, m_design.partyLabel + QStringLiteral(" No"),
                              bkTab->tabBar())) {
        headerTab();
        return false;
    }
    if (!Module1::validateDateField(meinvdate[0], 1)) {
        headerTab();
        return false;
    }
    // A code longer than the header's field is refused by name, never stored cut.
    const FieldList header = recordLayout();
    // Each box is paired with its record field and with the source that supplies the caption for
    // the message. The limit comes from the same layout the record is built from, so a change of
    // width there is followed here without an edit.
    for (const auto& [box, field, source] :
         {std::tuple{txtTerms, u"terms", "no_term"},
          std::tuple{txtSalesRep, u"salesman", "no_salesperson"}}) {
        const auto f = std::find_if(header.begin(), header.end(), [&](const FieldDef& d) {
            return d.name.compare(field, Qt::CaseInsensitive) == 0;
        });
        // A field that is absent from the layout or has no size sets no limit. With a size of 4,
        // "N30" would pass and the five characters of "NET30" would be refused.
        if (f == header.end() || f->size <= 0 || box->text().size() <= f->size)
            continue;
        const NumberWidths::Source* codes = NumberWidths::find(QString::fromLatin1(source));
        information(NumberWidths::tooLongText(QString::fromLatin1(codes->caption), f->size), this);
        headerTab();
        box->setFocus();
        return false;
    }
    if (fGrid->maxRows() < 1) {
        information(m_design.emptyLinesText, this);
        return false;
    }
    // Adding up comes last: it refuses a line whose amount cannot be read, and when it succeeds it
    // leaves the total box fresh for writeFields.
    return recomputeTotal();
}

// Works in two passes, because lineNumbers needs the amounts of all lines before the first record
// can be written. Grid rows count from 1 and both lists from 0, hence the row - 1 below.
void OpenItemForm::writeDetail(Recordset& detail) {
    QList<Money> amounts;
    for (int row = 1; row <= fGrid->maxRows(); ++row)
        amounts.append(openitem::amountOf(fGrid->getText(Amount, row)));
    const QList<int> numbers = openitem::lineNumbers(amounts);
    const QDate date = boxDate(meinvdate[0]);
    for (int row = 1; row <= fGrid->maxRows(); ++row) {
        detail.addNew();
        detail.setValue(u"invno", txtUid->text());
        detail.setValue(u"acctno", fGrid->getText(AcctNo, row));
        detail.setValue(u"acctname", fGrid->getText(AcctName, row));
        detail.setValue(u"amount",
                        openitem::storedAmount(amounts[row - 1], m_design.memo).toDouble());
        detail.setValue(u"invdate", date);
        detail.setValue(u"linenum", numbers[row - 1]);
        // Lines read from the table carry their stored number. Lines added on the screen have
        // none, since fillFields is the only place that fills this column.
        detail.setValue(u"autonum", fGrid->getText(AutoNum, row));
        // The flag has a meaning only while a stored document is edited; for a new one an empty
        // text is written whatever the grid holds.
        detail.setValue(u"editflag", mode() == Edit ? fGrid->getText(EditFlag, row) : QString());
        detail.update();
    }
}

QString OpenItemForm::postDocument(QString& key, int mode, const Recordset& header,
                                   const Recordset& detail, int lastLineNo) {
    // recordSaved chooses what happens next by the mode the document was posted in, so that mode
    // is kept here instead of being asked for again after the save.
    m_savedMode = mode;
    // The design holds a pointer to the server method for its kind of document, so one call serves
    // all four. The arguments must match PostFn.
    return (desk::gServer.get()->*m_design.post)(key, mode, header, detail, lastLineNo);
}

// Looks up the highest line number the stored document has, so that the posting can be told where
// the existing lines end.
void OpenItemForm::prepareEdit() {
    const Recordset last = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT MAX(autonum) AS autonum FROM %1 WHERE invno = ?")
            .arg(m_design.frame.lineTable),
        {txtUid->text().trimmed()});
    const QString autonum =
        last.eof() || last.isNull(u"autonum") ? QString() : last.text(u"autonum");
    // Only the last four characters count: a highest autonum ending in "0012" gives "0012", which
    // lastLineNumber returns as 12. A document without lines gives "0000", and so 0.
    txtLastAutoNo->setText(autonum.isEmpty() ? QStringLiteral("0000") : autonum.right(4));
}

int OpenItemForm::lastLineNumber() const {
    return txtLastAutoNo->text().toInt();
}

// The base finishes the save first. After that an edit may clear the screen, an invoice stays as
// it is, and a memo is shown again so that its stored balance appears.
void OpenItemForm::recordSaved() {
    DocumentForm::recordSaved();
    const QString number = txtUid->text();
    if (m_savedMode == Edit && m_design.clearsAfterEdit) {
        clearscreen();
        return;
    }
    if (!m_design.memo)
        return;
    // A new credit memo to apply now goes to the application at once.
    if (m_savedMode == Add && m_design.applyOption &&
        (OptionApply[0]->isChecked() || OptionApply[1]->isChecked())) {
        QWidget* open = desk::openScreen(m_design.applyForm);
        // The Exit button tells the state of an application form that is already open: when it is
        // disabled, that form is busy with an entry. The user is told so, and the memo stays saved
        // but not applied.
        auto* exit = open ? open->findChild<QPushButton*>(QStringLiteral("btnExit")) : nullptr;
        if (exit && !exit->isEnabled()) {
            information(m_design.savedApplyBusyText, this);
            return;
        }
        // An idle form is closed first, so that the application is opened again for this memo and
        // not with what it showed before.
        if (open)
            open->close();
        handToApplication(number, true);
        bkTab->setCurrentIndex(0);
        btnAdd->setFocus();
    }
    // Reading the memo again after the application brings the remaining balance and the apply
    // option onto the screen.
    showscreen(number);
}

void OpenItemForm::enableControls() {
    // The party can be chosen only for a new document. In Edit mode its boxes and lookups are off,
    // so a stored document cannot be moved to another customer or vendor.
    const bool adding = mode() == Add;
    for (QWidget* w : std::initializer_list<QWidget*>{txtCustNo, txtCustName, btnbrowseCust[0],
                                                      btnbrowseCust[1], btnSelectCustomer})
        w->setEnabled(adding);
    for (QWidget* w : std::initializer_list<QWidget*>{btnOK, btnRemove, ribbonInsert, btnRemark})
        w->setEnabled(true);
    if (m_design.applyOption)
        optionApplyPanel->show();
    placeUnappliedPanel();
    // Applying acts on the stored memo only.
    btnApplyPayment->setEnabled(false);
}

void OpenItemForm::disableControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{btnOK, btnRemove, ribbonInsert, btnRemark})
        w->setEnabled(false);
    // Switching the button off fires its toggled signal, which also clears m_insertMode and the
    // yellow colour. The next entry therefore starts by adding lines at the end.
    ribbonInsert->setChecked(false);
    if (m_design.applyOption)
        optionApplyPanel->hide();
    placeUnappliedPanel();
    // The shown amount is positive while a memo still has something to apply. At zero, or with no
    // record shown, there is nothing to hand over and the command stays off.
    btnApplyPayment->setEnabled(recordShown() &&
                                openitem::amountOf(lblUnappliedAmount->text()) > Money());
}

// Takes the amount as display text and sets the label, both commands and the panel together.
// Applying needs view mode and an amount other than zero; the panel appears only if shown is true
// and placeUnappliedPanel agrees.
void OpenItemForm::setUnapplied(const QString& amount, bool shown) {
    lblUnappliedAmount->setText(amount);
    btnApplyPayment->setEnabled(mode() == View && !openitem::amountOf(amount).isZero());
    btnViewApplied->setEnabled(shown);
    m_unappliedShown = shown;
    placeUnappliedPanel();
}

void OpenItemForm::placeUnappliedPanel() {
    if (!m_design.unappliedPanel)
        return;
    // The panel's parent is the frame but its place is given in coordinates of the lines page, so
    // the point is converted. Raising it keeps the page from covering it.
    unappliedPanel->move(bkFrame2->mapTo(bkFrame, QPoint(pixels(m_panelLeft), pixels(1230))));
    unappliedPanel->raise();
    // The credit memo shows its options in place of the panel while it is entered.
    unappliedPanel->setVisible(m_unappliedShown && page() == 2 &&
                               !(m_design.applyOption && mode() != View));
}

// Ends whatever the editor was doing. Making the account box writable again is the important part:
// btnOK_Click then treats the next text as a new line and no longer as a change to a loaded one.
void OpenItemForm::clearLineEntry() {
    for (QLineEdit* b : {txtLineNo, txtAcctNo, txtAcctName, txtAmount}) {
        b->clear();
        b->setReadOnly(false);
        b->setEnabled(true);
        resetBackground(b);
    }
    // The loop has just removed the colour from all four boxes, so the line number, which is never
    // typed, gets its grey back.
    setBackground(txtLineNo, kGrey);
    for (QPushButton* b : btnbrowseAcct)
        b->setEnabled(true);
}

QWidget* OpenItemForm::lineGrid() const {
    return fGrid;
}

QWidget* OpenItemForm::itemNumberBox() const {
    return txtAcctNo;
}

void OpenItemForm::customerPanelPlaced(int page) {
    Q_UNUSED(page)
    resetBackground(txtCustNo);
    resetBackground(txtCustName);
}

void OpenItemForm::customerInquiry() {
    if (m_design.customerSearch)
        custfields::showCustomerInquiry(this, txtCustNo->text());
}

void OpenItemForm::pageShown() {
    // The panel is placed before the early return, because it has to appear in view mode and
    // disappear on the header page as well.
    placeUnappliedPanel();
    if (page() != 2 || mode() == View)
        return;
    // The party is fixed while the lines are entered; the header page makes it white again.
    setBackground(txtCustNo, kGrey);
    setBackground(txtCustName, kGrey);
    try {
        // The vendor's account is proposed only while there are no lines, so returning to this
        // page later does not put it into the editor of a document already begun.
        if (m_design.defaultAccount && fGrid->maxRows() == 0) {
            const Recordset vendor = desk::gServer->Get_sqlResult(
                QStringLiteral("SELECT defglacct FROM vendor WHERE uid = ?"), {txtCustNo->text()});
            if (!vendor.eof())
                txtAcctNo->setText(vendor.text(u"defglacct"));
        }
        if (m_design.applyOption && mode() == Add) {
            const Recordset sum = desk::gServer->Get_sqlResult(
                QStringLiteral("SELECT SUM(balance) AS sumbalance FROM soinv WHERE custno = ?"),
                {txtCustNo->text()});
            // Memos are stored negative and so reduce the sum. Invoices of 300.00 with an open
            // memo of 500.00 give -200.00, and option 2, the next sales invoice, is chosen; any
            // sum above zero chooses option 1, the available invoices. No rows count as 0.
            const double total =
                sum.eof() || sum.isNull(u"sumbalance") ? 0.0 : sum.toDouble(u"sumbalance");
            OptionApply[total > 0 ? 1 : 2]->setChecked(true);
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// --- void and print ---------------------------------------------------------------------------

bool OpenItemForm::refuseVoid(const QString& key) {
    // A memo is kept by its applications, an invoice by the payments naming it.
    const QString column = m_design.memo ? QStringLiteral("transnum") : QStringLiteral("invno");
    // Table and column names come from fixed texts and go into the statement, while the document
    // number is bound. One row is enough to refuse, and the message names the first row returned.
    const Recordset applied =
        desk::gServer->Get_sqlResult(QStringLiteral("SELECT transnum, type FROM %1 WHERE %2 = ?")
                                         .arg(m_design.paymentTable, column),
                                     {key});
    if (applied.eof())
        return false;
    information(QStringLiteral("There's a transaction associated with this %1. Transaction # : ")
                        .arg(m_design.documentName) +
                    applied.text(u"transnum") + QStringLiteral(" , Transaction Type : ") +
                    applied.text(u"type") +
                    QStringLiteral(". This %1 cannot be voided!").arg(m_design.documentName),
                this);
    return true;
}

QString OpenItemForm::postVoid(const QString& key, const QString& memo) {
    return (desk::gServer.get()->*m_design.voidDocument)(key, memo, desk::gUserId);
}

void OpenItemForm::printDocument() {
    if (!m_design.printType.isEmpty())
        desk::handToPrintProgram(m_design.printType, QStringLiteral("ArInvPrint"), txtUid->text(),
                                 this);
}

// --- side menu, remark, apply -----------------------------------------------------------------

void OpenItemForm::btnMuInvoiceHistory_Click() {
    const QString number = txtCustNo->text();
    if (number.isEmpty()) {
        information(QStringLiteral("Select a %1 first!").arg(m_design.partyLabel), this);
        return;
    }
    try {
        // The definition is copied, since this customer's number is added to it and the design's
        // own one must stay as it is for the next call.
        lookup::LookupDefinition d = m_design.historyList;
        // The design's header text ends with an open bracket, "(Customer No. :" for example, which
        // the number and the closing bracket complete.
        d.argHeaderPanelText += number + u')';
        // The type is qualified with the table's name and comes from the design, whereas the party
        // number is passed as a bound parameter.
        d.argExtendedWhere = QStringLiteral(" and custno = ? and %1.type='%2' ")
                                 .arg(m_design.frame.table, m_design.historyType);
        d.argExtendedParams = {number};
        // The result is not used: the list is for reading only and does not open the chosen
        // document.
        desk::pickFromLookup(this, d, {.hideShowAll = true, .newestOnTop = true});
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void OpenItemForm::btnRemark_Click() {
    txtRemark->setFocus();
    try {
        lookup::LookupDefinition d;
        d.argHeaderPanelText = QStringLiteral("Select a Remark");
        d.argSelectStr = QStringLiteral("select top 15");
        d.argTableName = QStringLiteral("soremark");
        d.argOrderBy = QStringLiteral("order by uid ");
        d.argUniqueField = QStringLiteral("uid");
        d.argUniqueFieldOp = QStringLiteral(">=");
        d.argUniqueFieldPos = QStringLiteral("1");
        // Column 2 is returned, so the pick is the remark's text and not its code, and it can go
        // straight into the box.
        d.argSelectFieldPos = QStringLiteral("2");
        d.argSelectedField = d.argDisplayingField = QStringLiteral("uid,uname");
        d.argSearchableCol = QStringLiteral("|1|2|");
        d.argFieldTitle = QStringLiteral("Remark Code|Remark");
        d.argFieldWidth = QStringLiteral("10,45");
        d.argFieldAlign = QStringLiteral("0,0");
        if (const auto pick = desk::pickFromLookup(this, d)) {
            txtRemark->setPlainText(*pick);
            // Moves on from the remark after a pick. Without one, the last line of the method puts
            // the focus back into the box.
            Module1::sendTabKey(txtRemark);
            return;
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    txtRemark->setFocus();
}

void OpenItemForm::btnViewApplied_Click() {
    try {
        // Starts from the shared list of a memo's applications and then replaces its layout. The
        // position-based settings below must agree with the columns of that definition and change
        // together with it.
        lookup::LookupDefinition d = doclookups::memoApplications(true);
        d.argExtendedParams = {txtUid->text()};
        // This form's own columns: narrower, the party shown, dates and amounts to the right.
        d.argDescFieldPos = QStringLiteral("8");
        d.argFieldWidth = QStringLiteral("0,9,9,9,12,9,9,9");
        d.argFieldAlign = QStringLiteral("0,0,1,0,0,0,1,1");
        d.argFieldColor.clear();
        d.argColDataType = QStringLiteral(",,d,,,,c,d");
        if (const auto pick = desk::pickFromLookup(this, d, {.hideShowAll = true}))
            showscreen(*pick);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void OpenItemForm::btnApplyPayment_Click() {
    // The stored memo is applied, never one being entered.
    if (mode() != View || !recordShown() ||
        openitem::amountOf(lblUnappliedAmount->text()) <= Money())
        return;
    try {
        QWidget* open = desk::openScreen(m_design.applyForm);
        auto* exit = open ? open->findChild<QPushButton*>(QStringLiteral("btnExit")) : nullptr;
        if (exit && !exit->isEnabled()) {
            information(m_design.applyBusyText, this);
            return;
        }
        if (open)
            open->close();
        handToApplication(txtUid->text(), false);
        // The application answers through the shared flag. If it was confirmed, the memo is read
        // again so that its reduced balance and status are shown.
        if (desk::gDialogOK)
            showscreen(txtUid->text());
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Opens the application form, puts the memo's number into it and runs it modally. Both
// btnApplyPayment_Click and recordSaved come through here; only the latter asks for the invoice
// box to be emptied.
void OpenItemForm::handToApplication(const QString& number, bool clearInvoice) {
    // Cleared before the form opens, so that a true value afterwards can only come from this run.
    desk::gDialogOK = false;
    QWidget* apply = desk::showScreen(m_design.applyForm, this);
    if (!apply)
        return;
    apply->setProperty("LinkTopic", m_design.applyContext);
    // The boxes are found by object name. If one is renamed in the application form, the search
    // returns null and the step is skipped without a message.
    if (auto* box = apply->findChild<QLineEdit*>(QStringLiteral("txtTransnum")))
        box->setText(number);
    if (clearInvoice)
        if (auto* box = apply->findChild<QLineEdit*>(QStringLiteral("txtInvNo")))
            box->clear();
    desk::runApplicationModal(apply);
}

// --- the party --------------------------------------------------------------------------------

void OpenItemForm::clearParty() {
    for (QLineEdit* b : {txtCustNo, txtCustName, txtBillToAddress1, txtBillToAddress2,
                         txtBillToCity, txtBillToState, txtBillToZip, txtTerms, txtSalesRep})
        b->clear();
    // With the last number forgotten, typing the same party again loads it afresh instead of being
    // taken as unchanged.
    m_lastPartyNo.clear();
}

// Fills the header from the customer or vendor record. False means that the party was not found or
// the server failed, and callers must then see to the focus; if it was not found, the party's
// boxes are already empty.
bool OpenItemForm::loadParty(const QString& number) {
    try {
        const Recordset row = m_design.receivables ? desk::gServer->Get_A_Customer(number)
                                                   : desk::gServer->Get_A_Vendor(number);
        if (row.eof()) {
            clearParty();
            txtCustNo->setFocus();
            return false;
        }
        // The number is taken from the record, so the box and the document carry it as it is
        // stored and not as it was typed.
        txtCustNo->setText(row.text(u"uid"));
        m_lastPartyNo = txtCustNo->text();
        txtCustName->setText(row.text(u"uname"));
        txtBillToAddress1->setText(row.text(u"address1"));
        txtBillToAddress2->setText(row.text(u"address2"));
        txtBillToCity->setText(row.text(u"city"));
        txtBillToState->setText(row.text(u"st"));
        txtBillToZip->setText(row.text(u"zip"));
        putStored(txtTerms, row.text(u"terms"));
        // Both dates start again from the document date whenever a party is loaded, replacing any
        // that were typed before.
        meinvdate[1]->setText(meinvdate[0]->text());
        meinvdate[2]->setText(meinvdate[0]->text());
        putStored(txtSalesRep, row.text(u"salesperson"));
        salesRepLeft();
        // Lets the filled boxes paint before a memo popup covers them. Waiting events run here
        // too, and a pending check of the party number then ends at once because m_lastPartyNo is
        // already set.
        QApplication::processEvents();
        if (m_design.receivables)
            Module1::showCustomerMemoPopup(m_lastPartyNo, 1, this);
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

// Runs after the number box is left and decides between loading, the lookup and a message. It does
// nothing while a search is open, when the box loses the focus for other reasons, or outside Add
// mode, where the party is fixed.
void OpenItemForm::partyNumberLeft() {
    if (desk::gSearchOpen || mode() != Add)
        return;
    const QString number = txtCustNo->text();
    if (number.isEmpty()) {
        clearParty();
        return;
    }
    // An unchanged number must not load again: that would put the party's terms, sales rep and
    // dates over what the user has typed since.
    if (number == m_lastPartyNo)
        return;
    if (m_party->isNumberOnFile(number)) {
        if (!loadParty(number)) {
            clearParty();
            bkTab->setCurrentIndex(0);
            txtCustNo->setFocus();
        }
        return;
    }
    // With the automatic popup an unknown customer leads to the lookup in place of the message.
    // Vendors always get the message.
    if (m_design.receivables && desk::gAutoCustPopup) {
        partyLookup(0);
        return;
    }
    Dialogs::message(
        m_design.partyLabel + QStringLiteral(" No : ") + number + QStringLiteral(" not found!"),
        title(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
    clearParty();
    bkTab->setCurrentIndex(0);
    txtCustNo->setFocus();
}

void OpenItemForm::partyNameLeft() {
    if (desk::gSearchOpen || mode() != Add)
        return;
    const QString number = txtCustNo->text();
    // With the popup on, a name alone is a valid way in: it opens the lookup by name. With it off,
    // a name without a number identifies nobody, and the party's boxes are emptied.
    const bool popup = m_design.receivables && desk::gAutoCustPopup;
    if (number.isEmpty() && !popup) {
        clearParty();
        return;
    }
    if (!number.isEmpty() && number == m_lastPartyNo)
        return;
    // A number that is on file wins over the name typed beside it. If it cannot be loaded, the
    // method goes on to the popup or the message.
    if (!number.isEmpty() && m_party->isNumberOnFile(number) && loadParty(number))
        return;
    if (popup) {
        if (!txtCustName->text().isEmpty())
            partyLookup(1);
        return;
    }
    Dialogs::message(
        m_design.partyLabel + QStringLiteral(" No : ") + number + QStringLiteral(" not found!"),
        title(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
    clearParty();
    bkTab->setCurrentIndex(0);
    txtCustNo->setFocus();
}

void OpenItemForm::partyLookup(int index) {
    QLineEdit* from = index == 0 ? txtCustNo : txtCustName;
    try {
        // Index 0 starts from the typed number in number order, index 1 from the typed name in
        // name order. Either way column 1, the number, is returned, so loadParty can take the
        // result.
        lookup::LookupDefinition d;
        d.argHeaderPanelText = m_design.receivables ? QStringLiteral("Select Customer")
                                                    : QStringLiteral("Select Vendor");
        d.argStartID = index == 0 ? txtCustNo->text() : QString();
        d.argStartDesc = index == 0 ? QString() : txtCustName->text() + u' ';
        d.argSelectStr = QStringLiteral("select top 15");
        d.argTableName = m_design.partyTable;
        d.argOrderBy = index == 0 ? QStringLiteral("order by uid ")
                                  : QStringLiteral("order by uname ASC ,uid");
        d.argAscDes = index == 0 ? QString() : QStringLiteral("ASC");
        d.argUniqueField = QStringLiteral("uid");
        d.argUniqueFieldOp = QStringLiteral(">=");
        d.argUniqueFieldPos = QStringLiteral("1");
        d.argSelectFieldPos = QStringLiteral("1");
        if (index == 1) {
            d.argDescField = QStringLiteral("uname");
            d.argDescFieldOp = QStringLiteral(">=");
            d.argDescFieldPos = QStringLiteral("2");
        }
        d.argSelectedField = d.argDisplayingField =
            QStringLiteral("uid,uname,tel,address1,city,st,zip");
        d.argSearchableCol = QStringLiteral("|1|2|3|4|5|6|7|");
        d.argFieldTitle = QStringLiteral("%1 No|Name|Telephone #|Address|City|State|Zip Code")
                              .arg(m_design.partyLabel);
        d.argFieldWidth = QStringLiteral("10,20,10,10,8,4,7");
        d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,0");
        d.argFieldColor = QStringLiteral("2,1,,,,,3,");
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), this);
        dlg.set_InitialArgument(d);
        // Only the vendor lookup offers to add a record, which starts from the number typed here.
        if (!m_design.receivables)
            desk::offerAdd(dlg, QStringLiteral("Vendor"), txtCustNo->text());
        desk::gDialogOK = false;
        Dialogs::execDialog(dlg);
        if (dlg.dialogOK()) {
            const QString picked = dlg.dialogText();
            if (!picked.isEmpty() && !loadParty(picked)) {
                txtCustNo->setFocus();
                return;
            }
            // A party was taken, so entry goes on at the memo box, the next free field after the
            // party's two.
            if (txtMemo->isEnabled())
                txtMemo->setFocus();
            return;
        }
        // After a cancelled lookup both boxes are emptied. An unknown number left in place would
        // open the lookup again each time its box is left.
        if (m_design.receivables && desk::gAutoCustPopup) {
            txtCustNo->clear();
            txtCustName->clear();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    if (from->isEnabled())
        from->setFocus();
}

void OpenItemForm::termsLeft() {
    if (desk::gSearchOpen || txtTerms->text().isEmpty())
        return;
    // The code is put in capitals before the server is asked, so the checked text is also the one
    // that is stored.
    txtTerms->setText(txtTerms->text().toUpper());
    QString description;
    const QString answer = desk::gServer->Gets_Description(
        QStringLiteral("terms"), QStringLiteral("uid"), QStringLiteral("uname"), txtTerms->text(),
        description, QStringLiteral("Term Code :"));
    // An empty answer means that the code exists; otherwise the answer is the message to show. A
    // disabled box is not judged, so an old document keeps a code that has since been deleted.
    if (answer.isEmpty() || !txtTerms->isEnabled())
        return;
    Dialogs::message(answer, QString(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
    txtTerms->clear();
    txtTerms->setFocus();
}

// Also called directly by fillFields and loadParty to show the name beside the code. That is why
// an unknown code leads to a message only when the box is enabled and a document is being entered;
// in view mode the name just stays empty.
void OpenItemForm::salesRepLeft() {
    txtSalesRep->setText(txtSalesRep->text().toUpper());
    if (desk::gSearchOpen || txtSalesRep->text().isEmpty())
        return;
    QString description;
    const QString answer = desk::gServer->Gets_Description(
        QStringLiteral("employee"), QStringLiteral("uid"), QStringLiteral("uname"),
        txtSalesRep->text(), description, QStringLiteral("Salesperson Code :"));
    if (answer.isEmpty()) {
        lblSalesRepName->setText(description);
        return;
    }
    lblSalesRepName->clear();
    if (!txtSalesRep->isEnabled() || mode() == View)
        return;
    Dialogs::message(answer, QString(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
    txtSalesRep->clear();
    txtSalesRep->setFocus();
}

void OpenItemForm::codeLookup(bool terms) {
    QLineEdit* target = terms ? txtTerms : txtSalesRep;
    try {
        lookup::LookupDefinition d;
        d.argHeaderPanelText =
            terms ? QStringLiteral("Select Terms") : QStringLiteral("Select Salesperson");
        d.argStartID = target->text();
        d.argSelectStr = QStringLiteral("select top 15");
        d.argTableName = terms ? QStringLiteral("terms") : QStringLiteral("employee");
        d.argOrderBy = QStringLiteral("order by uid ");
        d.argUniqueField = QStringLiteral("uid");
        d.argUniqueFieldOp = QStringLiteral(">=");
        d.argUniqueFieldPos = QStringLiteral("1");
        d.argSelectFieldPos = QStringLiteral("1");
        d.argSelectedField = d.argDisplayingField = QStringLiteral("uid,uname");
        d.argSearchableCol = QStringLiteral("|1|2|");
        d.argFieldTitle = terms ? QStringLiteral("Term Code|Description")
                                : QStringLiteral("Saleperson Code|Name");
        d.argFieldWidth = QStringLiteral("15,25");
        d.argFieldAlign = QStringLiteral("0,0");
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), this);
        dlg.set_InitialArgument(d);
        // Offers to add the missing code, in capitals as the checks for leaving the box would
        // write it.
        desk::offerAdd(dlg, terms ? QStringLiteral("Terms") : QStringLiteral("SalesRep"),
                       target->text().toUpper());
        desk::gDialogOK = false;
        Dialogs::execDialog(dlg);
        if (dlg.dialogOK()) {
            // A text set by code sends no focus event, so the check for leaving the box is called
            // right after it. For a sales rep this also brings up the name.
            putStored(target, dlg.dialogText());
            if (terms) {
                termsLeft();
                if (txtSalesRep->isEnabled())
                    txtSalesRep->setFocus();
            } else {
                salesRepLeft();
                if (m_design.receivablesFields && txtDept->isEnabled())
                    txtDept->setFocus();
            }
            return;
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    target->setFocus();
}

void OpenItemForm::dateLeft(QLineEdit* box) {
    if (mode() == View)
        return;
    // An empty or invalid date is replaced by today's, so the box never keeps a text that boxDate
    // cannot read.
    if (box->text().trimmed().isEmpty() || !Module1::validateDateField(box, 0))
        box->setText(today());
}

// --- the lines --------------------------------------------------------------------------------

bool OpenItemForm::loadAccount(const QString& number) {
    // The account must also be of the form's type: with "Income" on a receivables form, the number
    // of an expense account counts as not found. On false both boxes are left untouched, and the
    // caller decides what to clear.
    const Recordset row = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT uid, uname FROM glacct WHERE uid = ? AND accttype = ?"),
        {number, m_design.accountType});
    if (row.eof())
        return false;
    txtAcctNo->setText(row.text(u"uid"));
    txtAcctName->setText(row.text(u"uname"));
    return true;
}

void OpenItemForm::acctTyped(QLineEdit* box, int key) {
    const bool byNumber = box == txtAcctNo;
    QLineEdit* other = byNumber ? txtAcctName : txtAcctNo;
    try {
        const QString typed = box->text();
        // Deleting must not complete the text, or the removed characters would come straight back.
        // Only the other box is looked after: it is emptied as soon as the remaining text no
        // longer names an account.
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            if (byNumber ? !desk::gServer->is_AcctNo_Exist(typed, m_design.accountType)
                         : !desk::gServer->is_AcctName_Exist(typed, m_design.accountType))
                other->clear();
            return;
        }
        if (!desk::gAutoCustSearch)
            return;
        // The first account of the form's type at or after the typed text, its tail selected.
        const int caret = box->cursorPosition();
        const Recordset first =
            byNumber
                ? desk::gServer->Get_Any_First_AcctNo(typed, m_design.accountType)
                : desk::gServer->Get_Any_First_AcctName(typed, QString(), m_design.accountType);
        const QString found = first.eof() ? QString() : first.text(byNumber ? u"uid" : u"uname");
        // The found text must begin with what stands before the caret. For "49" the first account
        // at or after it may be "5000"; "50" differs from "49", so nothing is completed and the
        // other box is emptied.
        if (typed.isEmpty() || found.left(caret).compare(typed.left(caret), Qt::CaseInsensitive)) {
            other->clear();
            return;
        }
        box->setText(found);
        other->setText(first.text(byNumber ? u"uname" : u"uid"));
        // Typing "40" when the first match is "4010" puts "4010" in the box with "10" selected, so
        // the next key overwrites the proposal. The length reaches past the end, and Qt cuts it
        // there.
        box->setSelection(caret, int(found.size()));
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void OpenItemForm::acctNoLeft() {
    // A read-only account belongs to a loaded line and was checked when it was entered, so it is
    // not looked up again.
    if (desk::gSearchOpen || mode() == View || txtAcctNo->isReadOnly())
        return;
    try {
        const QString number = txtAcctNo->text();
        // The number decides for both boxes: a name typed without one does not make a line, and
        // the whole editor is emptied.
        if (number.isEmpty()) {
            clearLineEntry();
            return;
        }
        if (loadAccount(number))
            return;
        Dialogs::message(QStringLiteral("Account No : ") + number + QStringLiteral(" not found!"),
                         title(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
        if (m_design.receivables) {
            clearLineEntry();
        } else {
            // A payables line keeps what was typed beside the account: only the account goes.
            txtAcctNo->clear();
            txtAcctName->clear();
        }
        bkTab->setCurrentIndex(1);
        txtAcctNo->setFocus();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void OpenItemForm::acctLookup(int index) {
    QLineEdit* from = index == 0 ? txtAcctNo : txtAcctName;
    try {
        lookup::LookupDefinition d;
        d.argHeaderPanelText = QStringLiteral("Select G/L Account (%1)").arg(m_design.accountType);
        d.argStartID = index == 0 ? txtAcctNo->text() : QString();
        d.argStartDesc = index == 0 ? QString() : txtAcctName->text() + u' ';
        d.argSelectStr = QStringLiteral("select top 15");
        d.argTableName = QStringLiteral("glacct");
        // The list is limited to the same account type loadAccount asks for, so an account picked
        // here is not refused afterwards.
        d.argExtendedWhere = QStringLiteral(" and accttype = ?");
        d.argExtendedParams = {m_design.accountType};
        d.argOrderBy = index == 0 ? QStringLiteral("order by uid ")
                                  : QStringLiteral("order by uname ASC ,uid");
        d.argAscDes = index == 0 ? QString() : QStringLiteral("ASC");
        d.argUniqueField = QStringLiteral("uid");
        d.argUniqueFieldOp = QStringLiteral(">=");
        d.argUniqueFieldPos = QStringLiteral("1");
        d.argSelectFieldPos = QStringLiteral("1");
        if (index == 1) {
            d.argDescField = QStringLiteral("uname");
            d.argDescFieldOp = QStringLiteral(">=");
            d.argDescFieldPos = QStringLiteral("2");
        }
        d.argSelectedField = d.argDisplayingField = QStringLiteral("uid,uname,accttype");
        d.argSearchableCol = QStringLiteral("|1|2|3|");
        d.argFieldTitle = QStringLiteral("G/L Account No|Name|Account Type");
        d.argFieldWidth = QStringLiteral("15,20,10");
        d.argFieldAlign = QStringLiteral("0,0,0");
        d.argFieldColor = QStringLiteral("2,1,3");
        if (const auto pick = desk::pickFromLookup(this, d)) {
            const QString picked = *pick;
            if (!picked.isEmpty() && !loadAccount(picked)) {
                txtAcctNo->setFocus();
                return;
            }
            // The account is settled, so entry goes on with the amount. When the lookup is
            // cancelled, the focus returns to the box it was opened from.
            if (txtAmount->isEnabled())
                txtAmount->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    if (from->isEnabled())
        from->setFocus();
}

void OpenItemForm::amountLeft() {
    if (txtAmount->isReadOnly() || txtAmount->text().isEmpty())
        return;
    // A text that is no amount stays as it stands, for the line's OK to refuse.
    if (const std::optional<Money> amount = desk::moneyIn(txtAmount))
        txtAmount->setText(amountText(*amount));
}

void OpenItemForm::btnOK_Click() {
    if (mode() == View)
        return;
    // This also ends the empty case quickly: merely reaching OK calls this method, and a click
    // that follows the accepting focus finds both boxes already cleared and adds no second line.
    if (txtAcctNo->text().isEmpty() && txtAcctName->text().isEmpty()) {
        txtAcctNo->setFocus();
        return;
    }
    // Leaving the box would read pasted text as 0: it is refused before.
    if (!desk::numberBoxesValid(txtAmount->parentWidget(), true))
        return;
    // The amount is brought into its display form first, so the grid receives the same format that
    // fillFields writes. An empty text stays empty and is refused by the parse below.
    amountLeft();
    if (!Money::parse(txtAmount->text())) {
        information(QStringLiteral("Amount is required!"), this);
        txtAmount->setFocus();
        return;
    }
    // Finds the row for the line, in this order: the first row of an empty grid, the row of a
    // loaded line, an inserted row in insert mode, or a new one at the end. A loaded line must be
    // tested before insert mode, or changing it would insert a copy.
    const bool loaded = txtAcctNo->isReadOnly();
    int row = 0;
    if (fGrid->maxRows() == 0) {
        fGrid->setMaxRows(1);
        row = 1;
        fGrid->setActiveCell(1, row);
    } else if (loaded) {
        row = txtLineNo->text().toInt();
    } else if (m_insertMode && fGrid->activeRow() >= 1) {
        row = fGrid->activeRow();
        fGrid->setActiveCell(1, row);
        fGrid->insertActiveRows(1);
        // The active cell follows the line that was pushed down. Inserting at row 2 moves the old
        // line to 3 and makes 3 active, so the next new line goes between them and several keep
        // the order in which they were typed.
        fGrid->setActiveCell(1, row + 1);
    } else {
        row = fGrid->maxRows() + 1;
        fGrid->setMaxRows(row);
        fGrid->setActiveCell(1, row);
    }
    fGrid->setText(AcctNo, row, txtAcctNo->text());
    fGrid->setText(AcctName, row, txtAcctName->text());
    fGrid->setText(Amount, row, txtAmount->text());
    // In Edit mode each accepted line is marked "Y". AutoNum is left alone: a changed line keeps
    // its stored number, and a new one has none.
    fGrid->setText(EditFlag, row, mode() == Edit ? QStringLiteral("Y") : QString());
    recomputeTotal();
    clearLineEntry();
    if (row > 4)
        fGrid->setTopRow(row - 4);
    if (txtAcctNo->isEnabled())
        txtAcctNo->setFocus();
}

// Copies a grid line into the editor. During entry only its amount can then be changed: the
// account becomes read-only, which is also the sign that btnOK_Click, acctNoLeft and amountEdge
// use to recognise a loaded line. A position outside the lines, such as the header row 0, is
// ignored.
void OpenItemForm::loadLine(int col, int row, bool moveFocus) {
    if (col < 1 || row < 1 || row > fGrid->maxRows())
        return;
    fGrid->setActiveCell(col, row);
    // btnOK_Click writes the line back to the row named here, whichever cell of the grid is active
    // by then.
    txtLineNo->setText(QString::number(row));
    txtAcctNo->setText(fGrid->getText(AcctNo, row));
    txtAcctName->setText(fGrid->getText(AcctName, row));
    txtAmount->setText(fGrid->getText(Amount, row));
    txtAcctNo->setReadOnly(true);
    setBackground(txtAcctNo, kGrey);
    txtLineNo->setEnabled(false);
    txtAcctName->setEnabled(false);
    setBackground(txtAcctName, kGrey);
    const bool entry = mode() != View;
    for (QPushButton* b : btnbrowseAcct)
        b->setEnabled(!entry);
    txtAmount->setEnabled(entry);
    if (entry)
        resetBackground(txtAmount);
    else
        setBackground(txtAmount, kGrey);
    if (!moveFocus)
        return;
    // A click on the amount goes straight into its box. In the other columns, or in view mode, the
    // grid takes the focus so that its arrow keys keep walking the lines.
    if (col == Amount && txtAmount->isEnabled())
        txtAmount->setFocus();
    else if (col == AcctNo || col == AcctName || col == Amount)
        fGrid->setFocus();
}

void OpenItemForm::amountEdge(bool left) {
    // A line typed but not yet accepted stays in the editor; an empty editor takes the grid's
    // active line.
    const bool typedLine =
        !txtAcctNo->isReadOnly() && !(txtAcctNo->text().isEmpty() &&
                                      txtAcctName->text().isEmpty() && txtAmount->text().isEmpty());
    // The left edge goes to the previous field and the right edge to the next, as Shift+Tab and
    // Tab would.
    focusNextPrevChild(!left);
    const int row = fGrid->activeRow();
    // The line is loaded without taking the focus, which has just been moved. The active column
    // may be below 1, and loadLine would refuse it, so 1 is the least passed on.
    if (!typedLine && !txtAcctNo->isReadOnly() && row >= 1 && row <= fGrid->maxRows())
        loadLine(std::max(fGrid->activeCol(), 1), row, false);
}

void OpenItemForm::moveLine(int step) {
    const int row = fGrid->activeRow() + step;
    if (row < 1 || row > fGrid->maxRows())
        return;
    fGrid->setActiveCell(Amount, row);
    if (row > 10)
        fGrid->setTopRow(row - 9);
    else
        fGrid->setTopRow(1);
    loadLine(Amount, row);
}

// Adds up the grid and refreshes the total box. If an amount cannot be read, its line is named,
// the old total stays and false is returned, which is what stops checkFields.
bool OpenItemForm::recomputeTotal() {
    QStringList amounts;
    for (int row = 1; row <= fGrid->maxRows(); ++row)
        amounts.append(fGrid->getText(Amount, row));
    int bad = 0;
    const std::optional<Money> total = openitem::lineTotal(amounts, &bad);
    if (!total) {
        information(QStringLiteral("Number Error ! Line # : ") + QString::number(bad) +
                        QStringLiteral(" Check the line then try again!"),
                    this);
        return false;
    }
    totTotAmt->setText(amountText(*total));
    return true;
}

void OpenItemForm::btnRemove_Click() {
    if (mode() == View)
        return;
    const int row = fGrid->activeRow();
    if (row >= 1 && row <= fGrid->maxRows()) {
        Dialogs::beep();
        // A stored line has its number in AutoNum and is kept in the grid in Edit mode, so that
        // the save still receives it. A line added during this edit has no number and can be
        // deleted like those of a new document.
        if (mode() == Edit && !fGrid->getText(AutoNum, row).isEmpty()) {
            information(QStringLiteral("Cannot delete saved items in the Edit Mode! To delete the "
                                       "line, you need to enter 0 (zero amount) in the amount "
                                       "field. System will delete the lines with zero amount "
                                       "when you save this %1.")
                            .arg(m_design.savedLineName),
                        this);
        } else if (Dialogs::message(QStringLiteral("Delete Current Row :") + QString::number(row) +
                                        QStringLiteral(" ?"),
                                    QStringLiteral("Confirm Delete"), MsgIcon::Question,
                                    MsgButtons::YesNo, MsgAnswer::No, this) == MsgAnswer::Yes) {
            fGrid->setActiveCell(1, row);
            fGrid->deleteActiveRow();
        }
    }
    // Runs whatever the answer was, so the editor is emptied even when the line stays. A line that
    // was loaded must not remain there with the row number it had before a deletion.
    recomputeTotal();
    clearLineEntry();
    if (txtAcctNo->isEnabled())
        txtAcctNo->setFocus();
}

// --- events -----------------------------------------------------------------------------------

bool OpenItemForm::eventFilter(QObject* watched, QEvent* event) {
    // Null for the OK button, which is why its case is tested first and the other branches all ask
    // for a box.
    auto* box = qobject_cast<QLineEdit*>(watched);
    const QEvent::Type type = event->type();
    if (watched == btnOK && type == QEvent::FocusIn) {
        // OK accepts the line when it merely gets the focus.
        QTimer::singleShot(0, this, [this] {
            if (QApplication::focusWidget() == btnOK)
                btnOK_Click();
        });
    } else if (box && type == QEvent::FocusOut && leftTheBox(event)) {
        // These checks may show a message or set the focus, which would interfere with a focus
        // change still under way, so they run from the event loop afterwards. The amount and the
        // dates are handled at once.
        if (box == txtCustNo)
            QTimer::singleShot(0, this, &OpenItemForm::partyNumberLeft);
        else if (box == txtCustName)
            QTimer::singleShot(0, this, &OpenItemForm::partyNameLeft);
        else if (box == txtTerms)
            QTimer::singleShot(0, this, &OpenItemForm::termsLeft);
        else if (box == txtSalesRep)
            QTimer::singleShot(0, this, &OpenItemForm::salesRepLeft);
        else if (box == txtAcctNo || box == txtAcctName)
            QTimer::singleShot(0, this, &OpenItemForm::acctNoLeft);
        else if (box == txtAmount)
            amountLeft();
        else if (box == meinvdate[0] || box == meinvdate[1] || box == meinvdate[2])
            dateLeft(box);
    } else if (box && type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool entry = mode() != View;
        if (key->key() == Qt::Key_F2 && entry) {
            if (box == txtAcctNo || box == txtAcctName) {
                acctLookup(box == txtAcctNo ? 0 : 1);
                return true;
            }
            if (box == txtTerms || box == txtSalesRep) {
                codeLookup(box == txtTerms);
                return true;
            }
            for (int i = 0; i < 3; ++i)
                if (box == meinvdate[i]) {
                    btnCal[i]->click();
                    return true;
                }
        }
        if (box == txtAmount && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            // Up or Down first writes the changed amount of a loaded line back to its row. The
            // active row does not move by that, so moveLine then steps from the line just
            // accepted.
            if (entry && txtAcctNo->isReadOnly() && !txtAmount->text().isEmpty())
                btnOK_Click();
            moveLine(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        // Left and Right leave the amount only from its edge: Left with the caret at 0, Right with
        // it behind the last character, so at 5 for "12.50". Inside the text or with a selection
        // they move the caret as usual.
        if (box == txtAmount && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) &&
            !box->hasSelectedText() &&
            box->cursorPosition() == (key->key() == Qt::Key_Left ? 0 : box->text().size())) {
            amountEdge(key->key() == Qt::Key_Left);
            return true;
        }
        // Enter in an empty account box is used up here, so neither the box nor the base class
        // receives it and the focus stays where it is.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier && box == txtAcctNo && box->text().isEmpty())
            return true;
    } else if ((box == txtAcctNo || box == txtAcctName) && type == QEvent::KeyRelease &&
               mode() != View && !box->isReadOnly() && box->isEnabled()) {
        // Completion runs on release, when the box already holds the typed character. The keys
        // listed do not change the text; completing after them would put back a proposal or select
        // its tail again while the user is only moving about.
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k != Qt::Key_Escape && k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Left &&
            k != Qt::Key_Right && k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_F2 &&
            k != Qt::Key_Shift)
            acctTyped(box, k);
    } else if (box == txtAcctNo && type == QEvent::MouseButtonPress && !txtAcctNo->isReadOnly()) {
        // A click into a free account box starts the line afresh, with the name and amount emptied
        // too. The event still goes on to the box, so the caret is set as usual.
        clearLineEntry();
    }
    return DocumentForm::eventFilter(watched, event);
}
