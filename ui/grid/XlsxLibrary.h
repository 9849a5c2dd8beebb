#pragma once

#include <xlsxwriter.h>

#include <QString>

namespace grid::xlsx {

// The functions of the workbook writer library that the export calls, bound at the first
// export (OnDemandLibrary): linked, the library and the cryptography library it brings along
// were bound at the start of every program with a sheet.
struct Library {
    decltype(&::workbook_new_opt) workbook_new_opt = nullptr;
    decltype(&::workbook_validate_sheet_name) workbook_validate_sheet_name = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    decltype(&::format_set_bold) format_set_bold = nullptr;
    decltype(&::format_set_num_format) format_set_num_format = nullptr;
    decltype(&::format_set_text_wrap) format_set_text_wrap = nullptr;
    decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&::worksheet_set_column_opt) worksheet_set_column_opt = nullptr;
    decltype(&::worksheet_set_row) worksheet_set_row = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::worksheet_write_datetime) worksheet_write_datetime = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;
};

// The library, loaded on the first call; nullptr when it cannot be loaded, and then error
// (when given) says why.
const Library* library(QString* error = nullptr);

}  // namespace grid::xlsx
