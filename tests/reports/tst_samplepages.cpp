#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "base/Clock.h"
#include "base/CompanyInfo.h"
#include "base/Connection.h"
#include "base/IniFile.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/PagedReport.h"
#include "common/report/PeriodRange.h"
#include "common/report/ReportReader.h"
#include "common/report/SheetReport.h"
#include "reports/adjustrpt/inv_rptinvaj.h"
#include "reports/aging/AgingModel.h"
#include "reports/aging/AgingPageHeader.h"
#include "reports/aging/DetailPages.h"
#include "reports/aging/PayablesModel.h"
#include "reports/aging/PayablesPages.h"
#include "reports/apaged/ap_rptapage.h"
#include "reports/aphistory/ap_rptap1.h"
#include "reports/appayrpt/r_sales.h"
#include "reports/araged/ar_rptarage.h"
#include "reports/bankrecrpt/ReconciliationPages.h"
#include "reports/bankrecrpt/br_rptbankrec.h"
#include "reports/cmhistory/ar_rptar2.h"
#include "reports/common/GroupedListing.h"
#include "reports/common/OpenOrders/OpenOrderCriteria.h"
#include "reports/common/OrderList/mm_print.h"
#include "reports/custlabel/prtlabel.h"
#include "reports/custlist/CustomerList.h"
#include "reports/custpayrpt/ar_rptcash.h"
#include "reports/custstmt/StatementRun.h"
#include "reports/dailysummary/gl_frmBalSheet.h"
#include "reports/deliveryrpt/so_prtShipsheet.h"
#include "reports/invregister/RegisterByDate.h"
#include "reports/invregister/RegisterList.h"
#include "reports/invregister/ar_rptinv.h"
#include "reports/invrpt/inv_rptinvit.h"
#include "reports/itemlist/ItemList.h"
#include "reports/payaging/ar_rptcash.h"
#include "reports/poopenitem/po_poStatus.h"
#include "reports/profitrpt/so_rptprof.h"
#include "reports/purchitem/po_rptpoit.h"
#include "reports/purchperiod/po_pivot.h"
#include "reports/purchvendor/po_rptpo1.h"
#include "reports/reorderrpt/inv_rptreordPoint.h"
#include "reports/salescust/ar_rptar1.h"
#include "reports/salesitem/ar_rptarit.h"
#include "reports/salesperiod/so_pivot.h"
#include "reports/salesrep/SalespersonListings.h"
#include "reports/salesrep/ar_rptasp.h"
#include "reports/soopencust/so_soStatuscust.h"
#include "reports/soopenitem/so_soStatus.h"
#include "reports/soshipstatus/ShipStatusBody.h"
#include "reports/soshipstatus/so_soBookShip.h"
#include "reports/topsales/mm_rptop10.h"
#include "reports/vendlabel/vndlabel.h"
#include "reports/vendlist/VendorList.h"
#include "reports/voidrpt/mm_rsvoid.h"
#include "tests/reports/PageGeometry.h"
#include "tests/reports/PagePicture.h"
#include "tests/reports/SheetPageChecks.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/grid/Sheet.h"
#include "ui/grid/SheetPrint.h"
#include "ui/grid/SpreadGrid.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"

using namespace Qt::StringLiterals;

