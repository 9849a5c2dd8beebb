#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "tests/support/RenderPath.h"
#include "ui/page/Document.h"
#include "ui/page/PaintPage.h"

// Pictures of what a test drew, saved where renderPath() says, for a look.
namespace picture {

// One page of a document at 100 pixels an inch.
inline void savePage(const page::Document& doc, int pageNumber, const QString& name) {
    if (pageNumber < 1 || pageNumber > doc.pageCount())
        return;
    const page::Page& p = doc.page(pageNumber);
    const QSize size(p.sizeTwips.width() * 100 / 1440, p.sizeTwips.height() * 100 / 1440);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page::paintPage(p, painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    image.save(renderPath(name));
}

inline void saveWindow(QWidget& window, const QString& name) {
    window.grab().save(renderPath(name));
}

}  // namespace picture
