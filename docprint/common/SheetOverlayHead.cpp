#include "docprint/common/SheetOverlayHead.h"

#include "docprint/common/CodeColumns.h"
#include "docprint/common/FrameRules.h"
#include "docprint/common/HeadBlocks.h"
#include "docprint/common/HeadFit.h"
#include "docprint/common/LayoutContext.h"
#include "ui/page/PageWriter.h"

namespace sheethead {

namespace {

const QString kCr = QStringLiteral("\r");
constexpr QStringView kDateFormat = u"^1440|^1640;";
constexpr QStringView kAddressFormat = u"<5760|<5040;";
constexpr QStringView kColumnFormat = u"^1000|<140|<6460|>1600|>1600;";
// Where the body of a printed page starts, under the overlay's head.
constexpr int kBodyTop = 6400;

// The overlay's fixed heights, the same on every page above a body that starts at 6400; a row
// taller than the room above its height keeps its rule below its letters.
void fixedAt(page::PageWriter& w, Mode mode, int y) {
    if (mode == Mode::Fixed)
        w.setCurrentY(qMax(w.currentY(), y));
}

}  // namespace

Places draw(page::PageWriter& w, const Texts& t, Mode mode, std::optional<int> top) {
    const int left = w.marginLeft();
    const int right = 12240 - w.marginRight();
    const int dateRight = w.pageWidth() - w.marginRight();
    const int bottom =
        mode == Mode::Fixed ? w.pageHeight() - 720 : w.pageHeight() - w.marginBottom();
    Places places;

    w.setFontBold(true);
    w.setFontName(QStringLiteral("Arial"));
    w.setFontSize(15);
    w.setTextAlign(8);
    places.top = mode == Mode::Fixed ? 720 : top.value_or(w.currentY());
    w.setCurrentY(places.top);
    w.text(t.title + kCr);
    w.setFontBold(false);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontSize(12);
    w.paragraph();
    w.text(QStringLiteral("Page:     "));
    places.pageLabel = QPoint(w.currentX(), w.currentY());
    w.paragraph();

    // The date and number box at the page's right margin.
    const int x0 = dateRight - 3080;
    w.setCurrentX(x0);
    const int y0 = w.currentY();
    w.drawLine(x0, y0, dateRight, y0);
    const int captionsTop = y0 + 350;
    w.setCurrentY(captionsTop);
    w.setTableBorder(0);
    w.setFontBold(true);
    // Room under the captions and the values for the box's rules, which run under the
    // letters' descent.
    w.setTableSpacing(0, 70);
    w.addTable(kDateFormat, u"", t.dateCaptions.join(u'|') + u';');
    w.setTableSpacing(0, 40);
    w.setFontBold(false);
    const int captionsRule = framerule::under(w, captionsTop, w.currentY() - 100);
    w.drawLine(x0, captionsRule, dateRight, captionsRule);
    const int valuesTop = w.currentY() + 250;
    w.setCurrentY(valuesTop);
    w.setCurrentX(dateRight - 2880);
    w.addTableCells(kDateFormat, {t.dateCells});
    w.setTableSpacing(0, 0);
    w.setTextAlign(6);
    w.setCurrentY(w.currentY() - 50);
    const int y1 = framerule::under(w, valuesTop, w.currentY() - 50);
    w.drawLine(x0, y1, dateRight, y1);
    w.drawLine(x0, y0, x0, y1);
    w.drawLine(x0 + 1440, y0, x0 + 1440, y1);
    w.drawLine(dateRight, y0, dateRight, y1);

    // The two addresses.
    w.setCurrentY(w.currentY() + 250);
    places.companyRight = x0 - head::kBesideGap;
    places.companyBottom = w.currentY();
    w.setTableBorder(0);
    w.setCurrentX(left);
    w.setFontBold(true);
    w.addTable(kAddressFormat, u"", t.addressCaptions.join(u'|'));
    w.setFontBold(false);
    w.setCurrentX(left);
    // Addresses of many lines print smaller, or cut, so as to end above the account bar.
    headfit::row(w, kAddressFormat, t.addressCells, 4320 - 40);

    // The account bar at its fixed height.
    w.setCurrentY(4320);
    const int barTop = 4320;
    w.drawLine(left, barTop, right, barTop);
    w.setCurrentY(barTop + 430);
    w.setTableBorder(0);
    w.setCurrentX(left);
    w.addTable(codecols::fitted(w, t.barFormat), u"", t.barCaptions.join(u'|') + u';');
    fixedAt(w, mode, 4997);
    const int barBottom = framerule::under(w, barTop + 430, w.currentY() - 50);
    w.drawLine(left, barBottom, right, barBottom);
    w.drawLine(left, barTop, left, barBottom);
    w.drawLine(right, barTop, right, barBottom);
    w.setCurrentY(w.currentY() + 300);
    w.setCurrentX(left);
    if (mode == Mode::Fixed) {
        // The body below starts at its fixed top whatever the head took: the values keep to
        // the room the frame and its captions leave them (a code of two words smaller, not
        // wrapped onto the body).
        const int room = kBodyTop - 430 - w.textHeight(QStringLiteral(" ")) - framerule::kClearance;
        headfit::row(w, codecols::fitted(w, t.barFormat), t.barCells, room);
    } else {
        w.addTableCells(codecols::fitted(w, t.barFormat), {t.barCells});
    }
    fixedAt(w, mode, 5544);

    // The frame of the line area and its column captions.
    const int frameTop = w.currentY();
    w.drawLine(left, frameTop, right, frameTop);
    w.drawLine(left, frameTop, left, bottom);
    w.drawLine(right, frameTop, right, bottom);
    w.drawLine(left, bottom, right, bottom);
    w.setCurrentY(frameTop + 430);
    w.setCurrentX(left);
    w.addTable(kColumnFormat, u"", t.columnCaptions);
    fixedAt(w, mode, 6221);
    w.drawLine(left, w.currentY(), right, w.currentY());
    w.setCurrentY(w.currentY() + 400);
    w.setCurrentX(left);
    return places;
}

void companyBlock(page::PageWriter& w, const CompanyHeader& c, int top, double namePoints,
                  int right, int bottom) {
    w.setTextAlign(6);
    w.setFontSize(namePoints);
    w.setLineSpacing(100);
    const int nameTop = top + w.textHeight(QString());
    const int left = w.marginLeft();
    const int r = right > 0 ? right : w.pageWidth() - w.marginRight();
    const int b = bottom > 0 ? bottom : w.pageHeight();
    headfit::block(w,
                   {{c.name, namePoints, true},
                    {c.address1 + kCr + c.address2 + kCr + c.tel + kCr + c.fax, 10, false, 80}},
                   QRect(left, nameTop, r - left, b - nameTop));
    w.setFontSize(10);
    w.setFontBold(false);
    w.setLineSpacing(100);
}

}  // namespace sheethead