// The pages of the report programs printed over the staged sample company and over a large
// generated one, read back from their boxes: no text prints over another, none is wider than
// its box, no rule runs through a line of text, the sheets and the register's remark print
// their texts whole, and the body flows from page to page as a reader follows it (no page
// starts with a group's closing line or the report's totals, none ends with a heading). The
// page programs' bodies and headers are drawn with the page kit's steps apart, the header over
// the body as the body left the page control (at the report's line spacing); the other
// programs are printed by their forms.
namespace {

enum class Program {
    Aging,
    Aging15,
    AgingSummary,
    AgingAsOf,
    PayablesAging,
    PayablesAgingAsOf,
    CustomerList,
    CustomerShipTo,
    ItemDetail,
    VendorList,
    Register,
    RegisterByDate,
    SalesByInvoice,
    SalesByItem,
    SalesByInvoiceGrouped,
    SalesRepByInvoice,
    SalesRepByItem,
    SalesRepGrouped,
    CreditMemos,
    CreditMemosByReference,
    BankReconciliation,
    OpenOrdersByItem,
    OpenOrdersByCustomer,
    OpenOrdersByCustomerMatrix,
    // The matrix sheets in bands of two sizes, so that an item's sizes take several bands.
    OpenOrdersByItemMatrixBands,
    OpenOrdersByCustomerMatrixBands,
    OpenPurchaseOrdersMatrixBands,
    OpenPurchaseOrdersBySize,
    OpenPurchaseOrdersByItem,
    OpenSalesOrderList,
    OpenPurchaseOrderList,
    SalesByPeriod,
    SalesItemSummary,
    SalesItemDetail,
    PurchaseItemDetail,
    AdjustmentDetail,
    PurchVendorByInvoice,
    PurchVendorByItem,
    PurchVendorByInvoiceAndItem,
    PayableHistory,
    PaymentsByDeposit,
    PaymentsByCustomer,
    PaymentsByCustomerGrouped,
    VendorPayments,
    VoidList,
    ShipStatus,
    Inventory,
    InventoryGrouped,
    SalesProfit,
    RegisterWithItems,
    DeliveryUps,
    TopSalesCustomers,
    ReorderPoint,
    DailySummary,
    Statements,
    AllTransactionStatements,
    PaymentAging,
    AgingSummaryAsOf,
    ItemList,
    RegisterShipTo,
    ReceivablesRegister,
    PurchasesByPeriod,
    VendorPaymentsSummary,
    CustomerLabels,
    CustomerLabelsDotMatrix,
    VendorLabels,
    VendorLabelsDotMatrix,
    DeliveryList,
    TopSalesItems,
    // The agings' detail pages under "Summary Only", the payables aging's too, and the purchase
    // history's summary by item.
    AgingSummaryOnly,
    Aging15SummaryOnly,
    PayablesAgingSummary,
    PurchaseItemSummary,
};

// Every report program in each of its modes, by the name its pages are saved under; the page
// flow over the sample and the large company reads those marked, the code check all.
struct ProgramRow {
    const char* tag;
    Program program;
    bool flowChecked = true;
};
const ProgramRow kPrograms[] = {
    {"aging-detail", Program::Aging},
    {"aging15-detail", Program::Aging15},
    {"aging-summary", Program::AgingSummary},
    {"aging-as-of-detail", Program::AgingAsOf},
    {"payables-aging-detail", Program::PayablesAging},
    {"payables-aging-as-of", Program::PayablesAgingAsOf},
    {"customer-list", Program::CustomerList},
    {"customer-list-ship-to", Program::CustomerShipTo},
    {"item-list-detail", Program::ItemDetail},
    {"vendor-list", Program::VendorList},
    {"invoice-register", Program::Register},
    {"invoice-register-by-date", Program::RegisterByDate},
    {"sales-by-customer-invoice", Program::SalesByInvoice},
    {"sales-by-customer-item", Program::SalesByItem},
    {"sales-by-customer-invoice-grouped", Program::SalesByInvoiceGrouped},
    {"sales-by-salesperson-invoice", Program::SalesRepByInvoice},
    {"sales-by-salesperson-item", Program::SalesRepByItem},
    {"sales-by-salesperson-grouped", Program::SalesRepGrouped},
    {"credit-memos-by-salesperson", Program::CreditMemos},
    {"credit-memos-by-salesperson-reference", Program::CreditMemosByReference},
    {"bank-reconciliation", Program::BankReconciliation},
    {"open-sales-orders-by-item", Program::OpenOrdersByItem},
    {"open-sales-orders-by-customer", Program::OpenOrdersByCustomer},
    {"open-sales-orders-by-customer-matrix", Program::OpenOrdersByCustomerMatrix},
    {"open-sales-orders-by-item-matrix-bands", Program::OpenOrdersByItemMatrixBands},
    {"open-sales-orders-by-customer-matrix-bands", Program::OpenOrdersByCustomerMatrixBands},
    {"open-purchase-orders-by-item-matrix-bands", Program::OpenPurchaseOrdersMatrixBands},
    {"open-purchase-orders-by-size", Program::OpenPurchaseOrdersBySize},
    {"open-purchase-orders-by-item", Program::OpenPurchaseOrdersByItem},
    {"open-sales-order-list", Program::OpenSalesOrderList},
    {"open-purchase-order-list", Program::OpenPurchaseOrderList},
    {"sales-by-period", Program::SalesByPeriod},
    {"sales-by-item-summary", Program::SalesItemSummary},
    {"sales-by-item-detail", Program::SalesItemDetail},
    {"purchases-by-item-detail", Program::PurchaseItemDetail},
    {"adjustments-detail", Program::AdjustmentDetail},
    {"purchases-by-vendor-invoice", Program::PurchVendorByInvoice},
    {"purchases-by-vendor-item", Program::PurchVendorByItem},
    {"purchases-by-vendor-invoice-item", Program::PurchVendorByInvoiceAndItem},
    {"payable-history", Program::PayableHistory},
    {"customer-payments-by-deposit", Program::PaymentsByDeposit},
    {"customer-payments-by-customer", Program::PaymentsByCustomer},
    {"customer-payments-by-customer-grouped", Program::PaymentsByCustomerGrouped},
    {"vendor-payments-detail", Program::VendorPayments},
    {"voided-transactions", Program::VoidList},
    {"order-shipping-status", Program::ShipStatus},
    {"inventory", Program::Inventory},
    {"inventory-grouped", Program::InventoryGrouped},
    {"sales-profit", Program::SalesProfit},
    {"invoice-register-with-items", Program::RegisterWithItems},
    {"delivery-ups-list", Program::DeliveryUps},
    {"top-sales-customers", Program::TopSalesCustomers},
    {"reorder-point", Program::ReorderPoint},
    {"daily-summary", Program::DailySummary},
    {"customer-statements", Program::Statements, false},
    {"customer-statements-all-transactions", Program::AllTransactionStatements, false},
    {"payment-aging", Program::PaymentAging, false},
    {"aging-summary-as-of", Program::AgingSummaryAsOf, false},
    {"item-list", Program::ItemList, false},
    {"invoice-register-ship-to", Program::RegisterShipTo, false},
    {"receivables-invoice-register", Program::ReceivablesRegister, false},
    {"purchases-by-period", Program::PurchasesByPeriod, false},
    {"vendor-payments-summary", Program::VendorPaymentsSummary, false},
    {"customer-labels-laser", Program::CustomerLabels, false},
    {"customer-labels-dot-matrix", Program::CustomerLabelsDotMatrix, false},
    {"vendor-labels-laser", Program::VendorLabels, false},
    {"vendor-labels-dot-matrix", Program::VendorLabelsDotMatrix, false},
    {"delivery-list", Program::DeliveryList, false},
    {"top-sales-items", Program::TopSalesItems, false},
    {"aging-detail-summary-only", Program::AgingSummaryOnly, false},
    {"aging15-detail-summary-only", Program::Aging15SummaryOnly, false},
    {"payables-aging-summary", Program::PayablesAgingSummary, false},
    {"purchases-by-item-summary", Program::PurchaseItemSummary, false},
};

// The sample, a large company, and a small one of awkward data: codes and document numbers of
// ten of the widest letters, names of 50 letters, every other one without a blank; and the
// awkward one filled to the limits its screens accept (texts as long as their boxes take them,
// figures of nine digits).
enum class Company { Sample, Big, Awkward, Million, Limits };

// The invoices without an order of the large company's second customer.
constexpr int kOrderless = 120;

struct Printed {
    std::vector<page::RecordingPrintSink::Job> jobs;
    QStringList messages;
    // Texts that should stand on a page whole: a sheet's cells, a remark that must not wrap.
    QStringList wholeTexts;
    // Where a grouped sheet's pages break its flow.
    QStringList sheetFlow;
};

// The texts of a sheet's cells, with its column headings when asked; a rule of equal signs
// runs on only until the next figure, as it is meant to.
QStringList sheetTexts(const grid::SheetModel& sheet, bool headings = false) {
    QStringList texts;
    for (int r = headings ? 0 : 1; r <= sheet.lastDataRow(); ++r)
        for (int c = 1; c <= sheet.lastDataCol(); ++c)
            if (const QString text = sheet.text(c, r); !text.contains(u"====="))
                texts << text;
    return texts;
}

QRegularExpression pattern(const QString& text) {
    return QRegularExpression(text);
}

// What the lines of a program's pages are for the flow check: its headings (with the caption
// rows under them) and its closing lines (a group's, a section's, the report's totals). The
// sheets, printed by the sheet print, are not read here.
pagegeometry::FlowParts flowParts(Program program) {
    pagegeometry::FlowParts f;
    const auto set = [&f](const QString& heading, const QString& closing) {
        f.heading = pattern(heading);
        f.closing = pattern(closing);
    };
    // The line of a customer, vendor or salesperson that heads its block: its key and its name
    // (with its telephone), or the key that names none. The keys are the sample's and the large
    // company's (a letter and digits) or the awkward ones (ten letters W and M).
    const QString master =
        u"^[A-Z0-9][^| ]*\\|[^|]*[a-z ][^|]*(\\|[-0-9() ]+)?$|^\\*\\* NO |\\*\\*\\* Not Found"_s;
    const QString group = u"|^Group Field: "_s;
    const QString listingClosing =
        u"^Total |for this|^Summary|^Group Total|Group Summary|^Item Total"_s;
    switch (program) {
        case Program::Aging:
        case Program::Aging15:
        case Program::AgingAsOf:
            set(u"^(C\\d+|[WM]{10}(?=\\|[^|]*[a-z]))\\||^\\*\\* NO CUSTOMER|\\*\\*\\* Not Found"_s +
                    group,
                u"Summary:|^Balance :|^Invoice Total|^Total Balance|^Postdate Check Total|"
                u"^Deposit Total|^Total Prepay|^Total PDC|Over Due A/R"_s);
            break;
        case Program::AgingSummary:
            set(group.mid(1), u"Summary:|^Invoice Total|^Total Balance|^Deposit total"_s);
            break;
        case Program::PayablesAging:
        case Program::PayablesAgingAsOf:
            // As of a date a vendor's summary is its amounts alone.
            set(u"^(V\\d+|[WM]{10}(?=\\|[^|]*[a-z]))\\||^\\*\\* NO |\\*\\*\\* Not Found"_s + group,
                u"Summary:|^Invoice Total|^Total Balance|^[-0-9.]+(\\|[-0-9.]+){6}$"_s);
            break;
        case Program::CustomerList:
        case Program::CustomerShipTo:
        case Program::ItemDetail:
        case Program::VendorList:
            set({}, u"^Total No of Selected Record"_s);
            break;
        case Program::Register:
        case Program::RegisterWithItems:
            set(u"^\\[ Invoice Detail \\]|^Item No\\|Qty\\|Amount"_s, u"^Register Total"_s);
            break;
        case Program::RegisterByDate:
            set(u"^\\[ Invoice Detail \\]|^Item No\\|Qty\\|Amount"_s,
                u"\\*\\*\\*GRAND TOTAL\\*\\*\\*|^(Factor|House|Other|Register) Total:"_s);
            break;
        case Program::SalesByInvoice:
        case Program::SalesByItem:
        case Program::SalesByInvoiceGrouped:
        case Program::SalesRepByInvoice:
        case Program::SalesRepByItem:
        case Program::PurchVendorByInvoice:
        case Program::PurchVendorByItem:
        case Program::PurchVendorByInvoiceAndItem:
            set(master + group, listingClosing);
            break;
        case Program::PayableHistory:
            set(master + group, listingClosing);
            break;
        case Program::SalesRepGrouped:
            set(u"^\\[ Salesperson No|^\\*\\* NO SALESPERSON|\\*\\*\\* Not Found"_s + group,
                u"^Group Total|^Total Sales"_s);
            break;
        case Program::CreditMemos:
        case Program::CreditMemosByReference:
            set(u"^(C\\d+|[WM]{10}(?=\\|[^|]*[a-z]))\\||^\\*\\* NO CUSTOMER|\\*\\*\\* Not Found"_s +
                    group,
                u"^Credit Applied|^Total Credit (Applied|Remained)"_s);
            break;
        case Program::BankReconciliation:
            set(u"^(Cleared|Outstanding|Deposits)"_s,
                u"^Total |<< SUMMARY >>|^=+$|^< |^\\|?Amount\\|Date"_s);
            break;
        case Program::OpenSalesOrderList:
        case Program::OpenPurchaseOrderList:
            set(u"^([CV]\\d+|[WM]{10}(?=\\|[^|]*[a-z]))\\||\\*\\*Not Found\\*\\*"_s, u"^Total "_s);
            break;
        case Program::SalesItemSummary:
        case Program::SalesItemDetail:
        case Program::PurchaseItemDetail:
        case Program::AdjustmentDetail:
            // A detail's item line: its number, its name and its cost or price.
            set(u"^[^|]+\\|[^|]*[a-z ][^|]*(\\|[-0-9.,]+)?$"_s + group,
                u"^Total |for this|^Group "_s);
            break;
        case Program::PaymentsByDeposit:
            set(u"^[^|]+\\|[^|]*\\|\\d\\d/\\d\\d/\\d\\d\\|[-0-9.]+$"_s, u"^Total Cash Receipt"_s);
            break;
        case Program::PaymentsByCustomer:
        case Program::PaymentsByCustomerGrouped:
            set(master + group,
                u"Payment Receipt Summary|^TOTAL SUMMARY|^(CASH|CHECK|CREDIT CARD|OTHER|PAYMENT "
                u"RECEIPT TOTAL|BOUNCE|REFUND) *:|^=+$"_s);
            break;
        case Program::VendorPayments:
            // A payment's line heads its account and invoice lines.
            set(u"^[^|]+\\|[^|]*\\|Payment\\||^\\*\\* Void Transaction List|^Void Date\\|"_s,
                u"^Total Payment"_s);
            break;
        case Program::VoidList:
            set(u"^\\*\\* Voided|\\|Void Date\\|Time\\|Void By"_s, u"^# Of Voided Transactions"_s);
            break;
        case Program::ShipStatus:
            // A customer's total row carries its name where the detail rows have the order.
            set({}, u"^Grand Total|^[^|]+\\|[^|]*[ a-z*][^|]*\\|[-0-9]"_s);
            break;
        case Program::Inventory:
        case Program::InventoryGrouped:
            set(group.mid(1), u"^Group Total|^Total Stock"_s);
            break;
        case Program::OpenPurchaseOrdersBySize:
            set({}, u"^\\*\\*\\* (Ord|Grd)\\|Tot"_s);
            break;
        case Program::SalesProfit:
            set(u"^Customer : "_s, u"^Total\\||^\\*\\* Grand Total"_s);
            break;
        default:
            break;
    }
    // A page that goes on with a group (a customer, vendor, salesperson, item, section) names
    // it at its top: its first line is the group's heading, drawn again where the group goes on.
    // The lists of one row per key have no groups (the customer and vendor lists' entries are
    // read below), and the void list's titles stand in the page header.
    switch (program) {
        case Program::Aging:
        case Program::Aging15:
        case Program::AgingAsOf:
        case Program::PayablesAging:
        case Program::PayablesAgingAsOf:
        case Program::SalesByInvoice:
        case Program::SalesByItem:
        case Program::SalesByInvoiceGrouped:
        case Program::SalesRepByInvoice:
        case Program::SalesRepByItem:
        case Program::SalesRepGrouped:
        case Program::CreditMemos:
        case Program::CreditMemosByReference:
        case Program::BankReconciliation:
        case Program::OpenSalesOrderList:
        case Program::OpenPurchaseOrderList:
        case Program::SalesItemDetail:
        case Program::PurchaseItemDetail:
        case Program::AdjustmentDetail:
        case Program::PurchVendorByInvoice:
        case Program::PurchVendorByItem:
        case Program::PurchVendorByInvoiceAndItem:
        case Program::PayableHistory:
        case Program::PaymentsByCustomer:
        case Program::PaymentsByCustomerGrouped:
        case Program::VoidList:
        case Program::SalesProfit:
            f.named = f.heading;
            break;
        case Program::InventoryGrouped:
            f.named = pattern(u"^Group Field:"_s);
            break;
        // The lists' entries print whole on a page: each page starts with an entry's first
        // line, the number marked continued where an entry taller than a page goes on.
        case Program::CustomerList:
        case Program::CustomerShipTo:
        case Program::VendorList:
            f.named = pattern(u"^([CV]\\d+|[WM]{10})( \\(continued\\))?\\|"_s);
            break;
        default:
            break;
    }
    return f;
}

}  // namespace

