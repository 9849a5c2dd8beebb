#pragma once

#include <QImage>
#include <QMap>
#include <QPainter>
#include <QStringList>

#include "ui/page/Document.h"
#include "ui/page/PaintPage.h"

// The printed lines of report pages: the text runs of one page that stand on one line, joined
// with "|", top to bottom, those of the body below the given y only.
namespace orderpages {

inline QStringList lines(const page::Document& doc, int pageNumber, int fromY = 0) {
    QMap<int, QStringList> rows;
    for (const page::TextRun& run : doc.textRuns(pageNumber)) {
        if (run.box.top() >= fromY)
            rows[run.box.top()].append(run.text);
    }
    QStringList out;
    for (const QStringList& cells : rows)
        out << cells.join(u'|');
    return out;
}

inline QStringList bodyLines(const page::Document& doc, int fromY) {
    QStringList out;
    for (int p = 1; p <= doc.pageCount(); ++p)
        out << lines(doc, p, fromY);
    return out;
}

// Whether a run with exactly that text is bold, on any page.
inline bool boldRun(const page::Document& doc, const QString& text) {
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const page::TextRun& run : doc.textRuns(p))
            if (run.text == text)
                return run.font.bold;
    return false;
}

// A page drawn as a picture, for a look at it.
inline bool savePage(const page::Document& doc, int pageNumber, const QString& path) {
    const page::Page& p = doc.page(pageNumber);
    QImage image(p.sizeTwips / 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page::paintPage(p, painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.end();
    return image.save(path);
}

}  // namespace orderpages
