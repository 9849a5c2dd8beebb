#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

#include "base/Recordset.h"
#include "docprint/common/AppliedBlocks.h"
#include "docprint/common/HeadBlocks.h"
#include "docprint/common/PageFoot.h"

struct LayoutContext;
class PagedRun;
namespace page {
class PageWriter;
}

// What a style's own line section draws from: the invoice's lines on their first row, and the
// page protocol its rows break pages through (at Resume::Lines, lines remaining).
struct LineSection {
    page::PageWriter& writer;
    PagedRun& paged;
    Recordset& lines;
};

// What an invoice layout hands its packing list: the run's record sets on the invoice, and the
// head's top, which the packing list sets for the pages after it.
struct PackingListCall {
    const LayoutContext& ctx;
    // Its pages join the open document, unnumbered (a preview, a style's one document for the
    // run); otherwise it is a document of its own, numbered and printed with its copies.
    bool preview = false;
    const Recordset& invoice;
    const std::optional<Recordset>& customer;
    Recordset& lines;  // on its first row
    std::optional<int>& headerTop;
    bool itemOrder = false;
};
// Draws the packing list; false when it had to discard the caller's open document (a failure
// in a preview run). Never throws.
using PackingListFn = std::function<bool(PackingListCall&)>;

// The foot the invoice styles start from: an invoice's total holds its tax, which the foot
// shows as a row of its own.
foot::Style invoiceFoot();

// An invoice style: the tables the invoice run draws from, and its one row builder.
struct InvoiceStyle {
    QString code;
    head::Style head;
    QString headingFormat;
    QString headingCaptions;
    QString rowFormat;      // line rows and the credit memo's lines
    QString closingFormat;  // credits applied and payment rows
    QString memoHeading = QStringLiteral(" Credit Memo Detail ============");
    int memoHeadingCell = 1;  // the row cell it stands in
    // The credit memo's line rows where they are not lineRow's.
    std::function<QStringList(const Recordset& line)> memoLineRow;
    foot::Style foot = invoiceFoot();
    applied::PaymentLabels payments;
    // The row's cells of an invoice or credit memo line; a Null number throws.
    std::function<QStringList(const Recordset& line)> lineRow;
    double linePoints = 10;  // line rows in "Courier New" of this size
    // On Print: every invoice a document of its own, or one document for the run.
    bool documentPerInvoice = true;
    PackingListFn packingList;

    // The one-bar styles.
    // The closing rows' cells where they differ from the kit's.
    std::function<QStringList(const Recordset& credit)> creditRow = applied::creditRow;
    std::function<QStringList(const Recordset& payment, const applied::PaymentLabels&)> paymentRow =
        applied::paymentRow;
    // The options "Show C/M if applied", "Show Payment/Deposit" and "Show C/M Detail " are
    // read; off: no closing block and no balance due.
    bool closingOptions = true;
    bool storeRemarkRow = true;  // a "STORE #" remark repeated over the lines
    // After the closing blocks, the return-policy row: the dun message's first 73 characters,
    // or the remark row it names, bold, in "100|10700|100".
    bool returnPolicyRow = false;
    double endFontSize = 0;  // the size of the invoice's last foot; 0: the size in force
    // The pages get the overlay pass (numbers on Print, the company block).
    bool stampPages = true;
    // A run of packing lists alone marks its invoices on Print.
    bool marksPackingListOnly = false;

    // The discount and second-form styles.
    bool entryOrder = false;      // lines by entry order alone, the line number aside
    bool lineBold = false;        // line rows in bold
    double afterLinePoints = 12;  // the size left after each line row
    double creditPoints = 10;     // the credits applied rows
    QString paymentFormat;        // the payment rows' where not closingFormat
    // After the credits and payments, when one of their rows printed: the invoice's balance
    // under this label, in closingFormat, with no page-full test after it; empty: none.
    QString balanceLabel;
    // With "Show Open Invoices": the customer's open invoices after the closing blocks, the
    // days a due date has passed marked.
    bool openInvoices = false;
    // The overlay's company name: its size and how far under the head's top it stands; the
    // preview's address lines.
    double overlayNamePoints = 14;
    int overlayNameDrop = 0;
    double previewAddressPoints = 10;

    // The grouped-by-item style.
    // The line section where the lines are not drawn one row a line: true when its last row
    // left the page full (the page's foot then follows at once, the closing blocks under it).
    std::function<bool(LineSection&)> lineSection;
    bool descriptionOrder = false;  // the lines by description, entry order last
    int marginTop = 0;              // 0: the kit's
    int limitAbove = 0;  // the page-full limit this far over the bottom limit; 0: the kit's
    // The totals carry their amounts on one page of the invoice alone: the one whose foot
    // follows the lines' last filled page, or else its last page, which starts afresh when the
    // closing blocks reached the limit. Every other page has the labels alone.
    bool amountsOnce = false;
    bool totalQtyInFoot = false;     // with "Show Total Qty": the totals box's quantity line
    bool oneCopy = false;            // on Print every document once, whatever "# Of Copies" says
    QString memoLineFormat;          // the credit memo's line rows where not rowFormat
    bool memoParagraph = false;      // an empty line before the credit memo detail
    double overlayLabelPoints = 10;  // the overlay's "Page: n/N"
    bool overlayAddressBold = false;
};

// The styles of a print program by code: codes compare exactly (case matters, nothing
// trimmed); an unknown code gets the default style.
class StyleRegistry {
public:
    void add(InvoiceStyle style, bool isDefault = false);
    const InvoiceStyle& find(const QString& code) const;
    bool has(const QString& code) const { return m_styles.count(code) != 0; }

private:
    std::map<QString, InvoiceStyle> m_styles;
    QString m_default;
};