class TestSamplePages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const QString stage = qEnvironmentVariable("LEDGER_STAGE_DIR");
        const QString staged = stage + u"/sample.tdb"_s;
        QVERIFY2(QFileInfo::exists(staged), qPrintable(staged));
        QVERIFY(m_dir.isValid());
        const QString copy = m_dir.filePath(u"sample.tdb"_s);
        QVERIFY(QFile::copy(staged, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        CompanyData& sample = m_companies[int(Company::Sample)];
        sample.db = std::make_unique<DirectTable>(Connection::forDataSource(copy));
        sample.from = QDate(2025, 12, 1);
        sample.to = QDate(2026, 3, 31);
        sample.bank = u"1010"_s;
        // A large company: 100,000 documents of 20,000 customers and 2,000 vendors over three
        // years to the end of 2024, with matrix lines, ship-to addresses and comments, and a
        // customer with 120 invoices without an order (a row taller than a page).
        const QString big = m_dir.filePath(u"big.tdb"_s);
        QProcess generator;
        generator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        generator.start(
            QStringLiteral(BIGCOMPANY_PATH),
            {big, u"--documents"_s, u"100000"_s, u"--matrix"_s, u"--shiptos"_s, u"--orderless"_s,
             QString::number(kOrderless), u"--template"_s, stage + u"/veskdata.org"_s});
        QVERIFY(generator.waitForFinished(120000));
        QCOMPARE(generator.exitCode(), 0);
        CompanyData& large = m_companies[int(Company::Big)];
        large.db = std::make_unique<DirectTable>(Connection::forDataSource(big));
        large.from = QDate(2024, 7, 1);
        large.to = QDate(2024, 12, 31);
        large.bank = u"B1"_s;
        const QString awkward = m_dir.filePath(u"awkward.tdb"_s);
        generator.start(QStringLiteral(BIGCOMPANY_PATH),
                        {awkward, u"--awkward"_s, u"--documents"_s, u"2000"_s, u"--customers"_s,
                         u"100"_s, u"--vendors"_s, u"40"_s, u"--matrix"_s, u"--shiptos"_s,
                         u"--template"_s, stage + u"/veskdata.org"_s});
        QVERIFY(generator.waitForFinished(120000));
        QCOMPARE(generator.exitCode(), 0);
        CompanyData& odd = m_companies[int(Company::Awkward)];
        odd.db = std::make_unique<DirectTable>(Connection::forDataSource(awkward));
        // Its terms codes of six letters, the longest a terms code is, of the widest letters.
        const QString termsCase =
            u"CASE terms WHEN 'T1' THEN 'WWWWWW' WHEN 'T2' THEN 'WWWWWM' "
            u"WHEN 'T3' THEN 'WWWWMW' WHEN 'T4' THEN 'MWWWWW' "
            u"ELSE terms END"_s;
        for (const char* table :
             {"customer", "vendor", "so", "soinv", "po", "poinv", "arpay", "appay"})
            odd.db->connection().execute(
                u"UPDATE %1 SET terms = %2"_s.arg(QLatin1String(table), termsCase));
        odd.db->connection().execute(u"UPDATE terms SET uid = "_s +
                                     QString(termsCase).replace(u"terms"_s, u"uid"_s));
        odd.from = QDate(2024, 7, 1);
        odd.to = QDate(2024, 12, 31);
        odd.bank = u"B1"_s;
        const QString atLimits = m_dir.filePath(u"limits.tdb"_s);
        generator.start(QStringLiteral(BIGCOMPANY_PATH),
                        {atLimits, u"--limits"_s, u"--documents"_s, u"2000"_s, u"--customers"_s,
                         u"100"_s, u"--vendors"_s, u"40"_s, u"--matrix"_s, u"--shiptos"_s,
                         u"--template"_s, stage + u"/veskdata.org"_s});
        QVERIFY(generator.waitForFinished(120000));
        QCOMPARE(generator.exitCode(), 0);
        CompanyData& limits = m_companies[int(Company::Limits)];
        limits.db = std::make_unique<DirectTable>(Connection::forDataSource(atLimits));
        limits.from = QDate(2024, 7, 1);
        limits.to = QDate(2024, 12, 31);
        limits.bank = u"B1"_s;
        page::PrinterCatalog::setForTesting(QStringList{"P1"}, u"P1"_s);
        // The pages are read against the lines laid out for them.
        page::PageWriter::setLaidLinesKept(true);
        report::gReportUserId = u"ADMIN"_s;
        // The report options as the installation's template gives every workstation.
        report::gConfigPath = m_dir.filePath(u"veskacc.ini"_s);
        QVERIFY(QFile::copy(stage + u"/veskorg.INI"_s, report::gConfigPath));
        use(Company::Sample);
    }
    void cleanupTestCase() {
        for (CompanyData& c : m_companies)
            c.db.reset();
        report::gConfigPath.clear();
        Clock::setForTesting(std::nullopt);
        page::PrinterCatalog::setForTesting(std::nullopt);
        page::PageWriter::setLaidLinesKept(false);
        report::gReportUserId.clear();
    }

    void pagesPrintClear_data() {
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("name");
        const std::pair<Company, const char*> companies[] = {{Company::Sample, "sample"},
                                                             {Company::Big, "large"}};
        for (const auto& [company, companyName] : companies) {
            const auto row = [company, companyName](const char* tag, Program p) {
                const QString name = QString::fromLatin1(companyName) + u'-' + QLatin1String(tag);
                QTest::newRow(qPrintable(name)) << int(company) << int(p) << name;
            };
            for (const ProgramRow& p : kPrograms)
                if (p.flowChecked)
                    row(p.tag, p.program);
        }
    }
    void pagesPrintClear() {
        QFETCH(int, company);
        QFETCH(int, program);
        QFETCH(QString, name);
        use(Company(company));
        const Printed p = print(Program(program));
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(u'\n')));
        QVERIFY(!p.jobs.empty());
        const pagegeometry::FlowParts flow = flowParts(Program(program));
        QStringList found;
        int pages = 0;
        for (std::size_t j = 0; j < p.jobs.size(); ++j) {
            const page::Document& doc = p.jobs[j].document;
            QVERIFY(doc.pageCount() > 0);
            pages += doc.pageCount();
            // The first, a middle and the last page of the first and the last document.
            if (j == 0 || j + 1 == p.jobs.size())
                for (int n : {1, (doc.pageCount() + 1) / 2, doc.pageCount()})
                    picture::savePage(doc, n, u"%1-%2-%3.png"_s.arg(name).arg(j + 1).arg(n));
            for (const QString& d : pagegeometry::defects(doc) + pagegeometry::wordsCutInside(doc))
                found << u"document %1, %2"_s.arg(j + 1).arg(d);
            for (const QString& d : pagegeometry::flowBreaks(doc, flow))
                found << u"document %1, %2"_s.arg(j + 1).arg(d);
            found += pagegeometry::textsNotPrintedWhole(doc, p.wholeTexts);
        }
        found += p.sheetFlow;
        qInfo("%s: %d document(s), %d page(s)", qPrintable(name), int(p.jobs.size()), pages);
        QVERIFY2(found.isEmpty(),
                 qPrintable(u"%1 finding(s)\n"_s.arg(found.size()) + found.mid(0, 12).join(u'\n')));
    }

    // The totals of a generated company of a million documents over its three years (the file
    // LEDGER_BIG_COMPANY names) print whole at the reports' default size, in the room their rows
    // leave beside them: the invoice register's, the daily summary's and the open purchase
    // orders' by size column; no text over another or wider than its box, and the pages flow
    // as a reader follows them.
    void millionDocumentTotalsPrintWhole_data() {
        QTest::addColumn<int>("program");
        QTest::newRow("invoice-register") << int(Program::Register);
        QTest::newRow("daily-summary") << int(Program::DailySummary);
        QTest::newRow("open-purchase-orders-by-size") << int(Program::OpenPurchaseOrdersBySize);
    }
    void millionDocumentTotalsPrintWhole() {
        const QString source = qEnvironmentVariable("LEDGER_BIG_COMPANY");
        if (source.isEmpty())
            QSKIP("LEDGER_BIG_COMPANY is not set");
        QFETCH(int, program);
        CompanyData& million = m_companies[int(Company::Million)];
        if (!million.db) {
            million.db = std::make_unique<DirectTable>(Connection::sqliteFile(source));
            million.from = QDate(2022, 1, 1);
            million.to = QDate(2024, 12, 31);
            million.bank = u"B1"_s;
        }
        use(Company::Million);
        const Printed p = print(Program(program));
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(u'\n')));
        QVERIFY(!p.jobs.empty());
        QStringList found;
        int pages = 0;
        for (const auto& job : p.jobs) {
            const page::Document& doc = job.document;
            pages += doc.pageCount();
            picture::savePage(
                doc, doc.pageCount(),
                u"million-%1-last.png"_s.arg(QString::fromLatin1(QTest::currentDataTag())));
            found += pagegeometry::figuresAsMarks(doc) + pagegeometry::textsWiderThanTheirBox(doc) +
                     pagegeometry::overlappingTexts(doc) +
                     pagegeometry::flowBreaks(doc, flowParts(Program(program)));
        }
        qInfo("%s: %d page(s)", QTest::currentDataTag(), pages);
        QVERIFY2(found.isEmpty(),
                 qPrintable(u"%1 finding(s)\n"_s.arg(found.size()) + found.mid(0, 12).join(u'\n')));
    }

    // Every report program in each of its modes, over the company of awkward data: every code
    // (ten letters W and M, the terms six; the matrix items' size M is none) stands whole on one
    // line of its
    // page, never cut or wrapped, and its box holds it; the names (words of the widest letters)
    // break only between their words, or show a mark where they are cut; no text, heading or
    // cell, is wider than its box or prints over another; and the columns widened for the codes
    // stay on the sheet, a quarter inch from its right edge.
    static QStringList nameWords() {
        return u"Wholesale Wombat Wares Westwood Wharf Warehouse"_s.split(u' ');
    }
    static bool onLabelStock(Program program) {
        return program == Program::CustomerLabels || program == Program::CustomerLabelsDotMatrix ||
               program == Program::VendorLabels || program == Program::VendorLabelsDotMatrix;
    }
    void codesPrintWhole_data() {
        QTest::addColumn<int>("program");
        for (const ProgramRow& p : kPrograms)
            QTest::newRow(p.tag) << int(p.program);
    }
    void codesPrintWhole() {
        QFETCH(int, program);
        use(Company::Awkward);
        const Printed p = print(Program(program));
        QVERIFY(!p.jobs.empty());
        QStringList found;
        for (std::size_t j = 0; j < p.jobs.size(); ++j) {
            const page::Document& doc = p.jobs[j].document;
            if (j == 0)
                picture::savePage(
                    doc, 1,
                    u"awkward-%1-1.png"_s.arg(QString::fromLatin1(QTest::currentDataTag())));
            QStringList defects = pagegeometry::codesNotWhole(doc, {10, 6}, {u"M"_s}) +
                                  pagegeometry::namesBrokenInWords(doc, nameWords()) +
                                  pagegeometry::textsWiderThanTheirBox(doc) +
                                  pagegeometry::overlappingTexts(doc);
            // The labels stand where their stock has them, nearer the edge.
            if (!onLabelStock(Program(program)))
                defects += pagegeometry::textsPastTheRightEdge(doc, 360);
            for (const QString& d : std::as_const(defects))
                found << u"document %1, %2"_s.arg(j + 1).arg(d);
        }
        QVERIFY2(found.isEmpty(),
                 qPrintable(u"%1 finding(s)\n"_s.arg(found.size()) + found.mid(0, 12).join(u'\n')));
    }

    // The aging detail and the sales listings by customer in each larger font size the report
    // options offer: over the awkward company every code stands whole on one line inside its
    // cell, the customer's code of the customer line drawn again at the top of each page the
    // customer goes on to too, the name or description giving up the room; over the sample
    // company no text reaches past its cell or over another.
    void codesPrintWholeInEveryFontSize_data() {
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("fontSize");
        const std::pair<const char*, Program> programs[] = {
            {"aging-detail", Program::Aging},
            {"aging15-detail", Program::Aging15},
            {"sales-by-customer-invoice", Program::SalesByInvoice},
            {"sales-by-customer-item", Program::SalesByItem}};
        for (const auto& [tag, program] : programs)
            for (int size : {8, 10, 12, 14}) {
                if (size > 8)
                    QTest::addRow("awkward-%s-%d", tag, size)
                        << int(Company::Awkward) << int(program) << size;
                QTest::addRow("sample-%s-%d", tag, size)
                    << int(Company::Sample) << int(program) << size;
            }
    }
    void codesPrintWholeInEveryFontSize() {
        QFETCH(int, company);
        QFETCH(int, program);
        QFETCH(int, fontSize);
        m_fontSize = fontSize;
        const auto restore =
            qScopeGuard([this] { m_fontSize = report::ReportOptions::kDefaultFontSize; });
        use(Company(company));
        const Printed p = print(Program(program));
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(u'\n')));
        QCOMPARE(int(p.jobs.size()), 1);
        const page::Document& doc = p.jobs.front().document;
        QVERIFY(doc.pageCount() > 1);
        QStringList found =
            pagegeometry::textsWiderThanTheirBox(doc) + pagegeometry::overlappingTexts(doc);
        if (Company(company) == Company::Awkward)
            found += pagegeometry::codesNotWhole(doc, {10, 6}, {u"M"_s});
        // The sample's open opening balances and bounced check fees, the longest numbers of its
        // aging, print whole; so does the customer's code at the top of each page that goes on
        // with the customer.
        if (Company(company) == Company::Sample &&
            (Program(program) == Program::Aging || Program(program) == Program::Aging15)) {
            QStringList numbers;
            Recordset rs = m_current->db->connection().query(
                u"SELECT invno FROM soinv WHERE (invno LIKE 'BB-%' OR type = 'B/F') AND "
                "balance <> 0"_s);
            for (; !rs.eof(); rs.moveNext())
                numbers << rs.text(u"invno");
            QCOMPARE(numbers.size(), 4);
            found += pagegeometry::textsNotPrintedWhole(doc, numbers);
        }
        int continued = 0;
        for (int n = 2; n <= doc.pageCount(); ++n)
            for (const page::Op& op : doc.page(n).ops)
                if (const auto* run = std::get_if<page::TextRun>(&op.what);
                    run && op.repeat && run->box.top() >= 1900) {
                    static const QRegularExpression code(u"^(C\\d+|[WM]{10})$"_s);
                    if (!code.match(run->text).hasMatch())
                        found << u"page %1 goes on with %2"_s.arg(n).arg(
                            pagegeometry::describe(*run));
                    ++continued;
                    break;
                }
        QVERIFY(continued > 0);
        // The page header's titles of the code columns and of the names that give them room,
        // in a smaller face than the body, stand in the cells of the columns they title.
        const QStringList titled{u"Cust No"_s,     u"Name"_s,     u"Invoice No."_s,  u"Item No"_s,
                                 u"Description"_s, u"Inv Date"_s, u"Invoice Total"_s};
        QSet<std::pair<int, int>> bodyCells;
        QList<page::TextRun> titles;
        constexpr int top = 1900;  // the body's top margin in both programs
        for (int n = 1; n <= doc.pageCount(); ++n)
            for (const page::TextRun& run : doc.textRuns(n)) {
                if (run.cellLeft == 0 && run.cellRight == 0)
                    continue;
                if (run.box.top() >= top)
                    bodyCells.insert({run.cellLeft, run.cellRight});
                else if (n == 1 && titled.contains(run.text))
                    titles.append(run);
            }
        QVERIFY(titles.size() >= 3);
        for (const page::TextRun& title : std::as_const(titles))
            if (!bodyCells.contains({title.cellLeft, title.cellRight}))
                found << u"the title %1 stands in a cell (%2-%3) of no body text"_s
                             .arg(pagegeometry::describe(title))
                             .arg(title.cellLeft)
                             .arg(title.cellRight);
        // A page that goes on with a customer, for a look.
        for (int n = 2; n <= doc.pageCount(); ++n)
            if (std::any_of(doc.page(n).ops.begin(), doc.page(n).ops.end(),
                            [](const page::Op& op) { return op.repeat; })) {
                picture::savePage(
                    doc, n,
                    u"%1-continued.png"_s.arg(QString::fromLatin1(QTest::currentDataTag())));
                break;
            }
        QVERIFY2(found.isEmpty(),
                 qPrintable(u"%1 finding(s)\n"_s.arg(found.size()) + found.mid(0, 12).join(u'\n')));
    }

    // Every report program in each of its modes in each larger body size the report options
    // offer, over the awkward and the sample company: no text reaches past its cell or over
    // another (the column titles stay above the body), no rule runs through a line, none stands
    // in the margins of the sheet (a sixth of an inch from its sides, below the body's bottom
    // margin), no date or telephone number wraps, no figure shows as "#" marks, and over the
    // awkward company every code stands whole on one line; the names and descriptions give up
    // the room.
    void pagesPrintClearInEveryFontSize_data() {
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("fontSize");
        for (const ProgramRow& p : kPrograms)
            for (int size : {10, 12, 14}) {
                QTest::addRow("awkward-%s-%d", p.tag, size)
                    << int(Company::Awkward) << int(p.program) << size;
                QTest::addRow("sample-%s-%d", p.tag, size)
                    << int(Company::Sample) << int(p.program) << size;
            }
    }
    void pagesPrintClearInEveryFontSize() {
        QFETCH(int, company);
        QFETCH(int, program);
        QFETCH(int, fontSize);
        useFontSize(fontSize);
        const auto restore =
            qScopeGuard([this] { useFontSize(report::ReportOptions::kDefaultFontSize); });
        use(Company(company));
        const Printed p = print(Program(program));
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(u'\n')));
        QVERIFY(!p.jobs.empty());
        QStringList found;
        for (std::size_t j = 0; j < p.jobs.size(); ++j) {
            const page::Document& doc = p.jobs[j].document;
            // The first and the last page, with the closing totals, for a look.
            if (j == 0)
                for (const int n : {1, doc.pageCount()})
                    picture::savePage(
                        doc, n,
                        u"%1-%2.png"_s.arg(QString::fromLatin1(QTest::currentDataTag()))
                            .arg(n == 1 ? u"1"_s : u"last"_s));
            QStringList defects =
                pagegeometry::textsWiderThanTheirBox(doc) + pagegeometry::overlappingTexts(doc) +
                pagegeometry::rulesThroughText(doc) + pagegeometry::textsBelowTheBody(doc) +
                pagegeometry::datesNotWhole(doc) + pagegeometry::figuresAsMarks(doc);
            defects += pagegeometry::wordsCutInside(doc);
            if (!onLabelStock(Program(program)))
                defects += pagegeometry::textsInTheSideMargins(doc, 240);
            if (Company(company) == Company::Awkward)
                defects += pagegeometry::codesNotWhole(doc, {10, 6}, {u"M"_s});
            for (const QString& d : std::as_const(defects))
                found << u"document %1, %2"_s.arg(j + 1).arg(d);
        }
        QVERIFY2(found.isEmpty(),
                 qPrintable(u"%1 finding(s)\n"_s.arg(found.size()) + found.mid(0, 12).join(u'\n')));
    }

    // Every report program in each of its modes in each body size the report options offer,
    // over the company filled to the limits its screens accept: every text prints whole inside
    // its cell (in the room its row leaves, wrapped between its words, or smaller), none cut
    // inside a word, caption or value; no figure shows as "#" marks; no text reaches past its
    // cell or over another, no rule runs through a line, none stands in the margins; every
    // code stands whole on one line; and the pages flow as a reader follows them.
    void pagesPrintWholeAtTheLimits_data() {
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("fontSize");
        for (const ProgramRow& p : kPrograms)
            for (int size : {8, 10, 12, 14})
                QTest::addRow("%s-%d", p.tag, size) << int(p.program) << size;
    }
    void pagesPrintWholeAtTheLimits() {
        QFETCH(int, program);
        QFETCH(int, fontSize);
        useFontSize(fontSize);
        const auto restore =
            qScopeGuard([this] { useFontSize(report::ReportOptions::kDefaultFontSize); });
        use(Company::Limits);
        const Printed p = print(Program(program));
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(u'\n')));
        QVERIFY(!p.jobs.empty());
        const bool flow = std::any_of(
            std::begin(kPrograms), std::end(kPrograms),
            [program](const ProgramRow& r) { return int(r.program) == program && r.flowChecked; });
        QStringList found;
        for (std::size_t j = 0; j < p.jobs.size(); ++j) {
            const page::Document& doc = p.jobs[j].document;
            // The first, a middle and the last page of the first document, for a look.
            if (j == 0)
                for (const int n : {1, (doc.pageCount() + 1) / 2, doc.pageCount()})
                    picture::savePage(
                        doc, n,
                        u"limits-%1-%2.png"_s.arg(QString::fromLatin1(QTest::currentDataTag()))
                            .arg(n == doc.pageCount() && n > 1 ? u"last"_s : QString::number(n)));
            QStringList defects =
                pagegeometry::textsWiderThanTheirBox(doc) + pagegeometry::overlappingTexts(doc) +
                pagegeometry::rulesThroughText(doc) + pagegeometry::textsBelowTheBody(doc) +
                pagegeometry::datesNotWhole(doc) + pagegeometry::figuresAsMarks(doc) +
                pagegeometry::wordsCutInside(doc) +
                pagegeometry::codesNotWhole(doc, {10, 6}, {u"M"_s});
            if (!onLabelStock(Program(program)))
                defects += pagegeometry::textsInTheSideMargins(doc, 240);
            if (flow)
                defects += pagegeometry::flowBreaks(doc, flowParts(Program(program)));
            for (const QString& d : std::as_const(defects))
                found << u"document %1, %2"_s.arg(j + 1).arg(d);
        }
        found += p.sheetFlow;
        QVERIFY2(found.isEmpty(),
                 qPrintable(u"%1 finding(s)\n"_s.arg(found.size()) + found.mid(0, 12).join(u'\n')));
    }

    // The aging reports' totals stand under the columns of the customers' summaries above them,
    // the code columns widened for the awkward company's codes: each of the total's amounts ends
    // where the same amount of a summary ends.
    void totalsStandUnderTheirColumns_data() {
        QTest::addColumn<int>("program");
        QTest::newRow("aging-detail") << int(Program::Aging);
        QTest::newRow("aging15-detail") << int(Program::Aging15);
        QTest::newRow("payables-aging-detail") << int(Program::PayablesAging);
    }
    void totalsStandUnderTheirColumns() {
        QFETCH(int, program);
        use(Company::Awkward);
        const Printed p = print(Program(program));
        QVERIFY(!p.jobs.empty());
        const page::Document& doc = p.jobs.back().document;
        const int last = doc.pageCount();
        // The runs of each line of the last page, left to right.
        QMap<int, std::vector<page::TextRun>> lines;
        for (const page::TextRun& run : doc.textRuns(last))
            lines[run.box.top()].push_back(run);
        std::vector<page::TextRun> summary;
        std::vector<page::TextRun> totals;
        for (auto& line : lines) {
            std::sort(line.begin(), line.end(), [](const page::TextRun& a, const page::TextRun& b) {
                return a.box.left() < b.box.left();
            });
            const QString first = line.front().text.trimmed();
            if (first == u"Summary:")
                summary = line;
            else if (first == u"Total Summary:")
                totals = line;
        }
        QVERIFY(summary.size() >= 7);
        QVERIFY(totals.size() >= 7);
        for (std::size_t i = 1; i <= 6; ++i) {
            const QRect& under = totals[totals.size() - i].box;
            const QRect& above = summary[summary.size() - i].box;
            QVERIFY2(qAbs(under.right() - above.right()) <= 1,
                     qPrintable(u"amount %1 from the right: %2 under %3"_s.arg(i)
                                    .arg(under.right())
                                    .arg(above.right())));
        }
    }

    // The order and shipping status of the large company prints every shipped line of every
    // order row once, as the database holds them: the customer whose invoices without an order
    // fill a row taller than a page too, its row going on over the next pages under its keys
    // marked continued.
    void shipStatusPrintsEveryShippedLine() {
        use(Company::Big);
        const Printed p = print(Program::ShipStatus);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(u'\n')));
        QCOMPARE(int(p.jobs.size()), 1);
        const page::Document& doc = p.jobs.front().document;
        // The columns of the detail rows: customer, order, invoice and shipped quantity, as the
        // rows lay their format out in their font (the code columns widened).
        std::vector<std::pair<int, int>> cells;
        const auto column = [&cells](const page::TextRun& run) {
            if (cells.empty())
                cells = pagegeometry::formatCells(QString::fromLatin1(shipstatus::kDetailFormat),
                                                  530, run.font);
            const int x = run.box.left();
            const auto in = [&](std::size_t c) {
                return c < cells.size() && x >= cells[c].first && x < cells[c].second;
            };
            return in(0) ? 0 : in(2) ? 1 : in(5) ? 2 : in(6) ? 3 : -1;
        };
        QHash<QString, QStringList> printed;
        int continued = 0, firstContinued = 0;
        QString key;
        for (int n = 1; n <= doc.pageCount(); ++n) {
            QMap<int, QList<page::TextRun>> lines;
            for (const page::TextRun& run : doc.textRuns(n))
                if (run.box.top() >= 1800)
                    lines[run.box.top()].append(run);
            for (const QList<page::TextRun>& line : std::as_const(lines)) {
                if (line.front().font.bold)
                    continue;  // a total row
                QString cells[4];
                for (const page::TextRun& run : line)
                    if (const int c = column(run); c >= 0)
                        cells[c] = run.text;
                if (!cells[0].isEmpty()) {
                    if (cells[1].endsWith(page::continuedMark())) {
                        if (continued++ == 0)
                            firstContinued = n;
                        cells[1].chop(page::continuedMark().size());
                        cells[1] = cells[1].trimmed();
                    }
                    key = cells[0] + u'|' + cells[1];
                }
                if (!cells[2].isEmpty())
                    printed[key].append(cells[2] + u'|' + cells[3]);
            }
        }
        QVERIFY(continued >= 2);
        QHash<QString, QStringList> stored;
        Recordset rs = m_current->db->connection().query(
            u"SELECT soinv.custno AS custno, COALESCE(soinv.sono, '') AS orderno, "
            "soinvdetail.invno AS invno, SUM(soinvdetail.qshp) AS qty FROM soinv JOIN soinvdetail "
            "ON soinvdetail.invno = soinv.invno GROUP BY soinv.custno, soinv.sono, "
            "soinvdetail.invno"_s);
        for (; !rs.eof(); rs.moveNext())
            stored[rs.text(u"custno") + u'|' + rs.text(u"orderno")].append(
                rs.text(u"invno") + u'|' + NumberFormat::format(rs.money(u"qty"), u""));
        QCOMPARE(printed.size(), stored.size());
        QStringList different;
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            QStringList want = it.value(), got = printed.value(it.key());
            want.sort();
            got.sort();
            if (want != got)
                different
                    << u"%1: %2 printed of %3"_s.arg(it.key()).arg(got.size()).arg(want.size());
        }
        QVERIFY2(different.isEmpty(), qPrintable(different.mid(0, 12).join(u'\n')));
        QVERIFY(stored.value(u"C000001|"_s).size() >= kOrderless);
        for (int n : {firstContinued - 1, firstContinued})
            picture::savePage(doc, n, u"large-order-shipping-status-continued-%1.png"_s.arg(n));
    }

    // The summary's amounts stand right-aligned in their column of 2800 twips (a format whose
    // "~" comes before its alignment mark), ending where the column's text ends; the cleared
    // checks (the statement's service charge among them) and deposits lead to the statement
    // balance.
    void bankSummaryAmountsStandInTheirColumn() {
        use(Company::Sample);
        const Printed p = print(Program::BankReconciliation);
        QCOMPARE(int(p.jobs.size()), 1);
        const page::Document& doc = p.jobs.front().document;
        const int last = doc.pageCount();
        const int columnEnd = 480 + 4500 + 500 + 2800 - 50;
        QStringList amounts;
        for (const page::TextRun& run : doc.textRuns(last)) {
            if (run.box.left() < 480 + 4500 + 500 || run.box.left() >= columnEnd ||
                !run.text.contains(u'.'))
                continue;
            amounts << run.text;
            QCOMPARE(run.align, page::HAlign::Right);
            QVERIFY2(qAbs(run.box.left() + run.box.width() - columnEnd) <= 1,
                     qPrintable(pagegeometry::describe(run)));
        }
        QCOMPARE(amounts, (QStringList{u"5,932.48"_s, u"37,243.65"_s, u"31,311.17"_s, u".00"_s,
                                       u".00"_s, u"31,311.17"_s}));
    }

