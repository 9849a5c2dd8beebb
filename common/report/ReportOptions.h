#pragma once

#include <QString>

// The report fonts of section Report Options of veskacc.ini, read again at every press of a
// print or preview button so that a changed file takes effect at once.
namespace report {

struct ReportOptions {
    static constexpr int kDefaultFontSize = 8;
    static constexpr int kDefaultLineSpace = 140;

    int fontSize = kDefaultFontSize;                       // RfontSize
    int lineSpace = kDefaultLineSpace;                     // RlineSpace
    QString fontName = QStringLiteral("Times New Roman");  // RFont

    static ReportOptions read(const QString& configPath);
    // A numeric text rounded to a whole number, halves to the even one; fallback for an empty
    // text, one that is no number, or one outside the 16-bit range the setting is held in.
    static int wholeSetting(const QString& text, int fallback);
};

}  // namespace report
