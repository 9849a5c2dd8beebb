#include "ui/grid/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>
#include <vector>

#include "base/FileMoves.h"
#include "ui/grid/ShownValue.h"
#include "ui/grid/WorkbookReadBack.h"
#include "ui/grid/XlsxLibrary.h"

namespace grid {

namespace {

constexpr int kMaxSheetName = 31;  // characters a worksheet's name may have

// The workbook's formats, one per number format and weight, made as the cells ask for them.
class Formats {
public:
    Formats(const xlsx::Library& api, lxw_workbook* book) : m_api(api), m_book(book) {}

    // nullptr: the default format (not bold, General).
    lxw_format* get(const QString& numFormat, bool bold) {
        if (numFormat.isEmpty() && !bold)
            return nullptr;
        lxw_format*& f = m_made[{numFormat, bold}];
        if (!f) {
            f = m_api.workbook_add_format(m_book);
            if (bold)
                m_api.format_set_bold(f);
            if (!numFormat.isEmpty())
                m_api.format_set_num_format(f, numFormat.toUtf8().constData());
        }
        return f;
    }

    // The caption row's: bold when asked, wrapped when a caption has several lines.
    lxw_format* caption(bool bold, bool wrapped) {
        if (!wrapped)
            return get({}, bold);
        lxw_format*& f = m_wrapped[bold];
        if (!f) {
            f = m_api.workbook_add_format(m_book);
            if (bold)
                m_api.format_set_bold(f);
            m_api.format_set_text_wrap(f);
        }
        return f;
    }

private:
    const xlsx::Library& m_api;
    lxw_workbook* m_book;
    std::map<std::pair<QString, bool>, lxw_format*> m_made;
    std::map<bool, lxw_format*> m_wrapped;
};

bool isNumberKind(CellKind kind) {
    return kind == CellKind::Integer || kind == CellKind::Number || kind == CellKind::Money;
}

// Cells whose kind says what they hold: they go in by their kind, one by one.
bool isTypedKind(CellKind kind) {
    return isNumberKind(kind) || kind == CellKind::Date || kind == CellKind::CheckBox;
}

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// A rule the printed sheet draws: dashes or equal signs alone, spaces aside. In a workbook it
// is a blank cell, so that a SUM over a column of amounts never meets it.
bool isRule(const QString& text) {
    const QString t = text.trimmed();
    return !t.isEmpty() &&
           std::all_of(t.begin(), t.end(), [](QChar ch) { return ch == u'-' || ch == u'='; });
}

// A cell's text as the workbook takes it: a rule is blank, and a label that runs on as a rule
// to the page's edge ("*** Customer Total  -----") is the label alone.
QString cellText(const SheetModel& sheet, int col, int row) {
    static const QRegularExpression trailingRule(QStringLiteral("\\s*[-=]{5,}\\s*$"));
    QString text = sheet.text(col, row);
    if (isRule(text))
        return {};
    if (text.contains(trailingRule))
        text.remove(trailingRule);
    return text;
}

bool rowHasData(const SheetModel& sheet, int row) {
    for (int c = 1; c <= sheet.maxCols(); ++c)
        if (sheet.kind(c, row) == CellKind::CheckBox || !isBlank(cellText(sheet, c, row)))
            return true;
    return false;
}

// What the cells of a column that are of no typed kind go in as: numbers when every one of them
// that holds text shows a number, dates when every one shows a date, texts otherwise. So a
// column keeps one type: ZIP codes stay texts beside one that has a leading zero, and a memo
// column stays text although one memo was typed as a date.
ShownValue::Kind columnType(const SheetModel& sheet, int col, int firstRow) {
    bool numbers = true;
    bool dates = true;
    bool any = false;
    for (int r = firstRow; r <= sheet.maxRows() && (numbers || dates); ++r) {
        const CellKind cellKind = sheet.kind(col, r);
        if (isTypedKind(cellKind) || cellKind == CellKind::Code)
            continue;
        const QString text = cellText(sheet, col, r);
        if (isBlank(text))
            continue;
        any = true;
        const ShownValue::Kind kind = shownValue(text).kind;
        numbers = numbers && kind == ShownValue::Kind::Number;
        dates = dates && kind == ShownValue::Kind::Date;
    }
    if (!any)
        return ShownValue::Kind::Text;
    return numbers ? ShownValue::Kind::Number
           : dates ? ShownValue::Kind::Date
                   : ShownValue::Kind::Text;
}

lxw_error writeDate(const xlsx::Library& api, lxw_worksheet* ws, lxw_row_t row, lxw_col_t col,
                    QDate d, lxw_format* format) {
    lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
    return api.worksheet_write_datetime(ws, row, col, &dt, format);
}

// One cell; plain cells (of no typed kind) as their column's type says.
lxw_error writeCell(const xlsx::Library& api, lxw_worksheet* ws, lxw_row_t row, lxw_col_t col,
                    const SheetModel& sheet, int c, int r, ShownValue::Kind plainType,
                    Formats& formats) {
    const CellKind kind = sheet.kind(c, r);
    const QString text = cellText(sheet, c, r);
    const bool bold = sheet.bold(c, r);
    if (kind == CellKind::CheckBox)
        return api.worksheet_write_number(ws, row, col, sheet.value(c, r), formats.get({}, bold));

    const ShownValue shown = kind == CellKind::Code ? ShownValue{} : shownValue(text);
    if (kind == CellKind::Date) {
        const QVariant v = sheet.typedValue(c, r);
        if (v.isValid()) {
            const bool asShown = shown.kind == ShownValue::Kind::Date;
            return writeDate(
                api, ws, row, col, v.toDate(),
                formats.get(asShown ? shown.format : QStringLiteral("mm/dd/yy"), bold));
        }
    } else if (isNumberKind(kind)) {
        // The kind's own reading takes a little more ("$" after the minus, commas anywhere);
        // what it reads without the strict one shows in the kind's usual format.
        if (shown.kind == ShownValue::Kind::Number)
            return api.worksheet_write_number(ws, row, col, shown.number,
                                              formats.get(shown.format, bold));
        const QVariant v = sheet.typedValue(c, r);
        if (v.isValid())
            return api.worksheet_write_number(
                ws, row, col, v.toDouble(),
                formats.get(kind == CellKind::Money ? QStringLiteral("#,##0.00") : QString(),
                            bold));
    } else if (plainType == ShownValue::Kind::Number && shown.kind == ShownValue::Kind::Number) {
        return api.worksheet_write_number(ws, row, col, shown.number,
                                          formats.get(shown.format, bold));
    } else if (plainType == ShownValue::Kind::Date && shown.kind == ShownValue::Kind::Date) {
        return writeDate(api, ws, row, col, shown.date, formats.get(shown.format, bold));
    }
    const QByteArray utf8 = text.toUtf8();
    return api.worksheet_write_string(ws, row, col, utf8.constData(), formats.get({}, bold));
}

// The worksheet's caption row: row 0 when it holds a caption over at least one column (a blank
// one only keeps the column's letters from printing); else the sheet's title rows (its frozen
// rows at the top), each column's title lines one over the other and the rules left out. None
// when neither holds a caption.
struct Captions {
    std::vector<QString> texts;  // by column; empty: no caption row
    bool bold = false;
    int lines = 0;            // the most title lines a caption has
    bool fromTitles = false;  // made of the title rows, which are not written again
};

Captions captionsOf(const SheetModel& sheet, int titleRows) {
    Captions out;
    std::vector<QString> texts(std::size_t(sheet.maxCols() + 1));
    bool any = false;
    for (int c = 1; c <= sheet.maxCols(); ++c) {
        texts[std::size_t(c)] = sheet.text(c, 0);
        any = any || !isBlank(sheet.text(c, 0));
    }
    if (any) {
        out.texts = std::move(texts);
        out.bold = sheet.headingsBold();
        out.lines = 1;
        return out;
    }
    for (int c = 1; c <= sheet.maxCols(); ++c) {
        QStringList lines;
        for (int r = 1; r <= titleRows; ++r) {
            const QString text = cellText(sheet, c, r).trimmed();
            if (text.isEmpty())
                continue;
            lines << text;
            out.bold = out.bold || sheet.bold(c, r);
        }
        texts[std::size_t(c)] = lines.join(u'\n');
        out.lines = qMax(out.lines, int(lines.size()));
        any = any || !lines.isEmpty();
    }
    if (any)
        out.texts = std::move(texts);
    out.fromTitles = true;
    return out;
}

}  // namespace

QString workbookSheetName(const QString& wanted) {
    QString name = wanted.trimmed();
    for (QChar& ch : name)
        if (QStringView(u"[]:*?/\\").contains(ch))
            ch = u'_';
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    // Cut by characters, not by halves of a surrogate pair.
    QList<uint> chars = name.toUcs4();
    if (chars.size() > kMaxSheetName)
        chars.resize(kMaxSheetName);
    name = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), chars.size());
    while (name.endsWith(u'\''))
        name.chop(1);
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

