#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include "ui/page/Document.h"
#include "ui/page/PaintPage.h"

// A printed page saved as a picture, to look at what a report prints.
inline void savePagePng(const page::Document& doc, int number, const QString& path,
                        bool landscape = false) {
    QImage image(landscape ? QSize(1100, 850) : QSize(850, 1100), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page::paintPage(doc.page(number), painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.end();
    image.save(path);
}

// The lines of the pages below a top margin, every page in turn: the runs of one line joined
// by "|".
inline QStringList pageBody(const page::Document& doc, int top) {
    QStringList lines;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        int y = -1;
        for (const page::TextRun& run : doc.textRuns(p)) {
            if (run.box.top() < top)
                continue;
            if (run.box.top() == y && !lines.isEmpty())
                lines.last() += u'|' + run.text;
            else
                lines.append(run.text);
            y = run.box.top();
        }
    }
    return lines;
}
