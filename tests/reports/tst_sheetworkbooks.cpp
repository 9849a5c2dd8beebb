#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "base/Clock.h"
#include "common/ReportBase.h"
#include "common/report/PeriodRange.h"
#include "common/report/SheetReport.h"
#include "reports/dailysummary/gl_frmBalSheet.h"
#include "reports/deliveryrpt/so_prtShipsheet.h"
#include "reports/payaging/ar_rptcash.h"
#include "reports/poopenitem/po_poStatus.h"
#include "reports/purchperiod/po_pivot.h"
#include "reports/reorderrpt/inv_rptreordPoint.h"
#include "reports/salesperiod/so_pivot.h"
#include "reports/soopencust/so_soStatuscust.h"
#include "reports/soopenitem/so_soStatus.h"
#include "reports/topsales/mm_rptop10.h"
#include "tests/reports/SampleCompany.h"
#include "tests/ui/grid/XlsxCells.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/grid/Sheet.h"
#include "ui/grid/SheetPrint.h"
#include "ui/grid/SpreadGrid.h"
#include "ui/grid/Workbook.h"
#include "ui/page/PrintSink.h"

using namespace Qt::StringLiterals;

class TestSheetWorkbooks : public QObject {
    Q_OBJECT

private slots:
    void dump() {
        const SampleCompany sample;
        if (!sample.table())
            QSKIP("no staged sample company");
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        report::gReportUserId = u"ADMIN"_s;
        const auto out = [](const grid::SheetModel& s, const QString& name) {
            const QString path = u"/tmp/sheets/"_s + name + u".xlsx"_s;
            QCOMPARE(grid::exportWorkbook(s, path), QString());
        };
        {
            so_soStatus form;
            form.Form_Load(sample.table());
            form.criteria().detail()->setChecked(true);
            form.btnprint_Click(0);
            out(form.report().sheet(), u"openso-item"_s);
        }
        {
            so_soStatuscust form;
            form.Form_Load(sample.table());
            form.btnprint_Click(0);
            out(form.report().sheet(), u"openso-cust"_s);
        }
        {
            so_pivot form;
            form.Form_Load(sample.table());
            form.period().setDates(QDate(2026, 1, 1), QDate(2026, 3, 31));
            form.button(0)->click();
            out(form.report().sheet(), u"salesperiod"_s);
        }
        {
            payaging::ar_rptcash form;
            form.Form_Load(sample.table());
            form.period().box(0)->setText(u"12/01/2025"_s);
            form.period().box(1)->setText(u"03/31/2026"_s);
            form.button(0)->click();
            out(form.report().sheet(), u"payaging"_s);
        }
        {
            so_prtShipsheet form;
            form.Form_Load(sample.table());
            form.period().setDates(QDate(2025, 12, 1), QDate(2026, 3, 31));
            form.findChild<QRadioButton*>(u"OptSheet_1"_s)->click();
            form.btnPrint_Click(0);
            out(form.report().sheet(), u"ups"_s);
        }
        {
            so_prtShipsheet form;
            form.Form_Load(sample.table());
            form.period().setDates(QDate(2025, 12, 1), QDate(2026, 3, 31));
            form.btnPrint_Click(0);
            out(form.report().sheet(), u"delivery"_s);
        }
        {
            mm_rptop10 form;
            form.Form_Load(sample.table());
            form.dateBox(0)->setText(u"12/01/2025"_s);
            form.dateBox(1)->setText(u"03/31/2026"_s);
            form.command(1)->click();
            form.printButton(0)->click();
            out(form.grid()->sheet(), u"topsales"_s);
        }
        {
            inv_rptreordPoint form;
            form.Form_Load(sample.table());
            form.button(0)->click();
            out(form.report().sheet(), u"reorder"_s);
        }
        {
            gl_frmBalSheet form;
            form.Form_Load(sample.table());
            form.dateBox(0)->setText(u"12/01/2025"_s);
            form.dateBox(1)->setText(u"03/31/2026"_s);
            form.proceedButton()->click();
            form.printButton(0)->click();
            out(form.sheet()->sheet(), u"daily"_s);
        }
        {
            so_soStatuscust form;
            form.Form_Load(sample.table());
            QTest::mouseClick(form.matrixBox(), Qt::LeftButton);
            form.btnprint_Click(0);
            out(form.report().sheet(), u"openso-cust-matrix"_s);
        }
        {
            so_soStatus form;
            form.Form_Load(sample.table());
            QTest::mouseClick(form.matrixBox(), Qt::LeftButton);
            form.btnprint_Click(0);
            out(form.report().sheet(), u"openso-item-matrix"_s);
        }
        {
            po_poStatus form;
            form.Form_Load(sample.table());
            form.btnprint_Click(0);
            out(form.report().sheet(), u"openpo"_s);
        }
        {
            po_pivot form;
            form.Form_Load(sample.table());
            form.period().setDates(QDate(2026, 1, 1), QDate(2026, 3, 31));
            form.button(0)->click();
            out(form.report().sheet(), u"purchperiod"_s);
        }
    }
};

QTEST_MAIN(TestSheetWorkbooks)
#include "tst_sheetworkbooks.moc"
