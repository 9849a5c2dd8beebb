#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>

#include "ui/page/Document.h"

class Recordset;
namespace page {
class PageWriter;
}

// Mailing labels on the page preview's page control: the label stocks (laser sheets several
// across, continuous dot-matrix stock one across), the five-line label text of an address
// row, the copies of each row, and the run that draws them and previews or prints them.
namespace labels {

// One label stock: where its label boxes stand and how the page control is set for it.
struct LabelGeometry {
    // The left edge of the box in each column, from the sheet's left edge; as many columns.
    QList<int> lefts;
    int boxWidth = 0;
    int boxHeight = 1440;
    int rowPitch = 1440;
    // Top of the first row of every page.
    int firstTop = 0;
    double marginTop = 0;
    double marginBottom = 0;
    double marginLeft = 0;
    double marginRight = 0;
    bool physicalPage = true;
    QSize pageSize{page::kLetterWidth, page::kLetterHeight};
    QString fontName = QStringLiteral("Courier New");
    double fontSize = 11;

    int columns() const { return int(lefts.size()); }
};

// Laser sheets three across, ten rows of three on a letter sheet.
LabelGeometry laserSheet();
// Continuous dot-matrix stock one across, one label an inch.
LabelGeometry dotMatrixStock();

// The label of a row with the columns uname, address1, address2, city, st, zip and country:
// an empty first line, the name, both address lines and city + ", " + st + " " + zip + "  " +
// country, joined by carriage returns. No line is dropped; a Null column is empty text.
QString labelText(const Recordset& row);

// Labels per row from the typed count: its leading number when greater than 1, else 1.
int labelCopies(const QString& typed);

// Where the labels of a run go: row by row across the columns, a row's top growing by the
// pitch after the last column. A page is started only before a label that would pass the
// page's height, so a run that fills its last page exactly ends there.
class LabelGrid {
public:
    LabelGrid(const LabelGeometry& geometry, int pageHeight);

    struct Spot {
        int left = 0;
        int top = 0;
        bool newPage = false;  // the label starts a page of its own
    };
    Spot next();

private:
    const LabelGeometry& m_g;
    int m_pageHeight;
    int m_column = 0;
    int m_top;
    bool m_pageUsed = false;
};

struct LabelJob {
    LabelGeometry geometry;
    QString device;  // the printer chosen on the form
    int copies = 1;
};

class LabelSheet {
public:
    // The preview window's page control unless another is given (tests).
    explicit LabelSheet(page::PageWriter* writer = nullptr);

    // The rows to label, read when the document has been started.
    using Rows = std::function<Recordset()>;

    // One run: the stock's set-up and StartDoc, every row's label copies (each line of a label
    // on one line of its box, cut at the box's edge), EndDoc, then the modal preview or the
    // print on the chosen printer; the page control's margins and paper are put back at the
    // end. False when the run failed: its description was shown (OK, failureTitle), the
    // document discarded and nothing shown or printed.
    bool run(const LabelJob& job, bool preview, const Rows& rows, const QString& failureTitle = {});

    // The labels drawn by the last run.
    std::int64_t labelCount() const { return m_count; }

private:
    void draw(const LabelJob& job, const Recordset& rows);

    page::PageWriter* m_writer;
    bool m_own;
    std::int64_t m_count = 0;
};

}  // namespace labels
