#include "ui/grid/Workbook.h"

#include <map>
#include <utility>

#include "ui/grid/ShownValue.h"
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

private:
    const xlsx::Library& m_api;
    lxw_workbook* m_book;
    std::map<std::pair<QString, bool>, lxw_format*> m_made;
};

bool isNumberKind(CellKind kind) {
    return kind == CellKind::Integer || kind == CellKind::Number || kind == CellKind::Money;
}

lxw_error writeCell(const xlsx::Library& api, lxw_worksheet* ws, lxw_row_t row, lxw_col_t col,
                    const SheetModel& sheet, int c, int r, Formats& formats) {
    const CellKind kind = sheet.kind(c, r);
    const QString text = sheet.text(c, r);
    const bool bold = sheet.bold(c, r);
    if (kind == CellKind::CheckBox)
        return api.worksheet_write_number(ws, row, col, sheet.value(c, r), formats.get({}, bold));

    const ShownValue shown = shownValue(text);
    if (kind == CellKind::Date) {
        const QVariant v = sheet.typedValue(c, r);
        if (v.isValid()) {
            const QDate d = v.toDate();
            lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
            const bool asShown = shown.kind == ShownValue::Kind::Date;
            return api.worksheet_write_datetime(
                ws, row, col, &dt,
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
    } else if (shown.kind == ShownValue::Kind::Number) {
        return api.worksheet_write_number(ws, row, col, shown.number,
                                          formats.get(shown.format, bold));
    } else if (shown.kind == ShownValue::Kind::Date) {
        lxw_datetime dt{shown.date.year(), shown.date.month(), shown.date.day(), 0, 0, 0};
        return api.worksheet_write_datetime(ws, row, col, &dt, formats.get(shown.format, bold));
    }
    const QByteArray utf8 = text.toUtf8();
    return api.worksheet_write_string(ws, row, col, utf8.constData(), formats.get({}, bold));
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
    const QByteArray file = path.toLocal8Bit();
    lxw_workbook* book = api.workbook_new(file.constData());
    if (!book)
        return QStringLiteral("The file '%1' cannot be created.").arg(path);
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
    for (int r = 1; r <= sheet.maxRows() && error == LXW_NO_ERROR; ++r) {
        for (int c = 1; c <= sheet.maxCols() && error == LXW_NO_ERROR; ++c) {
            if (sheet.text(c, r).isEmpty() && sheet.kind(c, r) != CellKind::CheckBox)
                continue;
            error = writeCell(api, ws, lxw_row_t(r - 1), lxw_col_t(c - 1), sheet, c, r, formats);
        }
    }
    const lxw_error closed = api.workbook_close(book);  // frees the workbook in every case
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR)
        return QStringLiteral("The workbook '%1' could not be written: %2")
            .arg(path, QString::fromUtf8(api.lxw_strerror(error)));
    return {};
}

}  // namespace grid
