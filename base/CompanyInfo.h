#pragma once

#include <QString>
#include <functional>

class Connection;
class Recordset;

// The company header that documents, statements, reports and labels print: the company's name,
// its two address lines, telephone and fax, from table companyinfo.
struct CompanyInfo {
    QString name;
    QString address1;
    QString address2;
    QString tel;
    QString fax;
};

// The company header of the database, the same for every program that prints it. The table is
// meant to hold one row but has no key, so a database holding more must still give one answer:
// the first row ordered by CompanyName, address1, address2, tel and fax, each compared as its
// column compares texts (without regard to case) and a Null after every text, which both
// engines order alike. Empty texts when the table has no row; a Null column reads as empty.
// runQuery runs the one SELECT as the caller reads the database (a failure is the caller's to
// report); a blank record set (a failed Get_sqlResult) reads as no row.
CompanyInfo readCompanyInfo(const std::function<Recordset(const QString& sql)>& runQuery);
// The same read straight on a connection; DbError when it fails.
CompanyInfo readCompanyInfo(Connection& connection);
