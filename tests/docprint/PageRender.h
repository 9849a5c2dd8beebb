#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

#include "ui/page/Document.h"
#include "ui/page/PaintPage.h"

// Every page of a document into PNG files, when LEDGER_PRINT_PNG names a prefix.
inline void renderPages(const page::Document& d, const QString& name) {
    const QString prefix = qEnvironmentVariable("LEDGER_PRINT_PNG");
    if (prefix.isEmpty())
        return;
    for (int n = 1; n <= d.pageCount(); ++n) {
        // 100 pixels to the inch, the sheet upright or turned as the page is.
        const QSize sheet = d.page(n).sizeTwips;
        const QSize pixels(sheet.width() * 100 / page::kTwipsPerInch,
                           sheet.height() * 100 / page::kTwipsPerInch);
        QImage img(pixels, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        page::paintPage(d.page(n), p, QRectF(QPointF(0, 0), QSizeF(pixels)));
        p.end();
        img.save(QStringLiteral("%1-%2-%3.png").arg(prefix, name).arg(n));
    }
}