private:
    struct CompanyData {
        std::unique_ptr<DirectTable> db;
        QDate from;  // the period the programs print
        QDate to;
        QString bank;  // the bank account reconciled
    };

    // The body size the next prints take: the page programs' set-up and the report options
    // the forms read.
    void useFontSize(int points) {
        m_fontSize = points;
        IniFile::write(report::gConfigPath, "Report Options", "RfontSize", QString::number(points));
    }

    // The company the next print reads, its period, and the clock at its period's end.
    void use(Company company) {
        m_current = &m_companies[int(company)];
        Clock::setForTesting(QDateTime(m_current->to, QTime(9, 5)));
    }
    bool large() const { return m_current == &m_companies[int(Company::Big)]; }
    QDate from() const { return m_current->from; }
    QDate to() const { return m_current->to; }
    static QString dateText(QDate date) { return date.toString(u"MM/dd/yyyy"_s); }

    // A page program as its form runs it: the page set-up, the header and the body.
    struct PageRun {
        report::PageSetup setup;
        report::PageHeader header;
        std::function<void(page::PageWriter&, report::ReportReader&)> body;
    };

    // Its pages through the page kit's steps taken apart, as a builder that needs them apart
    // takes them: the body laid out on the set-up (on a roomier page where its tables need one),
    // the header over each page.
    static std::vector<page::RecordingPrintSink::Job> pages(DirectTable& db, const PageRun& run) {
        page::PageWriter w;
        report::PagedReport paged(&w);
        paged.layOut(run.setup, &run.header, [&](page::PageWriter& writer) {
            report::ReportReader reader(db.connection());
            run.body(writer, reader);
        });
        paged.drawHeaders(run.header);
        std::vector<page::RecordingPrintSink::Job> jobs(1);
        jobs.front().document = *w.document();
        return jobs;
    }

    report::PageSetup setupAt(int marginTop) const {
        report::PageSetup setup;
        setup.marginTop = marginTop;
        setup.options.fontSize = m_fontSize;
        return setup;
    }

    PageRun pageRun(Program program) {
        DirectTable& db = *m_current->db;
        const QString user = report::gReportUserId;
        PageRun r;
        switch (program) {
            case Program::Aging:
            case Program::Aging15: {
                const bool six = program == Program::Aging15;
                const aging::AgingVariant& variant =
                    six ? aging::AgingVariant::sixColumns() : aging::AgingVariant::fiveColumns();
                auto lists = std::make_shared<aging::AgingLists>(
                    aging::AgingLists::load(db.connection(), !six));
                aging::HeaderInput in;
                in.title = u"Aged Invoice Report (A/R)"_s;
                in.userId = user;
                r.setup = setupAt(1900);
                r.header = aging::detailHeader(in, variant);
                aging::AgingRequest request;
                request.buckets = six ? aging::BucketSet::Six : aging::BucketSet::Five;
                request.today = Clock::today();
                r.body = [lists, request, &variant](page::PageWriter& w,
                                                    report::ReportReader& reader) {
                    const aging::AgingModel model =
                        aging::AgingModel::build(reader, *lists, request);
                    aging::drawDetailPages(w, model, *lists, {&variant, false, int(w.fontSize())});
                };
                break;
            }
            case Program::PayablesAging: {
                auto vendors = std::make_shared<aging::AgingLists>(
                    aging::AgingLists::loadVendors(db.connection()));
                aging::PayablesHeaderInput in;
                in.title = u"AP Aged Invoice Report"_s;
                in.userId = user;
                r.setup = setupAt(1900);
                r.header = aging::payablesHeader(in);
                r.body = [vendors](page::PageWriter& w, report::ReportReader& reader) {
                    const aging::AgingModel model =
                        aging::buildPayables(reader, *vendors, {}, Clock::today());
                    aging::drawPayablesPages(w, model, *vendors, {false, false});
                };
                break;
            }
            case Program::CustomerList:
            case Program::CustomerShipTo: {
                const bool shipTo = program == Program::CustomerShipTo;
                r.setup = setupAt(1900);
                r.header = custlist::customerListHeader(u"Customer List"_s, u" All Customers"_s,
                                                        user, shipTo);
                r.body = [shipTo](page::PageWriter& w, report::ReportReader& reader) {
                    const customers::CustomerSelection all;
                    if (shipTo)
                        custlist::printCustomerListWithShipTo(w, reader, all);
                    else
                        custlist::printCustomerList(w, reader, all);
                };
                break;
            }
            case Program::ItemList:
                r.setup = setupAt(1900);
                r.header = itemlist::itemListHeader(u"Item List"_s, u" All Items"_s, user, false);
                r.body = [](page::PageWriter& w, report::ReportReader& reader) {
                    itemlist::printItemList(w, reader, itemlist::ItemSelection());
                };
                break;
            case Program::ItemDetail:
                r.setup = setupAt(1900);
                r.header = itemlist::itemListHeader(u"Item List"_s, u" All Items"_s, user, true);
                r.body = [](page::PageWriter& w, report::ReportReader& reader) {
                    itemlist::printItemDetail(w, reader, itemlist::ItemSelection());
                };
                break;
            case Program::VendorList:
                r.setup = setupAt(1900);
                r.header = vendlist::vendorListHeader(u"Vender List"_s, u" All Vendors"_s, user);
                r.body = [](page::PageWriter& w, report::ReportReader& reader) {
                    vendlist::VendorSelection all;
                    all.orderBy = vendlist::sortClause(0);
                    vendlist::printVendorList(w, reader, all);
                };
                break;
            case Program::Register:
            case Program::RegisterByDate: {
                invregister::Selection s;
                s.byDate = true;
                s.from = from();
                s.to = to();
                s.fromText = dateText(from());
                s.toText = dateText(to());
                r.setup = invregister::pageSetup({}, program == Program::Register);
                if (program == Program::Register) {
                    auto list = std::make_shared<invregister::RegisterList>(
                        s, invregister::Kind::All, false, false);
                    r.header =
                        invregister::pageHeader(u"Invoice Register Report"_s, s.selectionLine(),
                                                user, list->format(), list->headings());
                    r.body = [list](page::PageWriter& w, report::ReportReader& reader) {
                        list->write(w, reader);
                    };
                } else {
                    auto byDate = std::make_shared<invregister::RegisterByDate>(
                        s, invregister::Kind::All, invregister::Scope::All, false);
                    r.header = invregister::pageHeader(u"Invoice Register Report"_s,
                                                       byDate->selectionLine(), user,
                                                       invregister::RegisterByDate::format(),
                                                       invregister::RegisterByDate::headings());
                    r.body = [byDate](page::PageWriter& w, report::ReportReader& reader) {
                        byDate->write(w, reader);
                    };
                }
                break;
            }
            case Program::SalesByInvoice:
            case Program::SalesByItem:
            case Program::SalesByInvoiceGrouped:
            case Program::SalesRepByInvoice:
            case Program::SalesRepByItem: {
                const bool byCustomer = program == Program::SalesByInvoice ||
                                        program == Program::SalesByItem ||
                                        program == Program::SalesByInvoiceGrouped;
                const int report =
                    program == Program::SalesByItem || program == Program::SalesRepByItem ? 1 : 0;
                std::unique_ptr<listing::ListingForm> form;
                if (byCustomer)
                    form = std::make_unique<ar_rptar1>();
                else
                    form = std::make_unique<ar_rptasp>();
                form->Form_Load(&db);
                listing::ListingRun run;
                run.from = from();
                run.to = to();
                // Grouped by the customers' salesperson.
                if (program == Program::SalesByInvoiceGrouped)
                    run.groupIndex = 3;
                if (!byCustomer && report == 1)
                    salesrep::onlyInvoiceSalespersons(run);
                const listing::ListingDescriptor& d =
                    byCustomer ? form->listingOf(report * 3)
                               : salesrep::salespersonListing(salesrep::SalespersonReport(report));
                r.setup = setupAt(d.marginTop);
                r.header = form->pageHeader(d, from(), to());
                r.body = [&d, run](page::PageWriter& w, report::ReportReader& reader) {
                    listing::writeListing(w, reader, d, run);
                };
                break;
            }
            case Program::SalesRepGrouped: {
                ar_rptasp form;
                form.Form_Load(&db);
                listing::ListingRun run;
                run.from = from();
                run.to = to();
                run.groupIndex = 1;
                const listing::ListingDescriptor& d =
                    salesrep::salespersonListing(salesrep::SalespersonReport::ByInvoice);
                r.setup = setupAt(d.marginTop);
                r.header = form.pageHeader(d, from(), to());
                r.body = [run](page::PageWriter& w, report::ReportReader& reader) {
                    salesrep::writeGroupedBySalesperson(w, reader, run);
                };
                break;
            }
            case Program::PurchVendorByInvoice:
            case Program::PurchVendorByItem:
            case Program::PurchVendorByInvoiceAndItem: {
                po_rptpo1 form;
                form.Form_Load(&db);
                listing::ListingRun run;
                run.from = from();
                run.to = to();
                const listing::ListingDescriptor& d =
                    form.listingOf(int(program) - int(Program::PurchVendorByInvoice));
                r.setup = setupAt(d.marginTop);
                r.header = form.pageHeader(d, from(), to());
                r.body = [&d, run](page::PageWriter& w, report::ReportReader& reader) {
                    listing::writeListing(w, reader, d, run);
                };
                break;
            }
            case Program::BankReconciliation: {
                report::ReportReader reader(db.connection());
                const auto rec = bankrec::findReconciliation(reader, m_current->bank);
                if (!rec)
                    return r;
                br_rptbankrec form;
                form.Form_Load(&db);
                form.bankCode()->setText(m_current->bank);
                form.validateCodeField();
                r.setup = setupAt(1700);
                r.header = bankrec::reconciliationHeader(
                    bankrec::companyName(reader), form.bankName()->text(), rec->statementDate);
                r.body = [rec](page::PageWriter& w, report::ReportReader& reader) {
                    bankrec::writeReconciliation(w, reader, *rec);
                };
                break;
            }
            default:
                break;
        }
        return r;
    }

    Printed print(Program program) {
        Printed p;
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] {
            fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
            grid::setSheetPrintSink(nullptr);
        });
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        DirectTable* db = m_current->db.get();
        switch (program) {
            case Program::AgingSummary: {
                ar_rptarage form;
                form.Form_Load(db);
                form.findChild<QCheckBox*>(u"CkSum"_s)->setChecked(true);
                form.printAgingSummary(false);
                break;
            }
            case Program::AgingSummaryAsOf: {
                ar_rptarage form;
                form.Form_Load(db);
                form.printAgingSummaryAsOf(false);
                break;
            }
            case Program::RegisterShipTo:
            case Program::ReceivablesRegister: {
                ar_rptinv form;
                form.Form_Load(db);
                form.period().setDates(from(), to());
                form.invoiceType(0)->setChecked(true);
                form.shipTo()->setChecked(program == Program::RegisterShipTo);
                form.printRegister(program == Program::RegisterShipTo
                                       ? ar_rptinv::Builder::Register
                                       : ar_rptinv::Builder::ArRegister,
                                   false);
                break;
            }
            case Program::VendorPaymentsSummary: {
                r_sales form;
                form.Form_Load(db);
                form.period().setDates(from(), to());
                form.detail()->setChecked(false);
                form.printPaymentReport(false);
                break;
            }
            case Program::CustomerLabels:
            case Program::CustomerLabelsDotMatrix:
            case Program::VendorLabels:
            case Program::VendorLabelsDotMatrix: {
                std::unique_ptr<labels::LabelProgramForm> form;
                if (program == Program::CustomerLabels ||
                    program == Program::CustomerLabelsDotMatrix)
                    form = std::make_unique<prtlabel>();
                else
                    form = std::make_unique<vndlabel>();
                form->Form_Load(db);
                if (program == Program::CustomerLabels || program == Program::VendorLabels)
                    form->printLaserLabels(false);
                else
                    form->printDotMatrixLabels(false);
                break;
            }
            case Program::PurchasesByPeriod: {
                po_pivot form;
                form.Form_Load(db);
                form.period().setDates(to().addMonths(-2).addDays(1 - to().day()), to());
                form.button(0)->click();
                p.wholeTexts = sheetTexts(form.report().sheet());
                break;
            }
            case Program::AgingAsOf: {
                // As of the aging date the form opens with: the clock's day.
                ar_rptarage form;
                form.Form_Load(db);
                form.printAgingAsOf(false);
                break;
            }
            case Program::PayablesAgingAsOf: {
                ap_rptapage form;
                form.Form_Load(db);
                form.findChild<DateMaskEdit*>(u"meperiod_2"_s)->setText(dateText(to()));
                form.printAgingAsOf(false);
                break;
            }
            case Program::CreditMemos:
            case Program::CreditMemosByReference: {
                // The program takes the kit's steps apart itself, one document per salesperson.
                ar_rptar2 form;
                form.Form_Load(db);
                form.period().setDates(from(), to());
                form.check(0)->setChecked(program == Program::CreditMemosByReference);
                form.printCreditMemos(false);
                break;
            }
            case Program::PayableHistory: {
                ap_rptap1 form;
                form.Form_Load(db);
                form.period().setDates(from(), to());
                form.printPayableHistory(false);
                break;
            }
            case Program::PaymentsByDeposit:
            case Program::PaymentsByCustomer:
            case Program::PaymentsByCustomerGrouped: {
                ar_rptcash form;
                form.Form_Load(db);
                form.period().setDates(from(), to());
                if (program == Program::PaymentsByDeposit) {
                    form.printByDeposit(false);
                    break;
                }
                if (program == Program::PaymentsByCustomerGrouped)
                    form.groupList()->setCurrentIndex(3);  // the customers' salesperson
                form.printByCustomer(false);
                break;
            }
            case Program::VendorPayments: {
                r_sales form;
                form.Form_Load(db);
                form.period().setDates(from(), to());
                form.detail()->setChecked(true);
                form.printPaymentReport(false);
                break;
            }
            case Program::VoidList: {
                mm_rsvoid form;
                form.Form_Load(db);
                form.period().setDates(from(), to());
                form.printVoidList(false);
                break;
            }
            case Program::ShipStatus: {
                so_soBookShip form;
                form.Form_Load(db);
                form.printStatusReport(false);
                break;
            }
            case Program::Inventory:
            case Program::InventoryGrouped: {
                inv_rptinvit form;
                form.Form_Load(db);
                // Grouped by the items' style.
                if (program == Program::InventoryGrouped)
                    form.groupList()->setCurrentIndex(2);
                form.printInventory(false);
                break;
            }
            case Program::OpenOrdersByItem: {
                so_soStatus form;
                form.Form_Load(db);
                form.criteria().detail()->setChecked(true);
                form.btnprint_Click(0);
                p.wholeTexts = sheetTexts(form.report().sheet());
                break;
            }
            case Program::OpenOrdersByCustomer:
            case Program::OpenOrdersByCustomerMatrix: {
                so_soStatuscust form;
                form.Form_Load(db);
                if (program == Program::OpenOrdersByCustomerMatrix)
                    QTest::mouseClick(form.matrixBox(), Qt::LeftButton);
                form.btnprint_Click(0);
                const grid::SheetModel& sheet = form.report().sheet();
                // The totals' labels run on as rules to the page's edge.
                p.wholeTexts = sheetTexts(sheet).filter(QRegularExpression(u"^(?!\\*\\*\\*)"_s));
                for (const auto& job : sink.jobs()) {
                    p.sheetFlow +=
                        sheetpages::groupFlowBreaks(job.document, sheet, sheetpages::belowRules());
                    // Every page that goes on with an item names it at its top.
                    if (program == Program::OpenOrdersByCustomerMatrix) {
                        const int first = sheet.frozenRows() + 1;
                        p.sheetFlow += sheetpages::itemsNotNamed(
                            sheetpages::readPages(job.document, sheetpages::belowRules()), sheet,
                            first, sheetpages::matrixItems(sheet, first));
                    }
                    // The first page that goes on with a customer, for a look.
                    const page::Document& doc = job.document;
                    for (int n = 2; n <= doc.pageCount(); ++n)
                        if (std::any_of(doc.page(n).ops.begin(), doc.page(n).ops.end(),
                                        [](const page::Op& op) { return op.repeat; })) {
                            picture::savePage(doc, n,
                                              u"%1-continued-%2.png"_s
                                                  .arg(program == Program::OpenOrdersByCustomer
                                                           ? u"open-orders-by-customer"_s
                                                           : u"open-orders-by-customer-matrix"_s)
                                                  .arg(n));
                            break;
                        }
                }
                break;
            }
            case Program::OpenOrdersByItemMatrixBands: {
                so_soStatus form;
                form.Form_Load(db);
                QTest::mouseClick(form.matrixBox(), Qt::LeftButton);
                form.findChild<QLineEdit*>(u"Text3"_s)->setText(u"2"_s);
                form.btnprint_Click(0);
                p.sheetFlow = matrixFlow(sink.jobs(), form.report().sheet(), u"by-item"_s, false);
                p.wholeTexts = sheetTexts(form.report().sheet());
                break;
            }
            case Program::OpenOrdersByCustomerMatrixBands: {
                so_soStatuscust form;
                form.Form_Load(db);
                QTest::mouseClick(form.matrixBox(), Qt::LeftButton);
                form.findChild<QLineEdit*>(u"Text3"_s)->setText(u"2"_s);
                form.btnprint_Click(0);
                const grid::SheetModel& sheet = form.report().sheet();
                p.sheetFlow = matrixFlow(sink.jobs(), sheet, u"by-customer"_s, large());
                p.wholeTexts = sheetTexts(sheet).filter(QRegularExpression(u"^(?!\\*\\*\\*)"_s));
                break;
            }
            case Program::OpenPurchaseOrdersMatrixBands: {
                po_poStatus form;
                form.Form_Load(db);
                form.receivedBox()->setChecked(true);
                form.findChild<QLineEdit*>(u"Text3"_s)->setText(u"2"_s);
                form.btnprint_Click(0);
                p.sheetFlow =
                    matrixFlow(sink.jobs(), form.report().sheet(), u"purchases"_s, large());
                p.wholeTexts = sheetTexts(form.report().sheet());
                break;
            }
            case Program::OpenPurchaseOrdersByItem: {
                po_poStatus form;
                form.Form_Load(db);
                form.criteria().detail()->setChecked(true);
                form.btnprint_Click(0);
                p.wholeTexts = sheetTexts(form.report().sheet());
                break;
            }
            case Program::OpenPurchaseOrdersBySize: {
                po_poStatus form;
                form.Form_Load(db);
                form.sizeColumnsBox()->setChecked(true);
                form.btnprint_Click(0);
                // The item numbers and colours of the open matrix lines, each on one line.
                Recordset rs = db->connection().query(
                    u"SELECT DISTINCT d.itemno, d.rowtext FROM po JOIN podetail d ON d.invno = "
                    "po.invno WHERE po.payflag < 2 AND d.coltext <> ''"_s);
                for (; !rs.eof(); rs.moveNext())
                    p.wholeTexts << rs.text(u"itemno") << rs.text(u"rowtext");
                break;
            }
            case Program::OpenSalesOrderList:
            case Program::OpenPurchaseOrderList: {
                mm_print form(program == Program::OpenSalesOrderList
                                  ? orderlist::OrderListKind::sales()
                                  : orderlist::OrderListKind::purchases());
                form.Form_Load(db);
                form.btnprint_Click();
                break;
            }
            case Program::AgingSummaryOnly:
            case Program::Aging15SummaryOnly: {
                ar_rptarage form(program == Program::Aging15SummaryOnly);
                form.Form_Load(db);
                form.findChild<QCheckBox*>(u"CkSum"_s)->setChecked(true);
                form.printAging(false);
                break;
            }
            case Program::PayablesAgingSummary: {
                ap_rptapage form;
                form.Form_Load(db);
                form.findChild<QCheckBox*>(u"CkDet"_s)->setChecked(true);
                form.printAging(false);
                break;
            }
            case Program::SalesItemSummary:
            case Program::SalesItemDetail:
            case Program::PurchaseItemSummary:
            case Program::PurchaseItemDetail:
            case Program::AdjustmentDetail: {
                // The item histories print through their forms, as their buttons run them.
                std::unique_ptr<itemhistory::ItemHistoryForm> form;
                if (program == Program::PurchaseItemDetail ||
                    program == Program::PurchaseItemSummary)
                    form = std::make_unique<po_rptpoit>();
                else if (program == Program::AdjustmentDetail)
                    form = std::make_unique<inv_rptinvaj>();
                else
                    form = std::make_unique<ar_rptarit>();
                form->Form_Load(db);
                form->period().setDates(from(), to());
                const bool summary =
                    program == Program::SalesItemSummary || program == Program::PurchaseItemSummary;
                form->reportType(summary ? 0 : 1)->setChecked(true);
                form->printItemHistory(false);
                break;
            }
            case Program::SalesProfit: {
                so_rptprof form;
                form.Form_Load(db);
                form.period().setDates(from(), to());
                form.printProfitReport(false);
                break;
            }
            case Program::RegisterWithItems: {
                ar_rptinv form;
                form.Form_Load(db);
                form.period().setDates(from(), to());
                form.invoiceType(0)->setChecked(true);
                form.detail()->setChecked(true);
                form.printRegister(ar_rptinv::Builder::Register, false);
                break;
            }
            // The sheets print their headings and cells whole.
            case Program::DeliveryList:
            case Program::DeliveryUps: {
                so_prtShipsheet form;
                form.Form_Load(db);
                form.period().setDates(from(), to());
                form.findChild<QRadioButton*>(program == Program::DeliveryUps ? u"OptSheet_1"_s
                                                                              : u"OptSheet_0"_s)
                    ->click();
                form.btnPrint_Click(0);
                p.wholeTexts = sheetTexts(form.report().sheet(), true);
                break;
            }
            case Program::TopSalesCustomers:
            case Program::TopSalesItems: {
                mm_rptop10 form;
                form.Form_Load(db);
                form.dateBox(0)->setText(dateText(from()));
                form.dateBox(1)->setText(dateText(to()));
                form.command(program == Program::TopSalesItems ? 0 : 1)->click();
                form.printButton(0)->click();
                p.wholeTexts = sheetTexts(form.grid()->sheet(), true);
                break;
            }
            case Program::ReorderPoint: {
                inv_rptreordPoint form;
                form.Form_Load(db);
                form.button(0)->click();
                p.wholeTexts = sheetTexts(form.report().sheet(), true);
                break;
            }
            case Program::DailySummary: {
                gl_frmBalSheet form;
                form.Form_Load(db);
                form.dateBox(0)->setText(dateText(from()));
                form.dateBox(1)->setText(dateText(to()));
                form.proceedButton()->click();
                form.printButton(0)->click();
                p.wholeTexts = sheetTexts(form.sheet()->sheet());
                break;
            }
            case Program::Statements:
            case Program::AllTransactionStatements: {
                custstmt::StatementRun run;
                const bool all = program == Program::AllTransactionStatements;
                run.layout = all ? custstmt::Layout::AllTransactions : custstmt::Layout::Standard;
                run.request.type = all ? custstmt::StatementType::AllTransactions
                                       : custstmt::StatementType::Standard;
                run.request.statementDate = run.request.asOf = run.request.today = to();
                run.request.from = from();
                run.company = {u"Awkward Supply"_s, u"9 Dock Rd"_s, u"Portside"_s, u"T 555-0001"_s,
                               u"F 555-0002"_s};
                // The company at the limits prints its own header, as the program reads it.
                if (m_current == &m_companies[int(Company::Limits)]) {
                    const CompanyInfo c = readCompanyInfo(db->connection());
                    run.company = {c.name, c.address1, c.address2, c.tel, c.fax};
                }
                run.device = u"P1"_s;
                run.preview = false;
                custstmt::runStatements(db->connection(), run);
                break;
            }
            case Program::PaymentAging: {
                payaging::ar_rptcash form;
                form.Form_Load(db);
                form.period().box(0)->setText(dateText(from()));
                form.period().box(1)->setText(dateText(to()));
                form.button(0)->click();
                break;
            }
            case Program::SalesByPeriod: {
                so_pivot form;
                form.Form_Load(db);
                form.period().setDates(to().addMonths(-2).addDays(1 - to().day()), to());
                form.button(0)->click();
                p.wholeTexts = sheetTexts(form.report().sheet());
                break;
            }
            default: {
                const PageRun run = pageRun(program);
                if (!run.body)
                    break;
                p.jobs = pages(*db, run);
                p.messages = script.messages();
                // The sample invoices' remark on its one line, its cut marked.
                if (program == Program::Register && m_current == &m_companies[0])
                    p.wholeTexts << u"Thank you..."_s;
                return p;
            }
        }
        p.jobs = sink.jobs();
        p.messages = script.messages();
        return p;
    }

    // A matrix sheet's printed pages read against its rows: no page cuts a group from its
    // rows, and every page that goes on with an item names it at its top. The first page that
    // starts in an item's later band is saved for a look; `laterBandPage` asks for one (the
    // large company's customers and purchases run onto such pages, the sample's fit one page).
    QStringList matrixFlow(const std::vector<page::RecordingPrintSink::Job>& jobs,
                           const grid::SheetModel& sheet, const QString& name,
                           bool laterBandPage) const {
        QStringList found;
        const int first = sheet.frozenRows() + 1;
        const std::vector<QString> items = sheetpages::matrixItems(sheet, first);
        const QString company = large() ? u"large"_s : u"sample"_s;
        int laterBands = 0;
        for (const auto& job : jobs) {
            const page::Document& doc = job.document;
            const QList<sheetpages::Page> pages =
                sheetpages::readPages(doc, sheetpages::belowRules());
            found += sheetpages::groupFlowBreaks(doc, sheet, sheetpages::belowRules()) +
                     sheetpages::itemsNotNamed(pages, sheet, first, items);
            const QList<qsizetype> later = sheetpages::laterBandPages(pages, sheet, first, items);
            if (laterBands == 0 && !later.isEmpty())
                picture::savePage(
                    doc, int(later.first() + 1),
                    u"%1-matrix-%2-later-band-%3.png"_s.arg(company, name).arg(later.first() + 1));
            laterBands += int(later.size());
        }
        if (laterBandPage && laterBands == 0)
            found << u"no page starts in an item's later band"_s;
        return found;
    }

    QTemporaryDir m_dir;
    CompanyData m_companies[5];
    CompanyData* m_current = nullptr;
    // The report font size the page programs print in, as the report options give it.
    int m_fontSize = report::ReportOptions::kDefaultFontSize;
};

QTEST_MAIN(TestSamplePages)
#include "tst_samplepages.moc"
