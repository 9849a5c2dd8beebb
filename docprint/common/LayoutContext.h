#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class DirectTable;

namespace page {
class PageWriter;
class PrintSink;
}  // namespace page

// What a layout reads of its print window when Print or Print Preview is clicked: the range,
// the printer, the copies, what to print and the option boxes.
struct PrintWindow {
    bool allNew = true;  // "All New Invoices"; otherwise the From..To range
    QString from;        // taken as typed: never trimmed
    QString to;
    QString printer;
    QString copies = QStringLiteral("1");
    bool printInvoices = true;      // "Print Invoices"
    bool printPackingList = false;  // "Print Packing List"
    bool shipQtyOnly = false;       // "Show Ship Qty > 0 Only", "Show Received Qty > 0 Only"
    bool showCM = false;            // "Show C/M if applied"
    bool showCMDetail = false;      // "Show C/M Detail "
    bool showPayment = false;       // "Show Payment/Deposit"
    bool showTotalQty = false;      // "Show Total Qty"
    bool showDcPercent = false;     // "Show D/C %"
    bool showOverdue = false;       // "Show Open Invoices"
    bool itemOrder = false;         // lines by item number instead of entry order
    bool pickingSheets = false;     // "Print Picking Sheets"; else "Print Sales Orders"
    bool showPrice = true;          // "Show Unit Price and Total"
};

// The company header: the first companyinfo row, empty texts where it has none.
struct CompanyHeader {
    QString name;
    QString address1;
    QString address2;
    QString tel;
    QString fax;

    static CompanyHeader read(DirectTable& db);
};

// Where a preview run shows its document, and what a print run unloads: the program's preview
// window, or a fake in tests. The layouts draw on its page control.
class PreviewPresenter {
public:
    virtual ~PreviewPresenter() = default;
    virtual page::PageWriter& writer() = 0;
    // Shows the ended document modal, its Print button hidden; returns when it is closed.
    virtual void showModal() = 0;
    // The same with its Print button offered.
    virtual void showModalPrintable() { showModal(); }
    // After a print run: the window goes, and the next reference gets an empty document.
    virtual void unload() = 0;
};

// The print window's preview form fVantorPrint.
class FormPreview : public PreviewPresenter {
public:
    page::PageWriter& writer() override;
    void showModal() override;
    void showModalPrintable() override;
    void unload() override;
};

// Everything one layout run reads, fixed when the run starts: the print window's state, the
// company header, the database, veskacc.ini, the clock, the printer and the preview.
struct LayoutContext {
    PrintWindow window;
    CompanyHeader company;
    DirectTable& db;
    QString configPath;               // veskacc.ini
    page::PrintSink* sink = nullptr;  // null: the system's printers
    PreviewPresenter& preview;
    std::function<QDateTime()> clock;

    QDateTime now() const;
};
