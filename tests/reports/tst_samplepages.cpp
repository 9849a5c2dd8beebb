#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "base/Clock.h"
#include "base/Connection.h"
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
#include "reports/bankrecrpt/ReconciliationPages.h"
#include "reports/bankrecrpt/br_rptbankrec.h"
#include "reports/cmhistory/ar_rptar2.h"
#include "reports/common/GroupedListing.h"
#include "reports/common/OpenOrders/OpenOrderCriteria.h"
#include "reports/common/OrderList/mm_print.h"
#include "reports/custlist/CustomerList.h"
#include "reports/dailysummary/gl_frmBalSheet.h"
#include "reports/deliveryrpt/so_prtShipsheet.h"
#include "reports/invregister/RegisterByDate.h"
#include "reports/invregister/RegisterList.h"
#include "reports/invregister/ar_rptinv.h"
#include "reports/itemlist/ItemList.h"
#include "reports/poopenitem/po_poStatus.h"
#include "reports/profitrpt/so_rptprof.h"
#include "reports/purchitem/po_rptpoit.h"
#include "reports/purchvendor/po_rptpo1.h"
#include "reports/reorderrpt/inv_rptreordPoint.h"
#include "reports/salescust/ar_rptar1.h"
#include "reports/salesitem/ar_rptarit.h"
#include "reports/salesperiod/so_pivot.h"
#include "reports/salesrep/SalespersonListings.h"
#include "reports/salesrep/ar_rptasp.h"
#include "reports/soopenitem/so_soStatus.h"
#include "reports/topsales/mm_rptop10.h"
#include "reports/vendlist/VendorList.h"
#include "tests/reports/PageGeometry.h"
#include "tests/reports/PagePicture.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/grid/Sheet.h"
#include "ui/grid/SheetPrint.h"
#include "ui/grid/SpreadGrid.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"

using namespace Qt::StringLiterals;

