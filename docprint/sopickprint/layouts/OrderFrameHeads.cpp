// The heads of the generic, grouped and one-document order layouts on the standard frame.
#include <algorithm>

#include "docprint/common/CodeColumns.h"
#include "docprint/common/HeadBlocks.h"
#include "docprint/common/HeadFit.h"
#include "docprint/common/NullJoin.h"
#include "docprint/common/ValueFormats.h"
#include "docprint/sopickprint/layouts/OrderFrameParts.h"
#include "docprint/sopickprint/layouts/StandardOrderFrame.h"
#include "ui/page/PageWriter.h"

using namespace orderframe;

// Prints the head that carries its own page number, and so has to be called once for each page.
void StandardOrderFrame::numberedHead(page::PageWriter& w, const Recordset& o,
                                      const std::optional<Recordset>& customer,
                                      const OrderPageKind& kind) {
    w.setFontBold(false);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontSize(10);
    // The page number at the left margin, on the title's line, on every page: the page before
    // leaves the title's alignment set.
    w.setTextAlign(6);
    w.paragraph();
    w.text(QStringLiteral("Page:") + docfmt::quantityText(++m_pageNo));
    w.setFontBold(true);
    w.setFontName(QStringLiteral("Arial"));
    w.setFontSize(m_style.titlePoints);
    w.setTextAlign(8);
    w.text(kind.title + kCr);
    w.paragraph();
    w.setFontBold(false);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontSize(12);
    dateBox(w, o, 2880, QStringLiteral("^1440|^=1440;"));

    w.setTableBorder(0);
    w.setCurrentX(w.marginLeft());
    w.addTable(kAddressFormat, u"", u"BILL TO|SHIP TO");
    QString bill;
    if (customer) {
        NullJoin j;
        bill = customerLines(j, *customer).take();
    }
    // The ship-to lines have no name line. The leading break leaves that line blank, so the first
    // address line stands beside the customer's address1 and not beside the name.
    NullJoin ship(m_style.shipToBlankLine ? kCr : QString());
    shipToLines(ship, o);
    w.addTableCells(kAddressFormat, {{bill, ship.take()}});
    termsAndFrame(w, o, kind);
}

// Prints the head that leaves room for a page number and page count to be stamped later, and that
// adds the countries to both addresses.
void StandardOrderFrame::groupedHead(page::PageWriter& w, const Recordset& o,
                                     const std::optional<Recordset>& customer,
                                     const OrderPageKind& kind) {
    const int left = w.marginLeft();
    const int fixedRight = kLetterWidth - w.marginRight();
    w.setFontBold(true);
    w.setFontName(QStringLiteral("Arial"));
    // The first head remembers its top; later pages start at that same height, wherever the writer
    // stands by then.
    if (!m_top)
        m_top = w.currentY();
    else
        w.setCurrentY(*m_top);
    w.setFontSize(15);
    w.setTextAlign(8);
    w.text(kind.title + kCr);
    w.setFontBold(false);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontSize(10);
    w.paragraph();
    // "Page: " and the room for the page and the page count ("9999/9999") the stamp writes
    // after it, against the right margin.
    const QString room(9, u' ');
    w.text(QStringLiteral("Page: ") + room);
    // Measured while the 10 point Courier New of the line itself is set. The font has one width
    // for spaces and digits, so nine spaces take exactly the room of "9999/9999". A font change
    // before this line would shift the stamp.
    m_pageRoom = w.textWidth(room);
    m_titleX = fixedRight - m_pageRoom;
    m_titleY = w.currentY();
    w.paragraph();
    w.setFontSize(12);
    dateBox(w, o);

    w.setTableBorder(0);
    w.setCurrentX(left);
    w.addTable(kAddressFormat, u"", u"BILL TO|SHIP TO");
    QString bill;
    if (customer) {
        NullJoin j;
        bill = customerLines(j, *customer).text(kCr).field(customer->value(u"country")).take();
    }
    NullJoin ship(kCr);
    shipToLines(ship, o).text(kCr).field(o.value(u"sCountry"));
    w.addTableCells(kAddressFormat, {{bill, ship.take()}});

    // Addresses ending at 4000 leave the bar at its fixed 4320; addresses ending at 4500 push it
    // down to 4560.
    const int barTop = termsTop(w.currentY());
    w.setCurrentY(barTop);
    w.drawLine(left, barTop, fixedRight, barTop);
    w.setCurrentY(w.currentY() + 430);
    w.setTableBorder(0);
    w.addTable(codecols::fitted(w, kTermsFormat), u"",
               u"PO. NO|TERMS|REP|SHIP|VIA|F.O.B|DUE DATE;");
    w.drawLine(left, w.currentY(), fixedRight, w.currentY());
    w.setCurrentY(w.currentY() + 300);
    // The same fitted format as in the caption row, which keeps the values under their captions.
    w.addTableCells(codecols::fitted(w, kTermsFormat), {head::orderBarCells(o, QString())});
    itemArea(w, kind, false);
}

