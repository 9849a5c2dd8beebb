#include "ui/grid/Workbook.h"

#include <xlsxwriter.h>

namespace grid {

QString exportWorkbook(const SheetModel& sheet, const QString& path, const QString& sheetName) {
    const QByteArray file = path.toLocal8Bit();
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        return QStringLiteral("The file '%1' cannot be created.").arg(path);
    const QByteArray name = sheetName.toUtf8();
    lxw_worksheet* ws =
        workbook_add_worksheet(book, sheetName.isEmpty() ? nullptr : name.constData());
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "mm/dd/yy");
    lxw_format* boldDate = workbook_add_format(book);
    format_set_bold(boldDate);
    format_set_num_format(boldDate, "mm/dd/yy");
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");
    lxw_format* boldMoney = workbook_add_format(book);
    format_set_bold(boldMoney);
    format_set_num_format(boldMoney, "#,##0.00");

    lxw_error error = LXW_NO_ERROR;
    for (int c = 1; c <= sheet.maxCols() && error == LXW_NO_ERROR; ++c) {
        // Excel's widths are in characters too; a hidden column stays hidden.
        const double w = sheet.colWidth(c);
        lxw_row_col_options hidden{};
        hidden.hidden = 1;
        error = w > 0 ? worksheet_set_column(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), w, nullptr)
                      : worksheet_set_column_opt(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), 0, nullptr,
                                                 &hidden);
    }
    for (int r = 1; r <= sheet.maxRows() && error == LXW_NO_ERROR; ++r) {
        for (int c = 1; c <= sheet.maxCols() && error == LXW_NO_ERROR; ++c) {
            const CellKind kind = sheet.kind(c, r);
            const QString text = sheet.text(c, r);
            if (text.isEmpty() && kind != CellKind::CheckBox)
                continue;
            const bool isBold = sheet.bold(c, r);
            const lxw_row_t row = lxw_row_t(r - 1);
            const lxw_col_t col = lxw_col_t(c - 1);
            const QVariant v = sheet.typedValue(c, r);
            switch (kind) {
                case CellKind::CheckBox:
                case CellKind::Integer:
                case CellKind::Number:
                case CellKind::Money:
                    if (v.isValid()) {
                        lxw_format* f = kind == CellKind::Money ? (isBold ? boldMoney : money)
                                                                : (isBold ? bold : nullptr);
                        error = worksheet_write_number(ws, row, col, v.toDouble(), f);
                        continue;
                    }
                    break;
                case CellKind::Date:
                    if (v.isValid()) {
                        const QDate d = v.toDate();
                        lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                        error =
                            worksheet_write_datetime(ws, row, col, &dt, isBold ? boldDate : date);
                        continue;
                    }
                    break;
                default:
                    break;
            }
            const QByteArray utf8 = text.toUtf8();
            error = worksheet_write_string(ws, row, col, utf8.constData(), isBold ? bold : nullptr);
        }
    }
    const lxw_error closed = workbook_close(book);  // frees the workbook in every case
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR)
        return QStringLiteral("The workbook '%1' could not be written: %2")
            .arg(path, QString::fromUtf8(lxw_strerror(error)));
    return {};
}

}  // namespace grid
