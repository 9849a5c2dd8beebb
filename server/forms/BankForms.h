#pragma once

// The field lists of the bank forms: deposits, reconciliations, transfers, the account form
// and the default account grids.
#include "server/forms/FormRecord.h"

namespace forms {

inline FieldList bankDepositHeaderFields() {
    return {{QStringLiteral("transnumseq"), FieldType::Text, 15},
            {QStringLiteral("transnum"), FieldType::Text, 10},
            {QStringLiteral("bankid"), FieldType::Text, 10},
            {QStringLiteral("depositno"), FieldType::Text, 10},
            {QStringLiteral("depositdate"), FieldType::Date, 0},
            {QStringLiteral("amount"), FieldType::Double, 0},
            {QStringLiteral("Memo"), FieldType::Text, 50},
            {QStringLiteral("inputdate"), FieldType::Date, 0},
            {QStringLiteral("inputtime"), FieldType::Time, 0},
            {QStringLiteral("userid"), FieldType::Text, 10}};
}

inline FieldList bankDepositLineFields() {
    return {{QStringLiteral("deposit"), FieldType::Integer, 0},
            {QStringLiteral("transnum"), FieldType::Text, 10},
            {QStringLiteral("depositno"), FieldType::Text, 10},
            {QStringLiteral("glacct"), FieldType::Text, 10}};
}

inline FieldList reconciliationHeaderFields() {
    return {{QStringLiteral("transnum"), FieldType::Text, 10},
            {QStringLiteral("accountno"), FieldType::Text, 10},
            {QStringLiteral("Description"), FieldType::Text, 35},
            {QStringLiteral("statementdate"), FieldType::Date, 0},
            {QStringLiteral("endbal"), FieldType::Double, 0},
            {QStringLiteral("reference"), FieldType::Text, 100},
            {QStringLiteral("ServiceCharge"), FieldType::Double, 0},
            {QStringLiteral("OtherCharge"), FieldType::Double, 0},
            {QStringLiteral("OtherIncome"), FieldType::Double, 0},
            {QStringLiteral("inputdate"), FieldType::Date, 0},
            {QStringLiteral("inputtime"), FieldType::Time, 0},
            {QStringLiteral("userid"), FieldType::Text, 10}};
}

inline FieldList reconciliationLineFields() {
    return {{QStringLiteral("drcr"), FieldType::Text, 2},
            {QStringLiteral("cleared"), FieldType::Integer, 0},
            {QStringLiteral("Type"), FieldType::Text, 10},
            {QStringLiteral("transnum"), FieldType::Text, 15}};
}

inline FieldList transferHeaderFields() {
    return {{QStringLiteral("entryno"), FieldType::Text, 10},
            {QStringLiteral("postingdate"), FieldType::Date, 0},
            {QStringLiteral("postingamount"), FieldType::Double, 0},
            {QStringLiteral("postingcomment"), FieldType::Text, 50},
            {QStringLiteral("Type"), FieldType::Text, 10},
            {QStringLiteral("inputdate"), FieldType::Date, 0},
            {QStringLiteral("inputtime"), FieldType::Time, 0},
            {QStringLiteral("userid"), FieldType::Text, 10}};
}

inline FieldList transferLineFields() {
    return {{QStringLiteral("entryno"), FieldType::Text, 10},
            {QStringLiteral("glacct"), FieldType::Text, 25},
            {QStringLiteral("Description"), FieldType::Text, 35},
            {QStringLiteral("debit"), FieldType::Double, 0},
            {QStringLiteral("credit"), FieldType::Double, 0},
            {QStringLiteral("postingdate"), FieldType::Date, 0},
            {QStringLiteral("postingcomment"), FieldType::Text, 50},
            {QStringLiteral("autonum"), FieldType::Text, 15}};
}

inline FieldList accountFields() {
    return {{QStringLiteral("uid"), FieldType::Text, 10},
            {QStringLiteral("uname"), FieldType::Text, 35},
            {QStringLiteral("gltype"), FieldType::Text, 10},
            {QStringLiteral("accttype"), FieldType::Text, 20},
            {QStringLiteral("nextno"), FieldType::Text, 10},
            {QStringLiteral("nextdepositno"), FieldType::Text, 10},
            {QStringLiteral("breakid"), FieldType::Integer, 0},
            {QStringLiteral("begBal"), FieldType::Double, 0},
            {QStringLiteral("postingdate"), FieldType::Date, 0},
            {QStringLiteral("sourcetransnum"), FieldType::Text, 15},
            {QStringLiteral("sourcetype"), FieldType::Text, 10},
            {QStringLiteral("userid"), FieldType::Text, 10}};
}

inline FieldList defaultAccountFields() {
    return {{QStringLiteral("uid"), FieldType::Text, 10},
            {QStringLiteral("uname"), FieldType::Text, 35},
            {QStringLiteral("paysubtype"), FieldType::Text, 10},
            {QStringLiteral("sequenceno"), FieldType::Integer, 0}};
}

}  // namespace forms
