/*
 * Runs the dialog that asks for a bank code and prints or previews that account's latest
 * reconciliation. The code gets into the box by typing or by the lookup (button or F2), and
 * validateCodeField turns it into a name in Label2 or an error text there. Printing validates
 * again, reads the reconciliation and company name, shows date and balance in the two Text2
 * fields, and only then hands a page-writing lambda to PagedReport. Form_Load has to supply the
 * database first; without it no code is found and nothing is printed.
 */
#include "reports/bankrecrpt/br_rptbankrec.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/DbError.h"
#include "base/NumberFormat.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PagedReport.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "reports/bankrecrpt/ReconciliationPages.h"
#include "ui/BusyCursor.h"
#include "ui/WindowPlacement.h"

// The runner starts as the real lookup dialog, and setLookupRunner can replace it later. Child
// widgets are created with a parent or placed in a parented layout, so Qt deletes them with the
// dialog.
br_rptbankrec::br_rptbankrec(QWidget* parent) : QDialog(parent), m_runner(report::runLookupDialog) {
    using WindowPlacement::pixels;
    setObjectName(QStringLiteral("br_rptbankrec"));
    setWindowTitle(QStringLiteral(" Bank Reconciliation Report"));
    setMinimumSize(pixels(4485, 2805));

    auto* printerRow = new QHBoxLayout;
    auto* printerLabel = new QLabel(QStringLiteral("Printer :"), this);
    printerLabel->setObjectName(QStringLiteral("Label1_0"));
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumWidth(pixels(3555));
    printerRow->addWidget(printerLabel);
    printerRow->addWidget(cmb_printers, 1);
    // activated comes only from a choice by the user, so filling the list in Form_Load does not
    // count as choosing a printer.
    connect(cmb_printers, &QComboBox::activated, this,
            [this] { report::choosePrinter(cmb_printers); });

    Frame1 = new QGroupBox(QStringLiteral("Select Bank Code"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { color: #FF0000; }"));
    auto* grid = new QGridLayout(Frame1);
    auto* codeLabel = new QLabel(QStringLiteral("Bank Code :"), Frame1);
    codeLabel->setObjectName(QStringLiteral("Label1_13"));
    tbox = new QLineEdit(Frame1);
    tbox->setObjectName(QStringLiteral("tbox_0"));
    tbox->setMaxLength(10);
    tbox->setMinimumWidth(pixels(1035));
    btnbrowseCust = new QPushButton(QStringLiteral("..."), Frame1);
    btnbrowseCust->setObjectName(QStringLiteral("btnbrowseCust_0"));
    btnbrowseCust->setFixedWidth(pixels(285));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
    // then press one. It is turned off on the four buttons because Enter is meant to move on from
    // the fields.
    btnbrowseCust->setAutoDefault(false);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(tbox);
    codeRow->addWidget(btnbrowseCust);
    codeRow->addStretch();
    Label2 = new QLabel(Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: #0000FF;"));
    Label2->setMinimumWidth(pixels(2535));
    auto* dateLabel = new QLabel(QStringLiteral("Last Reconciled :"), Frame1);
    dateLabel->setObjectName(QStringLiteral("Label1_17"));
    auto* balanceLabel = new QLabel(QStringLiteral("Last  Balance:"), Frame1);
    balanceLabel->setObjectName(QStringLiteral("Label1_16"));
    for (int i = 0; i < 2; ++i) {
        Text2[i] = new QLineEdit(Frame1);
        Text2[i]->setObjectName(QStringLiteral("Text2_%1").arg(i));
        // Display only: the values are set by a print run and cleared when another code is
        // accepted.
        Text2[i]->setEnabled(false);
        Text2[i]->setMinimumWidth(pixels(1245));
    }
    grid->addWidget(codeLabel, 0, 0);
    grid->addLayout(codeRow, 0, 1, 1, 2);
    grid->addWidget(Label2, 1, 1, 1, 2);
    grid->addWidget(dateLabel, 2, 1);
    grid->addWidget(balanceLabel, 2, 2);
    grid->addWidget(Text2[0], 3, 1);
    grid->addWidget(Text2[1], 3, 2);

    auto* buttons = new QHBoxLayout;
    // The position carries the meaning: 0 prints and 1 previews, which btnPrint_Click turns into
    // the preview flag.
    const QString captions[2] = {QStringLiteral("&Print"), QStringLiteral("Print Pre&view")};
    for (int i = 0; i < 2; ++i) {
        btnPrint[i] = new QPushButton(captions[i], this);
        btnPrint[i]->setObjectName(QStringLiteral("btnPrint_%1").arg(i));
        btnPrint[i]->setAutoDefault(false);
        btnPrint[i]->setMinimumSize(pixels(1245, 405));
        buttons->addWidget(btnPrint[i]);
        connect(btnPrint[i], &QPushButton::clicked, this, [this, i] { btnPrint_Click(i); });
    }
    buttons->addStretch();
    btnexit = new QPushButton(QStringLiteral("E&xit"), this);
    btnexit->setObjectName(QStringLiteral("btnexit"));
    btnexit->setAutoDefault(false);
    btnexit->setMinimumSize(pixels(1065, 405));
    buttons->addWidget(btnexit);
    connect(btnexit, &QPushButton::clicked, this, &QDialog::close);
    connect(btnbrowseCust, &QPushButton::clicked, this, &br_rptbankrec::btnbrowseCust_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printerRow);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);

    setTabOrder(cmb_printers, tbox);
    setTabOrder(tbox, btnbrowseCust);
    setTabOrder(btnbrowseCust, btnPrint[0]);
    setTabOrder(btnPrint[0], btnPrint[1]);
    setTabOrder(btnPrint[1], btnexit);
    // Routes the box's key presses and focus changes through eventFilter, which supplies F2 and
    // the check on leaving the box.
    tbox->installEventFilter(this);
    report::EnterMovesOn::install(this, {cmb_printers, tbox});
}

// The pointer is kept but not owned, so the database must outlive its use by this form. A failure
// while listing printers is shown and then passed over: the form still opens.
void br_rptbankrec::Form_Load(DirectTable* database) {
    m_db = database;
    Module1::centerForm(this);
    try {
        report::fillPrinterList(cmb_printers);
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
    }
    cmb_printers->setFocus();
}

lookup::LookupDefinition br_rptbankrec::bankLookup() {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select Bank");
    d.argSelectStr = QStringLiteral("select top 15");
    d.argTableName = QStringLiteral("glacct");
    // Begins with "and" because it extends a condition rather than opening one; it limits the list
    // to accounts of type Bank.
    d.argExtendedWhere = QStringLiteral(" and accttype='Bank'");
    d.argOrderBy = QStringLiteral("order by uid ");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = QStringLiteral("uid,uname");
    d.argDisplayingField = QStringLiteral("uid,uname");
    d.argSearchableCol = QStringLiteral("|1|2|");
    d.argFieldTitle = QStringLiteral("Bank Code|Name");
    d.argFieldWidth = QStringLiteral("15,30");
    d.argFieldAlign = QStringLiteral("0,0");
    d.argFieldColor = QStringLiteral("2,1,");
    return d;
}

bool br_rptbankrec::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tbox) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
            // F2 is used up here and does not reach the box. The focus event below is only
            // observed and goes on, because the line edit needs it for its own state.
            btnbrowseCust_Click();
            return true;
        }
        if (event->type() == QEvent::FocusOut)
            tbox_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

bool br_rptbankrec::validateCodeField() {
    // The trimmed text is written back to the box, so callers that read it after this check get
    // the code that was looked up.
    tbox->setText(tbox->text().trimmed());
    if (tbox->text().isEmpty()) {
        Label2->clear();
        return false;
    }
    // A lookup that fails reads as an account that is not there.
    std::optional<QString> name;
    // The name stays unset when there is no database or no row, and both give the "not exist"
    // text. An account whose uname is NULL still counts as found, with an empty name.
    try {
        if (m_db) {
            Recordset rs = m_db->connection().query(
                QStringLiteral("SELECT uname FROM glacct WHERE uid = ?"), {tbox->text()});
            if (!rs.eof())
                name = Module1::nullToEmpty(rs.value(u"uname"));
        }
    } catch (const std::exception&) {
        name.reset();
    }
    Label2->setText(name.value_or(QStringLiteral("** Not Exist **")));
    return name.has_value();
}

// An empty box returns before the check, so the label and both fields stay as they were. A found
// code clears date and balance, since they belong to the last run; an unknown code leaves them.
void br_rptbankrec::tbox_LostFocus() {
    if (tbox->text().trimmed().isEmpty())
        return;
    if (validateCodeField()) {
        Text2[0]->clear();
        Text2[1]->clear();
    }
}

void br_rptbankrec::btnbrowseCust_Click() {
    lookup::LookupDefinition d = bankLookup();
    // The code typed so far is passed along as the starting point of the list.
    d.argStartID = tbox->text();
    // An empty runner gives the same result as a lookup left without a choice: the code stays and
    // the focus returns to the box.
    const std::optional<QString> picked = m_runner ? m_runner(d) : std::nullopt;
    if (!picked) {
        tbox->setFocus();
        return;
    }
    tbox->setText(*picked);
    // If the box had the focus, as with F2, moving it on triggers tbox_LostFocus, which looks up
    // the picked code.
    btnPrint[0]->setFocus();
}

void br_rptbankrec::btnPrint_Click(int index) {
    BusyCursor busy;
    printBankReconciliation(index != 0);
}

bool br_rptbankrec::printBankReconciliation(bool previewFlag) {
    const report::ReportOptions options = report::ReportProgram::options();
    // Comes before all else because it trims the code read next and fills Label2, whose text goes
    // into the page head as the bank's name.
    if (!validateCodeField())
        return false;
    const QString account = tbox->text();
    report::PageSetup setup;
    setup.device = cmb_printers->currentText();
    setup.options = options;
    setup.marginTop = 1700;
    std::optional<bankrec::Reconciliation> rec;
    QString company;
    // The reconciliation and company are read before any output begins, so an error here leaves no
    // half-built report behind.
    try {
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        rec = bankrec::findReconciliation(reader, account);
        company = bankrec::companyName(reader);
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
        return false;
    }
    if (!rec) {
        // No reconciliation yet: nothing to report on.
        Text2[0]->setText(QStringLiteral("N/A"));
        Text2[1]->setText(QStringLiteral("N/A"));
        return false;
    }
    // Filled before the run, so they show the reported statement even when the output itself does
    // not succeed.
    Text2[0]->setText(NumberFormat::formatDate(rec->statementDate, u"mm/dd/yy"));
    Text2[1]->setText(NumberFormat::format(rec->endBalance, u"###,###.00"));
    const report::PageHeader header =
        bankrec::reconciliationHeader(company, Label2->text(), rec->statementDate);
    report::PagedReport paged;
    // The first reader ended with its try block, so the pages get a new one. The lambda refers to
    // rec and the form by reference and must not be kept beyond this call.
    return paged.run(setup, header, previewFlag, [&](page::PageWriter& w) {
        report::ReportReader reader(m_db->connection());
        bankrec::writeReconciliation(w, reader, *rec);
    });
}
