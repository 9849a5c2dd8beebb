#pragma once

// The reference of the page benchmarks: a page document's texts, lines and shading drawn by a
// bare Qt program, QPainter straight into a QPdfWriter, without the page renderer.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QTextLayout>
#include <variant>
#include <vector>

#include "ui/page/Document.h"

namespace bench {

// The document's pages drawn by QPainter straight into a QPdfWriter at path, at one device
// unit a twip: shading and lines here, each text run by text(painter, run).
template <typename Text>
bool drawPages(const page::Document& doc, const QString& path, Text&& text) {
    QPdfWriter writer(path);
    writer.setResolution(page::kTwipsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), doc.orientation,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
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
                text(painter, *run);
            }
        }
    }
    return painter.end();
}

// A page font as Qt finds it by name, sized in twips.
inline QFont bareFont(const page::Font& f) {
    QFont font(f.name);
    font.setPixelSize(qMax(1, qRound(f.size * page::kTwipsPerPoint)));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

// The reference drawing: the document's texts, lines and shading at their places, drawn by
// QPainter straight into a QPdfWriter at one device unit a twip, fonts as Qt finds them.
inline bool drawBare(const page::Document& doc, const QString& path) {
    page::Font last;
    bool fontSet = false;
    return drawPages(doc, path, [&](QPainter& painter, const page::TextRun& run) {
        if (!fontSet || !(run.font == last)) {
            painter.setFont(bareFont(run.font));
            last = run.font;
            fontSet = true;
        }
        painter.setPen(Qt::black);
        const int align = run.align == page::HAlign::Right    ? Qt::AlignRight
                          : run.align == page::HAlign::Center ? Qt::AlignHCenter
                                                              : Qt::AlignLeft;
        painter.drawText(QRectF(run.box),
                         align | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, run.text);
    });
}

// The reference of the sheet print: the same drawing, each distinct text of a font laid out
// once and its glyph runs drawn from then on. (QStaticText keeps nothing for a PDF device: its
// glyphs serve the raster and OpenGL engines only, for others it lays the text out each time.)
inline bool drawBareCached(const page::Document& doc, const QString& path) {
    struct Laid {
        QList<QGlyphRun> runs;
        qreal advance = 0;
    };
    struct FontTexts {
        page::Font font;
        QHash<QString, Laid> texts;
    };
    std::vector<FontTexts> fonts;
    FontTexts* current = nullptr;
    return drawPages(doc, path, [&](QPainter& painter, const page::TextRun& run) {
        if (!current || !(run.font == current->font)) {
            painter.setFont(bareFont(run.font));
            current = nullptr;
            for (FontTexts& f : fonts) {
                if (f.font == run.font)
                    current = &f;
            }
            if (!current) {
                fonts.push_back(FontTexts{run.font, {}});
                current = &fonts.back();
            }
        }
        auto it = current->texts.find(run.text);
        if (it == current->texts.end()) {
            QTextLayout layout(run.text, painter.font(), painter.device());
            layout.beginLayout();
            const QTextLine textLine = layout.createLine();
            layout.endLayout();
            it = current->texts.insert(run.text,
                                       Laid{layout.glyphRuns(), textLine.horizontalAdvance()});
        }
        painter.setPen(Qt::black);
        qreal x = run.box.left();
        if (run.align == page::HAlign::Right)
            x += run.box.width() - it->advance;
        else if (run.align == page::HAlign::Center)
            x += (run.box.width() - it->advance) / 2;
        for (const QGlyphRun& glyphs : it->runs)
            painter.drawGlyphRun(QPointF(x, run.box.top()), glyphs);
    });
}

}  // namespace bench