// Prints the head with the company block and the account number in the bill-to caption. The title
// and the date box follow the real page width, while the terms bar keeps to the letter width: with
// a page 15840 wide and a margin of 720, right is 15120 and fixedRight 11520.
void StandardOrderFrame::genericHead(page::PageWriter& w, const Recordset& o,
                                     const std::optional<Recordset>& customer,
                                     const OrderPageKind& kind) {
    const int left = w.marginLeft();
    const int right = w.pageWidth() - w.marginRight();
    const int fixedRight = kLetterWidth - w.marginRight();

    w.setFontBold(true);
    w.setFontName(QStringLiteral("Arial"));
    if (!m_top)
        m_top = w.currentY();
    else
        w.setCurrentY(*m_top);
    const int companyTop = w.currentY();
    // The company block keeps left of the title and the date box, above the addresses: drawn
    // once their places are known.
    const int companyRight = right - std::max(w.textWidth(kind.title), 3080) - head::kBesideGap;
    // Kept because the block is drawn further down, when the size has already changed to 12.
    const double companyPoints = w.fontSize();
    w.setTextAlign(8);
    w.text(kind.title + kCr);
    w.paragraph();
    m_titleX = w.currentX();
    m_titleY = w.currentY();
    w.setFontBold(false);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontSize(12);

    w.setCurrentX(right - 3080);
    w.setCurrentY(w.currentY() + 350);
    w.setTableBorder(0);
    w.addTable(kDateFormat, u"", u"DATE|ORDER NO.;");
    w.setCurrentX(right - 2880);
    w.addTableCells(
        kDateFormat,
        {NullJoin(docfmt::date(o.value(u"invdate"))).cell().field(o.value(u"invno")).takeCells()});
    w.setTextAlign(6);
    w.setCurrentY(w.currentY() - 50 + 250);
    // Also the lower limit of the company block: its rectangle runs from companyTop to here, so it
    // ends where the addresses begin.
    const int addressTop = w.currentY();
    headfit::block(w,
                   {{m_company.name + kCr + m_company.address1 + kCr + m_company.address2 + kCr +
                         m_company.tel + kCr + m_company.fax,
                     companyPoints, true}},
                   QRect(left, companyTop, companyRight - left, addressTop - companyTop));
    w.setFontBold(false);
    w.setTableBorder(0);
    w.setCurrentX(left);
    w.addTableCells(kAddressFormat, {accountCaptions(o)});
    w.addTableCells(kAddressFormat, {addressRow(o, customer, false)});

    // The salesperson's code at the code width out of the F.O.B column: the dates' captions keep
    // their room.
    const QString barFormat =
        codecols::fitted(w, u"^1600|^1000|^=1400|^2080|^1440|^1600|^1750;", {5}, 900);
    const int barTop = termsTop(w.currentY());
    w.setCurrentY(barTop);
    w.drawLine(left, barTop, fixedRight, barTop);
    w.setTableBorder(0);
    w.addTable(barFormat, u"", u"PO. NO|TERMS|REP|SHIPPING DATE|VIA|F.O.B|CANCEL DATE;");
    w.drawLine(left, w.currentY(), fixedRight, w.currentY());
    // The sides of the caption box reach from the bar down to the line just drawn, so they have to
    // come before the value row moves the current position.
    w.drawLine(left, barTop, left, w.currentY());
    w.drawLine(fixedRight, barTop, fixedRight, w.currentY());
    w.addTableCells(barFormat, {head::orderBarCells(o, docfmt::date(o.value(u"CancelDate")))});
    itemArea(w, kind, true);
}