// The pages of the report programs printed over the staged sample company, read back from
// their boxes: no text prints over another, none is wider than its box, no rule runs through a
// line of text, and the sheets and the register's remark print their texts whole. The page
// programs' bodies and headers are drawn with the page kit's steps apart, the header over the
// body as the body left the page control (at the report's line spacing); the credit memo
// report and the sheets are printed by their forms.
namespace {

enum class Program {
    Aging,
    Aging15,
    PayablesAging,
    CustomerList,
    CustomerShipTo,
    ItemDetail,
    VendorList,
    Register,
    RegisterByDate,
    SalesByInvoice,
    SalesByItem,
    SalesRepByInvoice,
    SalesRepByItem,
    CreditMemos,
    CreditMemosByReference,
    BankReconciliation,
    OpenOrdersByItem,
    OpenPurchaseOrdersBySize,
    OpenSalesOrderList,
    SalesByPeriod,
    SalesItemSummary,
    SalesItemDetail,
    PurchaseItemDetail,
    AdjustmentDetail,
    PurchVendorByInvoice,
    PurchVendorByItem,
    PurchVendorByInvoiceAndItem,
    SalesProfit,
    RegisterWithItems,
    DeliveryUps,
    TopSalesCustomers,
    ReorderPoint,
    DailySummary,
};

const QDate kFrom(2025, 12, 1);
const QDate kTo(2026, 3, 31);

struct Printed {
    std::vector<page::RecordingPrintSink::Job> jobs;
    QStringList messages;
    // Texts that should stand on a page whole: a sheet's cells, a remark that must not wrap.
    QStringList wholeTexts;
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

}  // namespace

class TestSamplePages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const QString staged = qEnvironmentVariable("LEDGER_STAGE_DIR") + u"/sample.tdb"_s;
        QVERIFY2(QFileInfo::exists(staged), qPrintable(staged));
        QVERIFY(m_dir.isValid());
        const QString copy = m_dir.filePath(u"sample.tdb"_s);
        QVERIFY(QFile::copy(staged, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        m_direct = std::make_unique<DirectTable>(Connection::forDataSource(copy));
        Clock::setForTesting(QDateTime(QDate(2026, 3, 31), QTime(9, 5)));
        page::PrinterCatalog::setForTesting(QStringList{"P1"}, u"P1"_s);
        report::gReportUserId = u"ADMIN"_s;
        // The report options as the installation's template gives every workstation.
        report::gConfigPath = m_dir.filePath(u"veskacc.ini"_s);
        QVERIFY(QFile::copy(qEnvironmentVariable("LEDGER_STAGE_DIR") + u"/veskorg.INI"_s,
                            report::gConfigPath));
    }
    void cleanupTestCase() {
        m_direct.reset();
        report::gConfigPath.clear();
        Clock::setForTesting(std::nullopt);
        page::PrinterCatalog::setForTesting(std::nullopt);
        report::gReportUserId.clear();
    }

    void pagesPrintClear_data() {
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("name");
        const auto row = [](const char* tag, Program p) {
            QTest::newRow(tag) << int(p) << QString::fromLatin1(tag);
        };
        row("aging-detail", Program::Aging);
        row("aging15-detail", Program::Aging15);
        row("payables-aging-detail", Program::PayablesAging);
        row("customer-list", Program::CustomerList);
        row("customer-list-ship-to", Program::CustomerShipTo);
        row("item-list-detail", Program::ItemDetail);
        row("vendor-list", Program::VendorList);
        row("invoice-register", Program::Register);
        row("invoice-register-by-date", Program::RegisterByDate);
        row("sales-by-customer-invoice", Program::SalesByInvoice);
        row("sales-by-customer-item", Program::SalesByItem);
        row("sales-by-salesperson-invoice", Program::SalesRepByInvoice);
        row("sales-by-salesperson-item", Program::SalesRepByItem);
        row("credit-memos-by-salesperson", Program::CreditMemos);
        row("credit-memos-by-salesperson-reference", Program::CreditMemosByReference);
        row("bank-reconciliation", Program::BankReconciliation);
        row("open-sales-orders-by-item", Program::OpenOrdersByItem);
        row("open-purchase-orders-by-size", Program::OpenPurchaseOrdersBySize);
        row("open-sales-order-list", Program::OpenSalesOrderList);
        row("sales-by-period", Program::SalesByPeriod);
        row("sales-by-item-summary", Program::SalesItemSummary);
        row("sales-by-item-detail", Program::SalesItemDetail);
        row("purchases-by-item-detail", Program::PurchaseItemDetail);
        row("adjustments-detail", Program::AdjustmentDetail);
        row("purchases-by-vendor-invoice", Program::PurchVendorByInvoice);
        row("purchases-by-vendor-item", Program::PurchVendorByItem);
        row("purchases-by-vendor-invoice-item", Program::PurchVendorByInvoiceAndItem);
        row("sales-profit", Program::SalesProfit);
        row("invoice-register-with-items", Program::RegisterWithItems);
        row("delivery-ups-list", Program::DeliveryUps);
        row("top-sales-customers", Program::TopSalesCustomers);
        row("reorder-point", Program::ReorderPoint);
        row("daily-summary", Program::DailySummary);
    }
    void pagesPrintClear() {
        QFETCH(int, program);
        QFETCH(QString, name);
        const Printed p = print(Program(program));
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(u'\n')));
        QVERIFY(!p.jobs.empty());
        QStringList found;
        int pages = 0;
        for (std::size_t j = 0; j < p.jobs.size(); ++j) {
            const page::Document& doc = p.jobs[j].document;
            QVERIFY(doc.pageCount() > 0);
            pages += doc.pageCount();
            for (int n = 1; n <= doc.pageCount(); ++n)
                picture::savePage(doc, n, u"%1-%2-%3.png"_s.arg(name).arg(j + 1).arg(n));
            for (const QString& d : pagegeometry::defects(doc))
                found << u"document %1, %2"_s.arg(j + 1).arg(d);
            found += pagegeometry::textsNotPrintedWhole(doc, p.wholeTexts);
        }
        qInfo("%s: %d document(s), %d page(s)", qPrintable(name), int(p.jobs.size()), pages);
        QVERIFY2(found.isEmpty(), qPrintable(found.mid(0, 12).join(u'\n')));
    }

    // The summary's amounts stand right-aligned in their column of 2800 twips (a format whose
    // "~" comes before its alignment mark), ending where the column's text ends; the cleared
    // checks (the statement's service charge among them) and deposits lead to the statement
    // balance.
    void bankSummaryAmountsStandInTheirColumn() {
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
    // A page program as its form runs it: the page set-up, the header and the body.
    struct PageRun {
        report::PageSetup setup;
        report::PageHeader header;
        std::function<void(page::PageWriter&, report::ReportReader&)> body;
    };

    // Its pages through the page kit's steps taken apart, as a builder that needs them apart
    // takes them: the body on the set-up, the end of the document, the header over each page.
    static std::vector<page::RecordingPrintSink::Job> pages(DirectTable& db, const PageRun& run) {
        page::PageWriter w;
        report::PagedReport paged(&w);
        paged.start(run.setup);
        {
            report::ReportReader reader(db.connection());
            run.body(w, reader);
        }
        w.endDoc();
        paged.drawHeaders(run.header);
        std::vector<page::RecordingPrintSink::Job> jobs(1);
        jobs.front().document = *w.document();
        return jobs;
    }

    static report::PageSetup setupAt(int marginTop) {
        report::PageSetup setup;
        setup.marginTop = marginTop;
        return setup;
    }

    PageRun pageRun(Program program) {
        DirectTable& db = *m_direct;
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
                    aging::drawDetailPages(w, model, *lists, {&variant, false, 8});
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
                s.from = kFrom;
                s.to = kTo;
                s.fromText = u"12/01/2025"_s;
                s.toText = u"03/31/2026"_s;
                r.setup = invregister::pageSetup({});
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
            case Program::SalesRepByInvoice:
            case Program::SalesRepByItem: {
                const bool byCustomer =
                    program == Program::SalesByInvoice || program == Program::SalesByItem;
                const int report =
                    program == Program::SalesByInvoice || program == Program::SalesRepByInvoice ? 0
                                                                                                : 1;
                std::unique_ptr<listing::ListingForm> form;
                if (byCustomer)
                    form = std::make_unique<ar_rptar1>();
                else
                    form = std::make_unique<ar_rptasp>();
                form->Form_Load(&db);
                listing::ListingRun run;
                run.from = kFrom;
                run.to = kTo;
                if (!byCustomer && report == 1)
                    salesrep::onlyInvoiceSalespersons(run);
                const listing::ListingDescriptor& d =
                    byCustomer ? form->listingOf(report * 3)
                               : salesrep::salespersonListing(salesrep::SalespersonReport(report));
                r.setup = setupAt(d.marginTop);
                r.header = form->pageHeader(d, kFrom, kTo);
                r.body = [&d, run](page::PageWriter& w, report::ReportReader& reader) {
                    listing::writeListing(w, reader, d, run);
                };
                break;
            }
            case Program::PurchVendorByInvoice:
            case Program::PurchVendorByItem:
            case Program::PurchVendorByInvoiceAndItem: {
                po_rptpo1 form;
                form.Form_Load(&db);
                listing::ListingRun run;
                run.from = kFrom;
                run.to = kTo;
                const listing::ListingDescriptor& d =
                    form.listingOf(int(program) - int(Program::PurchVendorByInvoice));
                r.setup = setupAt(d.marginTop);
                r.header = form.pageHeader(d, kFrom, kTo);
                r.body = [&d, run](page::PageWriter& w, report::ReportReader& reader) {
                    listing::writeListing(w, reader, d, run);
                };
                break;
            }
            case Program::BankReconciliation: {
                report::ReportReader reader(db.connection());
                const auto rec = bankrec::findReconciliation(reader, u"1010"_s);
                if (!rec)
                    return r;
                br_rptbankrec form;
                form.Form_Load(&db);
                form.bankCode()->setText(u"1010"_s);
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
        DirectTable* db = m_direct.get();
        switch (program) {
            case Program::CreditMemos:
            case Program::CreditMemosByReference: {
                // The program takes the kit's steps apart itself, one document per salesperson.
                ar_rptar2 form;
                form.Form_Load(db);
                form.period().setDates(kFrom, kTo);
                form.check(0)->setChecked(program == Program::CreditMemosByReference);
                form.printCreditMemos(false);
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
            case Program::OpenSalesOrderList: {
                mm_print form(orderlist::OrderListKind::sales());
                form.Form_Load(db);
                form.btnprint_Click();
                break;
            }
            case Program::SalesItemSummary:
            case Program::SalesItemDetail:
            case Program::PurchaseItemDetail:
            case Program::AdjustmentDetail: {
                // The item histories print through their forms, as their buttons run them.
                std::unique_ptr<itemhistory::ItemHistoryForm> form;
                if (program == Program::PurchaseItemDetail)
                    form = std::make_unique<po_rptpoit>();
                else if (program == Program::AdjustmentDetail)
                    form = std::make_unique<inv_rptinvaj>();
                else
                    form = std::make_unique<ar_rptarit>();
                form->Form_Load(db);
                form->period().setDates(kFrom, kTo);
                form->reportType(program == Program::SalesItemSummary ? 0 : 1)->setChecked(true);
                form->printItemHistory(false);
                break;
            }
            case Program::SalesProfit: {
                so_rptprof form;
                form.Form_Load(db);
                form.period().setDates(kFrom, kTo);
                form.printProfitReport(false);
                break;
            }
            case Program::RegisterWithItems: {
                ar_rptinv form;
                form.Form_Load(db);
                form.period().setDates(kFrom, kTo);
                form.invoiceType(0)->setChecked(true);
                form.detail()->setChecked(true);
                form.printRegister(ar_rptinv::Builder::Register, false);
                break;
            }
            // The sheets print their headings and cells whole.
            case Program::DeliveryUps: {
                so_prtShipsheet form;
                form.Form_Load(db);
                form.period().setDates(kFrom, kTo);
                form.findChild<QRadioButton*>(u"OptSheet_1"_s)->click();
                form.btnPrint_Click(0);
                p.wholeTexts = sheetTexts(form.report().sheet(), true);
                break;
            }
            case Program::TopSalesCustomers: {
                mm_rptop10 form;
                form.Form_Load(db);
                form.dateBox(0)->setText(u"12/01/2025"_s);
                form.dateBox(1)->setText(u"03/31/2026"_s);
                form.command(1)->click();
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
                form.dateBox(0)->setText(u"12/01/2025"_s);
                form.dateBox(1)->setText(u"03/31/2026"_s);
                form.proceedButton()->click();
                form.printButton(0)->click();
                p.wholeTexts = sheetTexts(form.sheet()->sheet());
                break;
            }
            case Program::SalesByPeriod: {
                so_pivot form;
                form.Form_Load(db);
                form.period().setDates(QDate(2026, 1, 1), kTo);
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
                // The sample invoices' remark, cut to its ten characters, on one line.
                if (program == Program::Register)
                    p.wholeTexts << u"Thank you"_s;
                return p;
            }
        }
        p.jobs = sink.jobs();
        p.messages = script.messages();
        return p;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<DirectTable> m_direct;
};

QTEST_MAIN(TestSamplePages)
#include "tst_samplepages.moc"
