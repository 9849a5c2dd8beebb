/*
 * Replays a page's recorded operations, in their order, onto a painter, so that a later fill
 * covers what was drawn before it. The painter is moved and scaled once, after which boxes, pens
 * and fonts are all given in twips. Text goes first to the caller's run painter, if there is one,
 * and to QPainter where that declines; the painter's state is put back at the end.
 */
#include "ui/page/PaintPage.h"

#include <QPainter>
#include <QPen>

#include "ui/page/PageFonts.h"

namespace page {

namespace {

Qt::Alignment alignmentFor(HAlign align) {
    switch (align) {
        case HAlign::Center:
            return Qt::AlignHCenter;
        case HAlign::Right:
            return Qt::AlignRight;
        case HAlign::Left:
            break;
    }
    return Qt::AlignLeft;
}

}  // namespace

void paintPage(const Page& page, QPainter& painter, const QRectF& target,
               const RunPainter& runPainter) {
    // Guards the divisions below: a page or target without width or height draws nothing.
    if (page.sizeTwips.isEmpty() || target.isEmpty()) {
        return;
    }
    // A sheet 12240 twips wide on a target 1224 units wide gives 0.1, so a 20-twip pen comes out 2
    // units wide.
    const double sx = target.width() / page.sizeTwips.width();
    const double sy = target.height() / page.sizeTwips.height();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(target.topLeft());
    painter.scale(sx, sy);
    painter.setBrush(Qt::NoBrush);

    // A line of width 0 is the thinnest the device draws: one device pixel, whatever the scale.
    QPen hairline(Qt::black);
    hairline.setCosmetic(true);
    hairline.setWidth(1);

    QFont currentFont;
    bool fontSet = false;
    Font lastFont;
    for (const Op& op : page.ops) {
        if (const auto* fill = std::get_if<Fill>(&op.what)) {
            painter.fillRect(fill->box, fill->color);
        } else if (const auto* line = std::get_if<Line>(&op.what)) {
            if (line->style == Qt::NoPen) {
                continue;
            }
            QPen pen = hairline;
            if (line->widthTwips > 0) {
                pen = QPen(Qt::black, line->widthTwips);
                // Flat caps end the line exactly at its endpoints; Qt's default square cap would
                // pass them by half the pen's width.
                pen.setCapStyle(Qt::FlatCap);
            }
            pen.setStyle(line->style);
            painter.setPen(pen);
            painter.drawLine(line->from, line->to);
        } else if (const auto* run = std::get_if<TextRun>(&op.what)) {
            // The font is set before the save of a cut run, so the restore after it leaves
            // lastFont still matching the painter.
            const bool changed = !fontSet || !(run->font == lastFont);
            if (changed) {
                currentFont = twipsFont(run->font);
                painter.setFont(currentFont);
                lastFont = run->font;
                fontSet = true;
            }
            painter.setPen(Qt::black);
            if (run->cut) {
                // A line taller than the page's body shows as far as the page's body goes.
                painter.save();
                // Intersecting keeps any clip the caller has set; cut runs bypass runPainter.
                painter.setClipRect(QRectF(run->box), Qt::IntersectClip);
            } else if (runPainter && runPainter(*run, changed)) {
                continue;
            }
            painter.drawText(QRectF(run->box),
                             int(alignmentFor(run->align) | Qt::AlignTop) | Qt::TextDontClip |
                                 Qt::TextSingleLine,
                             run->text);
            if (run->cut)
                painter.restore();
        }
    }
    painter.restore();
}

}  // namespace page
