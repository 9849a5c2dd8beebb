/*
 * Binds the workbook writer's functions by name into one Library table that callers share through
 * library().
 */
#include "ui/grid/XlsxLibrary.h"

#include "base/OnDemandLibrary.h"

namespace grid::xlsx {

const Library* library(QString* error) {
    // A function-local static is initialised once, on the first call, even when several threads
    // arrive together; later calls reuse the result.
    static const BoundFunctions<Library> bound = bindFunctions<Library>(
        QStringLiteral(LEDGER_XLSXWRITER_LIBRARY), [](OnDemandLibrary& library, Library& f) {
            // Each name has to match its member: the member's type comes from the header, but the
            // string is not checked by the compiler. A function added to Library needs its own
            // line here.
            library.bind("workbook_new_opt", f.workbook_new_opt);
            library.bind("workbook_validate_sheet_name", f.workbook_validate_sheet_name);
            library.bind("workbook_add_worksheet", f.workbook_add_worksheet);
            library.bind("workbook_add_format", f.workbook_add_format);
            library.bind("workbook_close", f.workbook_close);
            library.bind("format_set_bold", f.format_set_bold);
            library.bind("format_set_num_format", f.format_set_num_format);
            library.bind("format_set_text_wrap", f.format_set_text_wrap);
            library.bind("worksheet_set_column", f.worksheet_set_column);
            library.bind("worksheet_set_column_opt", f.worksheet_set_column_opt);
            library.bind("worksheet_set_row", f.worksheet_set_row);
            library.bind("worksheet_write_number", f.worksheet_write_number);
            library.bind("worksheet_write_datetime", f.worksheet_write_datetime);
            library.bind("worksheet_write_string", f.worksheet_write_string);
            library.bind("lxw_strerror", f.lxw_strerror);
        });
    // error belongs to the current call, so it is passed here and not captured by the static.
    return bound.get(error);
}

}  // namespace grid::xlsx
