#pragma once

// The reference of the page benchmarks: a page document's texts, lines and shading drawn by a
// bare Qt program, QPainter straight into a QPdfWriter, without the page renderer.

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <variant>

#include "ui/page/Document.h"

namespace bench {

// The reference drawing: the document's texts, lines and shading at their places, drawn by
// QPainter straight into a QPdfWriter at one device unit a twip, fonts as Qt finds them.
inline bool drawBare(const page::Document& doc, const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(page::kTwipsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), doc.orientation,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    page::Font last;
    bool fontSet = false;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        if (p > 1)
            writer.newPage();
        for (const page::Op& op : doc.page(p).ops) {
            if (const auto* fill = std::get_if<page::Fill>(&op.what)) {
                painter.fillRect(fill->box, fill->color);
            } else if (const auto* line = std::get_if<page::Line>(&op.what)) {
                QPen pen(Qt::black, line->widthTwips, line->style);
                pen.setCosmetic(line->widthTwips == 0);
                painter.setPen(pen);
                painter.drawLine(line->from, line->to);
            } else if (const auto* run = std::get_if<page::TextRun>(&op.what)) {
                if (!fontSet || !(run->font == last)) {
                    QFont font(run->font.name);
                    font.setPixelSize(qMax(1, qRound(run->font.size * page::kTwipsPerPoint)));
                    font.setBold(run->font.bold);
                    font.setItalic(run->font.italic);
                    font.setUnderline(run->font.underline);
                    painter.setFont(font);
                    last = run->font;
                    fontSet = true;
                }
                painter.setPen(Qt::black);
                const int align = run->align == page::HAlign::Right    ? Qt::AlignRight
                                  : run->align == page::HAlign::Center ? Qt::AlignHCenter
                                                                       : Qt::AlignLeft;
                painter.drawText(QRectF(run->box),
                                 align | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
                                 run->text);
            }
        }
    }
    return painter.end();
}

}  // namespace bench
