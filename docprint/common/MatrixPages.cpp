#include "docprint/common/MatrixPages.h"

#include "common/DirectTable.h"
#include "common/Module1.h"
#include "docprint/common/CellValues.h"
#include "docprint/common/CodeColumns.h"
#include "docprint/common/DunText.h"
#include "docprint/common/FlowOverlayRun.h"
#include "docprint/common/FrameRules.h"
#include "docprint/common/HeadFit.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/Queries.h"
#include "docprint/common/SizeColumnRows.h"
#include "ui/page/CellText.h"
#include "ui/page/PageWriter.h"

namespace matrixpage {

namespace {

const QColor kGrey(220, 220, 220);
const QColor kWhite(255, 255, 255);
const QString kCr = QStringLiteral("\r");
const QString kSizeHeads =
    QStringLiteral("^440|^440|^440|^440|^440|^440|^440|^440|^440|^440|^440|^440|^440;");
const QString kQuantityHeads = QStringLiteral("^600|^800|^1080;");
const QString kAddressRow = QStringLiteral("5000|500|<3500|500|500|<3500|500");
const QString kBarFormat = QStringLiteral("^1680|^2000|^2000|^2000|^2000|^2000|^2000;");
// The information bar's top, whatever the addresses above took, and the room the head's blocks
// keep above it.
constexpr int kBarTop = 3600;
constexpr int kAboveBar = 40;
// The style column holds an item number whole in the lines' 9-point Arial, the description
// giving up the room: the text columns keep their width.
int codeWidth() {
    static const int width = codecols::width(QStringLiteral("Arial"), 9);
    return width;
}

const QString& styleHeads() {
    static const QString format = codecols::fitted(u"<~=1250|<~1230|<~3000;", codeWidth());
    return format;
}

constexpr int kTextColumns = 5480;  // STYLE, COLOR, DESCRIPTION
constexpr int kSizeWidth = 5720;    // 13 columns of 440

void shadedRow(page::PageWriter& w, const QString& format, const QStringList& cells) {
    w.setFontBold(true);
    w.addTableCells(format, {cells}, kGrey);
    w.setFontBold(false);
}

// The width of a table format's first column.
int firstColumnWidth(const QString& format) {
    QString first = format.section(u'|', 0, 0);
    first.removeIf([](QChar c) { return !c.isDigit(); });
    return first.toInt();
}

// The information bar's values row.
QStringList barValues(const Recordset& doc, qint32 totalQty) {
    return {docfmt::date(doc.value(u"invdate")),
            cell::stored(doc.value(u"custpo")),
            cell::stored(doc.value(u"salesman")),
            cell::stored(doc.value(u"terms")),
            cell::stored(doc.value(u"shipvia")),
            doc.isNull(u"nofbox") ? QString() : cell::plain(doc.value(u"nofbox")),
            QString::number(totalQty)};
}

// The company name as its head line prints it, the font size set for it: the name's own size
// while it fits the space, else the largest half point down to the floor where it does, and
// at the floor its longest beginning that fits. A cell wraps what does not fit it, and the
// wide column of a long name reaches past "BILL TO:", so the name is fitted before either.
QString fittedName(page::PageWriter& w, const QString& name, int space) {
    // The run's box is the measured width rounded up; whole twips below the space keep it in.
    const auto measure = [&w](QStringView t) { return double(w.textWidth(t.toString())); };
    const double room = space - 1;
    for (double points = kCompanyNamePoints; points >= kCompanyNameFloor; points -= 0.5) {
        w.setFontSize(points);
        if (measure(name) <= room)
            return name;
    }
    w.setFontSize(kCompanyNameFloor);
    QString cut = page::fitText(name, room, measure);
    while (cut.endsWith(u' '))
        cut.chop(1);
    return cut;
}

}  // namespace

const QString& lineFormat() {
    static const QString format = codecols::fitted(
        u"<=1250|<1230|<3000|^440|^440|^440|^440|^440|^440|^440|^440|^440|^440|^440|^440|^440|"
        u">600|>800|>1080;",
        codeWidth());
    return format;
}

flow::Setup landscapeSetup() {
    flow::Setup s;
    s.physicalPage = true;
    s.orientation = 1;
    s.marginLeft = 1080;
    s.marginRight = 1080;
    s.spacing = 0;
    s.marginTop = 4176;
    s.marginBottom = 2376;
    s.fontName = QStringLiteral("Arial");
    return s;
}

void frameCustomer(flow::Job& job, std::optional<Recordset>& customer) {
    customer.reset();
    job.steps.run(u"customer", [&] {
        customer = job.ctx.db.seekEqual(QStringLiteral("customer"), QStringLiteral("uididx"),
                                        job.row.value(u"CustNo"));
    });
}

QStringList sizeHeads(const QString& configPath, QStringView prefix) {
    QStringList out;
    for (int i = 1; i <= matrix::kSizeColumns; ++i)
        out << Module1::readIniValue(QStringLiteral("Matrix Setup"),
                                     prefix.toString() + QString::number(i), configPath);
    return out;
}

void heads(page::PageWriter& w, const QString& configPath) {
    const int x0 = w.marginLeft();
    const int y0 = w.currentY();
    // The three tables stand at the places worked out from x0, whatever alignment is set: a
    // centred table would put the size heads off the size columns, through the text heads.
    const int align = w.textAlign();
    w.setTextAlign(6);
    // The size heads first: the one-row heads beside them take the height of their two rows.
    // Tables start at the current x, which a margin move alone leaves where it was.
    w.setMarginLeft(x0 + kTextColumns);
    w.setCurrentX(x0 + kTextColumns);
    flow::setSpacing(w, 50);
    shadedRow(w, kSizeHeads, sizeHeads(configPath, u"Up"));
    const int row = w.currentY() - y0;
    shadedRow(w, kSizeHeads, sizeHeads(configPath, u"Un"));
    const int pair = row + 50;

    flow::setSpacing(w, pair);
    w.setMarginLeft(x0);
    w.setCurrentX(x0);
    w.setCurrentY(y0);
    shadedRow(w, styleHeads(),
              {QStringLiteral("STYLE"), QStringLiteral("COLOR"), QStringLiteral("DESCRIPTION")});
    const int y1 = w.currentY();

    w.setMarginLeft(x0 + kTextColumns + kSizeWidth);
    w.setCurrentX(x0 + kTextColumns + kSizeWidth);
    w.setCurrentY(y0);
    shadedRow(w, kQuantityHeads,
              {QStringLiteral("Qty"), QStringLiteral("Price"), QStringLiteral("Amount")});

    w.setCurrentY(y1);
    w.setMarginLeft(x0);
    w.setCurrentX(x0);
    flow::setSpacing(w, 50);
    w.setTextAlign(align);
}

void storeRow(page::PageWriter& w, const QVariant& remark, const QString& format) {
    if (!dun::isStoreRemark(remark))
        return;
    w.setTableBorder(0);
    w.setFontBold(true);
    w.addTableCells(format, {{QString(), u' ' + remark.toString()}});
    w.setFontBold(false);
    w.setTableBorder(7);
}

int linesTop(page::PageWriter& w, const Recordset& document) {
    const double size = w.fontSize();
    const bool bold = w.fontBold();
    w.setFontSize(10);
    w.setFontBold(false);
    const QStringList values = barValues(document, 0);
    QStringList oneLine;
    for (const QString& v : values)
        oneLine << (v.isEmpty() ? v : QStringLiteral("0"));
    const int extra = w.rowHeight(kBarFormat, values) - w.rowHeight(kBarFormat, oneLine);
    w.setFontSize(size);
    w.setFontBold(bold);
    return landscapeSetup().marginTop + qMax(0, extra);
}

void lineRow(page::PageWriter& w, const QStringList& cells) {
    w.addTableCells(lineFormat(), {cells}, kWhite, true);
}

void frame(page::PageWriter& w, flow::Steps& steps, const FrameTexts& texts, const FrameValues& v,
           int n, int count) {
    const Recordset& doc = v.document;
    int top = 0;
    steps.run(u"page head", [&] {
        w.setMarginBottom(2880);
        w.setCurrentY(360);
        w.setFontName(QStringLiteral("Arial"));
        w.setFontBold(false);
        w.setFontSize(9);
        w.setTextAlign(8);
        w.paragraph();
        w.setFontBold(true);
        w.setFontSize(8);
        w.paragraph(QStringLiteral("Page : %1/%2  ").arg(n).arg(count));
        w.paragraph();
        w.setFontSize(20);
        top = w.currentY();
        w.setTextAlign(8);
        w.text(texts.title);
        w.setFontSize(15);
        w.paragraph();
        w.text(cell::stored(doc.value(u"invno")) + QStringLiteral("    "));
    });
    steps.run(u"company", [&] {
        w.setTableBorder(0);
        w.setCurrentX(w.marginLeft());
        w.setCurrentY(top);
        w.paragraph();
        w.setTextAlign(6);
        w.setFontBold(true);
        const QString& name = v.company.name;
        // The block keeps to the room left of the address heads, above the information bar.
        const int column = firstColumnWidth(texts.addressHeads);
        const QString format = (name.size() <= 21 ? u'^' : u'<') + QString::number(column) + u';';
        const int space = column - 2 * page::PageWriter::kCellPadding;
        w.addTableCells(format, {{fittedName(w, name, space)}});
        w.setFontSize(12);
        w.setCurrentX(w.marginLeft());
        headfit::row(w, format,
                     {v.company.address1 + kCr + v.company.address2 + kCr + v.company.tel + kCr +
                      v.company.fax},
                     kBarTop - kAboveBar);
    });
    steps.run(u"addresses", [&] {
        w.setFontSize(10);
        w.setFontBold(true);
        w.setCurrentY(top);
        w.paragraph();
        w.paragraph();
        w.paragraph();
        w.addTable(texts.addressHeads, u"", u"|BILL TO:||SHIP TO:|");
        const QString bill = v.customer ? invaddr::billTo(doc) : QString();
        headfit::row(w, kAddressRow,
                     {QString(), QString(), bill, QString(), QString(),
                      invaddr::shipTo(doc, v.customer, invaddr::SecondLine::Own), QString()},
                     kBarTop - kAboveBar);
    });
    steps.run(u"information bar", [&] {
        w.setCurrentY(kBarTop);
        w.setPen(10, 0);
        flow::setSpacing(w, 50);
        w.setTableBorder(7);
        w.setFontBold(true);
        w.addTable(kBarFormat, u"",
                   texts.dateHead +
                       QStringLiteral("|Customer P.O. #|Salesman|Terms|Ship Via|# Of Box|Total "
                                      "Qty.;"),
                   std::nullopt, kGrey);
        w.setPenWidth(10);
        w.setFontBold(false);
        w.addTableCells(kBarFormat, {barValues(doc, v.totalQty)});
    });
    w.setFontBold(false);
    flow::setSpacing(w, 0);
    w.setPen(20, 0);
    if (n == count)
        return;
    steps.run(u"continuation", [&] {
        w.setCurrentY(int(w.pageHeight() - 1440 * 1.3));
        framerule::across(w);
        w.setCurrentY(w.currentY() + 400);
        w.setTextAlign(7);
        w.setFontBold(true);
        w.paragraph(QStringLiteral(" CONTINUE .. "));
        w.setFontBold(false);
    });
}

std::optional<QString> policyRemark(DirectTable& db, const QString& setting) {
    if (!setting.contains(dun::kCodeMarker))
        return std::nullopt;
    const dun::Text t = dun::resolve(db, setting);
    if (!t.fromRemark)
        return std::nullopt;
    return t.text;
}

}  // namespace matrixpage
