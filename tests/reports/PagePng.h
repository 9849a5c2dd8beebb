#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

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