QString exportWorkbook(const SheetModel& sheet, const QString& path, const QString& sheetName) {
    QString failure;
    const xlsx::Library* loaded = xlsx::library(&failure);
    if (!loaded)
        return QStringLiteral(
                   "The workbook '%1' could not be written: the workbook writer "
                   "cannot be loaded (%2)")
            .arg(path, failure);
    const xlsx::Library& api = *loaded;
    // Written beside the file and renamed onto it once whole: a workbook the disk could not
    // take leaves no broken file where the sheet should be (nor over an earlier one).
    FileMoves::FileBeside beside(path);
    if (!beside.isValid())
        return beside.error();
    const QByteArray file = QFile::encodeName(beside.path());
    // The writer's temporaries (a worksheet each) in the temporary folder the programs use, so
    // that a failure there can be named.
    const QString temporaries = QDir::tempPath();
    QByteArray tmpdir = QFile::encodeName(temporaries);
    lxw_workbook_options options{};
    options.tmpdir = tmpdir.data();
    lxw_workbook* book = api.workbook_new_opt(file.constData(), &options);
    if (!book)
        return beside.failed(QStringLiteral("the workbook writer cannot create it"));
    const QByteArray name = workbookSheetName(sheetName).toUtf8();
    lxw_error error = api.workbook_validate_sheet_name(book, name.constData());
    lxw_worksheet* ws =
        error == LXW_NO_ERROR ? api.workbook_add_worksheet(book, name.constData()) : nullptr;
    if (error == LXW_NO_ERROR && !ws)
        error = LXW_ERROR_MEMORY_MALLOC_FAILED;
    Formats formats(api, book);
    for (int c = 1; c <= sheet.maxCols() && error == LXW_NO_ERROR; ++c) {
        // Excel's widths are in characters too; a hidden column stays hidden.
        const double w = sheet.colWidth(c);
        lxw_row_col_options hidden{};
        hidden.hidden = 1;
        error = w > 0 ? api.worksheet_set_column(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), w, nullptr)
                      : api.worksheet_set_column_opt(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), 0,
                                                     nullptr, &hidden);
    }
    const int titleRows = qMin(sheet.frozenRows(), sheet.maxRows());
    const Captions captions = captionsOf(sheet, titleRows);
    lxw_row_t next = 0;  // the worksheet row written next
    if (!captions.texts.empty()) {
        lxw_format* format = formats.caption(captions.bold, captions.lines > 1);
        for (int c = 1; c <= sheet.maxCols() && error == LXW_NO_ERROR; ++c) {
            const QString& caption = captions.texts[std::size_t(c)];
            if (!isBlank(caption))
                error = api.worksheet_write_string(ws, 0, lxw_col_t(c - 1),
                                                   caption.toUtf8().constData(), format);
        }
        // A caption of several lines shows them all.
        if (error == LXW_NO_ERROR && captions.lines > 1)
            error = api.worksheet_set_row(ws, 0, 15.0 * captions.lines, nullptr);
        next = 1;
    }
    // The title rows that are not the caption row (under a caption row of row 0) are texts and
    // no part of the type of the columns under them; their rules are left out.
    const int firstData = captions.fromTitles ? titleRows + 1 : 1;
    std::vector<ShownValue::Kind> types(std::size_t(sheet.maxCols() + 1), ShownValue::Kind::Text);
    for (int c = 1; c <= sheet.maxCols(); ++c)
        types[std::size_t(c)] = columnType(sheet, c, titleRows + 1);
    bool dataAbove = false;  // the row written last holds data and closes nothing
    for (int r = firstData; r <= sheet.maxRows() && error == LXW_NO_ERROR; ++r) {
        const bool title = r <= titleRows;
        const bool data = rowHasData(sheet, r);
        if (title && !data)
            continue;
        // A total or closing row stands apart from the rows it adds up: a blank row between
        // them, so that a SUM over the data rows holds each figure once.
        const bool closing = sheet.rowKeep(r) == RowKeep::WithPrevious;
        if (!title && closing && data && dataAbove)
            ++next;
        for (int c = 1; c <= sheet.maxCols() && error == LXW_NO_ERROR; ++c) {
            const CellKind kind = sheet.kind(c, r);
            const QString text = cellText(sheet, c, r);
            if (kind != CellKind::CheckBox && (isTypedKind(kind) ? text.isEmpty() : isBlank(text)))
                continue;
            const ShownValue::Kind type = title ? ShownValue::Kind::Text : types[std::size_t(c)];
            error = writeCell(api, ws, next, lxw_col_t(c - 1), sheet, c, r, type, formats);
        }
        dataAbove = data && !closing && !title;
        ++next;
    }
    const lxw_error closed = api.workbook_close(book);  // frees the workbook in every case
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR) {
        const QString folder = QFileInfo(path).absolutePath();
        return QStringLiteral("The workbook '%1' could not be written: %2")
            .arg(path, FileMoves::folderFull(folder) ? FileMoves::causeText(ENOSPC, folder)
                                                     : QString::fromUtf8(api.lxw_strerror(error)));
    }
    // Whole only once it reads back so: the writer packs what its temporaries took, and a part
    // cut short there is the temporary folder's disk, full (or failing; the room may be back
    // once the writer has removed its temporaries).
    if (const QString part = incompleteWorkbookPart(beside.path()); !part.isEmpty())
        return QStringLiteral("The workbook '%1' could not be written: %2")
            .arg(path, FileMoves::folderFull(temporaries)
                           ? FileMoves::causeText(ENOSPC, temporaries)
                           : QStringLiteral("%1, as the disk of the temporary folder %2 did not "
                                            "take it whole (it is full or failing)")
                                 .arg(part, temporaries));
    if (!beside.commit())
        return beside.error();
    return {};
}

}  // namespace grid
