#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// The cells of an .xlsx workbook as a test reads them back: the sheet names, and for each cell
// of the first worksheet its type attribute, its value and its number format, the strings
// resolved. The entries are read with the system's unzip.
namespace xlsxcells {

struct Cell {
    QString type;    // the t attribute: empty or "n" a number, "s" a shared string, ...
    QString value;   // the <v> text (a number's digits, a shared string's index)
    QString text;    // a string cell's text
    QString format;  // the number format code of the cell's style ("General" when none)
    bool bold = false;

    bool isNumber() const { return type.isEmpty() || type == u"n"; }
    bool isString() const { return type == u"s" || type == u"inlineStr" || type == u"str"; }
};

struct Workbook {
    QStringList sheetNames;
    QMap<QString, Cell> cells;  // by reference, "B12"
};

inline QString zipEntry(const QString& path, const QString& entry) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, entry});
    if (!unzip.waitForFinished(10000) || unzip.exitCode() != 0)
        return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The built-in formats a writer may refer to by number instead of writing them out.
inline QString builtInFormat(int id) {
    static const QMap<int, QString> formats{{0, "General"}, {1, "0"},        {2, "0.00"},
                                            {3, "#,##0"},   {4, "#,##0.00"}, {9, "0%"},
                                            {10, "0.00%"},  {14, "m/d/yy"}};
    return formats.value(id, QStringLiteral("built-in %1").arg(id));
}

inline Workbook readWorkbook(const QString& path) {
    Workbook book;
    {
        QXmlStreamReader xml(zipEntry(path, QStringLiteral("xl/workbook.xml")));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"sheet")
                book.sheetNames << xml.attributes().value(QLatin1String("name")).toString();
        }
    }
    QStringList shared;
    {
        QXmlStreamReader xml(zipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"si")
                shared << QString();
            else if (xml.isStartElement() && xml.name() == u"t" && !shared.isEmpty())
                shared.last() += xml.readElementText();
        }
    }
    // Styles: the number formats written out, the fonts (bold or not) and the cell styles.
    QMap<int, QString> numFmts;
    QList<bool> boldFonts;
    QList<std::pair<int, int>> xfs;  // numFmtId, fontId
    {
        QXmlStreamReader xml(zipEntry(path, QStringLiteral("xl/styles.xml")));
        bool inFonts = false, inCellXfs = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement()) {
                if (xml.name() == u"fonts")
                    inFonts = false;
                if (xml.name() == u"cellXfs")
                    inCellXfs = false;
                continue;
            }
            if (!xml.isStartElement())
                continue;
            const auto a = xml.attributes();
            if (xml.name() == u"numFmt")
                numFmts[a.value(QLatin1String("numFmtId")).toInt()] =
                    a.value(QLatin1String("formatCode")).toString();
            else if (xml.name() == u"fonts")
                inFonts = true;
            else if (xml.name() == u"cellXfs")
                inCellXfs = true;
            else if (inFonts && xml.name() == u"font")
                boldFonts << false;
            else if (inFonts && xml.name() == u"b" && !boldFonts.isEmpty())
                boldFonts.last() = true;
            else if (inCellXfs && xml.name() == u"xf")
                xfs.append({a.value(QLatin1String("numFmtId")).toInt(),
                            a.value(QLatin1String("fontId")).toInt()});
        }
    }
    QXmlStreamReader xml(zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"c") {
            const auto a = xml.attributes();
            ref = a.value(QLatin1String("r")).toString();
            Cell& cell = book.cells[ref];
            cell.type = a.value(QLatin1String("t")).toString();
            const int s = a.value(QLatin1String("s")).toInt();
            const auto [fmt, font] = xfs.value(s, {0, 0});
            cell.format = numFmts.contains(fmt) ? numFmts.value(fmt) : builtInFormat(fmt);
            cell.bold = boldFonts.value(font, false);
        } else if (xml.name() == u"v" && !ref.isEmpty()) {
            Cell& cell = book.cells[ref];
            cell.value = xml.readElementText();
            if (cell.type == u"s")
                cell.text = shared.value(cell.value.toInt());
            else if (cell.type == u"str")
                cell.text = cell.value;
        } else if (xml.name() == u"t" && !ref.isEmpty()) {  // an inline string
            book.cells[ref].text += xml.readElementText();
        }
    }
    return book;
}

}  // namespace xlsxcells
