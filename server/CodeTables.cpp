// The small code tables behind the choice lists: ship codes, remark codes, terms and
// salespersons. Each row is keyed by its code in uid.
#include "server/Posting.h"
#include "server/PostingRights.h"

namespace {

// Fills in what the four code tables differ in, plus the key column they share; the other Setup
// fields keep their defaults.
Posting::Setup codeSetup(const QString& table, const QString& source, const QString& caption,
                         const QString& form) {
    Posting::Setup setup;
    setup.table = table;
    setup.keyColumn = QStringLiteral("uid");
    setup.numberSource = source;
    setup.keyCaption = caption;
    setup.formCaption = form;
    return setup;
}

// A commission that is not a number (the form sends the box's text) counts as none.
double commissionOf(const QVariant& value) {
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    return ok ? d : 0.0;
}

}  // namespace

QString clsServer::Update_ShipCode(QString& argUnique, int argdbFlag, const Recordset& rstBlank) {
    // The operation is a named local so that it lives until the posting has returned; a temporary
    // would end on this line. It is given the method's own name through __func__, so renaming the
    // method changes what PostingRights receives.
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    const Posting::Setup setup =
        codeSetup(QStringLiteral("shipvia"), QStringLiteral("no_shipvia"),
                  QStringLiteral("Ship Code"), QStringLiteral("Ship Code Maintenance"));
    // The frame does the saving; the callback only fills the row. Just the columns listed are
    // copied, so a new field on the form reaches the table only once it is named here.
    return Posting::run(*this, setup, argUnique, argdbFlag, rstBlank, [&](Posting::Context& ctx) {
        ctx.copy(rstBlank, {QStringLiteral("uname"), QStringLiteral("defaultups")});
    });
}

QString clsServer::Update_RemarkCode(QString& argUnique, int argdbFlag, const Recordset& rstBlank) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    const Posting::Setup setup =
        codeSetup(QStringLiteral("soremark"), QStringLiteral("no_remark"),
                  QStringLiteral("Remark Code"), QStringLiteral("Remark Code Maintenance"));
    // The name is the only column the caller supplies for a remark code besides its key.
    return Posting::run(*this, setup, argUnique, argdbFlag, rstBlank, [&](Posting::Context& ctx) {
        ctx.copy(rstBlank, {QStringLiteral("uname")});
    });
}

QString clsServer::Update_Term(QString& argUnique, int argdbFlag, const Recordset& rstBlank) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    const Posting::Setup setup =
        codeSetup(QStringLiteral("terms"), QStringLiteral("no_term"), QStringLiteral("Term Code"),
                  QStringLiteral("Term Code Maintenance"));
    // The column names serve for both the caller's record and the stored row, so they must match
    // in the two.
    return Posting::run(*this, setup, argUnique, argdbFlag, rstBlank, [&](Posting::Context& ctx) {
        ctx.copy(rstBlank,
                 {QStringLiteral("uname"), QStringLiteral("Option"), QStringLiteral("tdays"),
                  QStringLiteral("ddays"), QStringLiteral("dc")});
    });
}

QString clsServer::Update_Salesperson(QString& argUnique, int argdbFlag,
                                      const Recordset& rstBlank) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    // Salespersons are rows of the employee table, numbered from a source of their own.
    const Posting::Setup setup =
        codeSetup(QStringLiteral("employee"), QStringLiteral("no_salesperson"),
                  QStringLiteral("Salesperson No"), QStringLiteral("Salesperson Maintenance"));
    return Posting::run(*this, setup, argUnique, argdbFlag, rstBlank, [&](Posting::Context& ctx) {
        ctx.copy(rstBlank, {QStringLiteral("uname"), QStringLiteral("Address"),
                            QStringLiteral("City"), QStringLiteral("St"), QStringLiteral("Zip")});
        // Commission is left out of the copied lists because it needs converting: the form's text
        // goes through commissionOf, so a blank box is stored as 0 instead of being handed to the
        // column as text.
        ctx.row.setValue(u"Commission", commissionOf(rstBlank.value(u"Commission")));
        ctx.copy(rstBlank,
                 {QStringLiteral("Contact"), QStringLiteral("ssn"), QStringLiteral("Phone"),
                  QStringLiteral("Fax"), QStringLiteral("cellular"), QStringLiteral("Email"),
                  QStringLiteral("FirstContact"), QStringLiteral("EmergencyContact"),
                  QStringLiteral("BirthDate")});
    });
}
