/*
 * Turns a typed key into a shown record in stages, each reached only when the one before has not
 * ended the work: the entry as it stands, its padded form against the ends of the stored keys,
 * then a message or an offer to add. keyLeft runs the stages and takes what differs between forms
 * from a Member row. The rows are built on first use, and addMember can change them while the
 * program runs. The form itself is reached only through Target.
 */
#include "desktop/KeyEntry.h"

#include <QLineEdit>
#include <QList>
#include <cmath>

#include "base/Recordset.h"
#include "base/SqlText.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/LookupPick.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

namespace keyentry {

namespace {

// The key column serves as both sort order and start column, and its position is fixed at 1, so
// key must also come first in fields.
lookup::LookupDefinition definition(const char* header, const char* table, const char* key,
                                    const char* fields, const char* searchable, const char* titles,
                                    const char* widths, const char* aligns, const char* colours) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QString::fromLatin1(header);
    d.argSelectStr = QStringLiteral("select");
    d.argTableName = QString::fromLatin1(table);
    d.argOrderBy = QStringLiteral("order by ") + QString::fromLatin1(key);
    d.argUniqueField = QString::fromLatin1(key);
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = d.argDisplayingField = QString::fromLatin1(fields);
    d.argSearchableCol = QString::fromLatin1(searchable);
    d.argFieldTitle = QString::fromLatin1(titles);
    d.argFieldWidth = QString::fromLatin1(widths);
    d.argFieldAlign = QString::fromLatin1(aligns);
    d.argFieldColor = QString::fromLatin1(colours);
    return d;
}

// Sets only the texts and the lookup; the flags keep the defaults of Member until the caller
// changes them.
Member row(const char* form, const char* table, const char* key, const char* source,
           const char* label, lookup::LookupDefinition lookupDef) {
    Member m;
    m.form = QString::fromLatin1(form);
    m.table = QString::fromLatin1(table);
    m.keyColumn = QString::fromLatin1(key);
    m.numberSource = QString::fromLatin1(source);
    m.messageLabel = QString::fromLatin1(label);
    m.lookup = std::move(lookupDef);
    return m;
}

QList<Member> builtIn() {
    QList<Member> rows;
    auto customers = [](const char* header, const char* table, const char* titles) {
        lookup::LookupDefinition d = definition(
            header, table, "uid", "uid,uname,tel,address1,city,st,zip", "|1|2|3|4|5|6|7|", titles,
            "10,20,10,10,8,4,7", "0,0,0,0,0,0,0", "2,1,,,,,3,");
        d.argSelectStr = QStringLiteral("select ");
        d.argOrderBy = QStringLiteral("order by uid ");
        return d;
    };
    // For keys with a number mask: the lookup is narrowed to the completions and starts at the
    // entry, and leaving the box does nothing while a search is open or the shown key is
    // unchanged.
    auto numbered = [](Member m) {
        m.lookupLimitedToCandidates = m.lookupStartsAtEntry = true;
        m.skipWhileSearchOpen = m.skipUnchangedShown = true;
        return m;
    };
    rows << numbered(row("ar_frmcust", "customer", "uid", "no_customer", "Customer No. : ",
                         customers("Select Customer", "customer",
                                   "Customer No|Name|Telephone #|Address|City|State|Zip Code")));
    rows << numbered(row("ap_frmvend", "vendor", "uid", "no_vendor", "Vendor No. : ",
                         customers("Select Vendor", "vendor",
                                   "Vendor No|Name|Telephone #|Address|City|State|Zip Code")));
    // Borrows the customer lookup through rows.first(), so the customer row has to stay the first
    // one added.
    Member inquiry = numbered(row("ar_frmcustInquiry", "customer", "uid", "no_customer",
                                  "Customer No. : ", rows.first().lookup));
    // With no Add and no modes, an unknown number ends in the plain "not found" message, and
    // keyLeft does not look at formMode.
    inquiry.offersAdd = false;
    inquiry.hasModes = false;
    rows << inquiry;
    Member rep =
        row("ar_frmSalesRep", "employee", "uid", "no_salesperson", "Salesperson No. : ",
            definition("Select a Salesperson", "employee", "uid", "uid,uname,phone,email", "|1|2|",
                       "S/P No|Name|Tel. #|E-Mail", "10,25,12,20", "0,0,0,0", ",2,"));
    rep.focusNameAfterAdd = true;
    rows << rep;
    rows << row("ar_frmShipCode", "shipvia", "uid", "no_shipvia", "Ship Code : ",
                definition("Select a Shipvia", "shipvia", "uid", "uid,uname", "|1|2|",
                           "Ship Code|Description", "20,35", "0,0", ",2,"));
    rows << row("ar_frmTermCode", "terms", "uid", "no_term", "Term Code : ",
                definition("Select a Term", "terms", "uid", "uid,uname", "|1|2|",
                           "Term Code|Description", "20,35", "0,0", ",2,"));
    auto limited = [](Member m) {
        m.lookupLimitedToCandidates = true;
        return m;
    };
    rows << limited(row("ar_frmCustMemo", "m_popup", "transnum", "no_custmemo",
                        "Customer Memo Register No. : ",
                        definition("Select a Customer Memo", "m_popup", "transnum",
                                   "transnum,custno,custname,memo,taskdone", "|1|2|3|4|5|",
                                   "Reg. #|Cust. No.|Customer Name|Memo|Done", "8,8,13,17,5",
                                   "0,0,0,0,2", ",,2,3,")));
    rows << limited(row(
        "ar_frmCreditCard", "ccinfo", "transnum", "no_creditcard",
        "Credit Card Info. Register No. : ",
        definition("Select Credit Card Info.", "ccinfo", "transnum",
                   "transnum,custno,custname,paysubtype,cardno,cardholder,expdate,memo",
                   "|1|2|3|4|5|6|7|8|",
                   "Reg. #|Cust. No.|Customer Name|Sub Type|Card No.|Card Holder|Exp. Date|Memo",
                   "8,10,13,7,10,10,7,10", "0,0,0,0,0,0,0,0", ",,2,,1,3,")));
    rows << limited(
        row("ap_frmCreditCard", "companyccinfo", "transnum", "no_comcreditcard",
            "Credit Card Info. Register No. : ",
            definition("Select Credit Card Info.", "companyccinfo", "transnum",
                       "transnum,paysubtype,cardno,cardholder,expdate,memo", "|1|2|3|4|5|6|",
                       "Reg. #|Sub Type|Card No.|Card Holder|Exp. Date|Memo", "8,7,10,10,7,10",
                       "0,0,0,0,0,0", ",,1,3,")));
    return rows;
}

// The one table that member and addMember share, filled on the first call.
QList<Member>& members() {
    static QList<Member> rows = builtIn();
    return rows;
}

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// Completions up to this many are listed by their keys.
constexpr int kCandidatesByKey = 100;

void focusKey(Target& form) {
    if (form.keyBox()->isEnabled())
        form.keyBox()->setFocus();
}

}  // namespace

// The result points into the shared table. A later addMember may overwrite that row or move it, so
// look the row up again instead of keeping the pointer. Names are compared with regard to case.
const Member* member(const QString& form) {
    for (const Member& m : members())
        if (m.form == form)
            return &m;
    return nullptr;
}

void addMember(const Member& added) {
    for (Member& m : members()) {
        if (m.form == added.form) {
            // The whole row is replaced, flags and kind values included; nothing of the old one is
            // merged in.
            m = added;
            return;
        }
    }
    members().append(added);
}

// The column name goes into the statement as plain text, so it must come from the program's own
// tables and not from what a user typed. The escape character has to agree with the one
// suffixValue uses for the same engine.
QString suffixCondition(const QString& column, Connection::Engine engine) {
    // The file's LIKE ignores case by itself. On the server database the column's own
    // case-insensitive LIKE costs about twice a plain one over a million keys, and a statement
    // prepared once per connection soon runs on a plan for any value, which evaluates an
    // ESCAPE clause and an UPPER of the value on every row: the value comes upper case, with
    // the server's default escape character.
    if (engine == Connection::Engine::Odbc)
        return QStringLiteral("UPPER(%1) LIKE ?").arg(column);
    return column + QStringLiteral(" LIKE ? ESCAPE '!'");
}

// For the tail "a_5" the file gets "%a!_5" and the server "%A\_5": the leading % admits any
// beginning, while the escaped underscore matches only itself.
QVariant suffixValue(const QString& tail, Connection::Engine engine) {
    const bool server = engine == Connection::Engine::Odbc;
    const QChar escape = server ? u'\\' : u'!';
    QString escaped;
    for (const QChar c : server ? tail.toUpper() : tail) {
        // The escape character is escaped too; otherwise one in the entry would change the meaning
        // of the character after it.
        if (c == escape || c == u'%' || c == u'_')
            escaped += escape;
        escaped += c;
    }
    return QString(u'%' + escaped);
}

// Only the mask's length counts. With a mask of five characters "12" becomes "00012", "12.6"
// becomes "00013", and "A7" stays as it is. The minus sign is not counted, so "-7" gives "-00007",
// six characters long.
QString completedTail(const QString& entry, const QString& mask) {
    bool ok = false;
    const double value = entry.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) >= 1e15)
        return entry;
    const qint64 whole = qint64(std::round(value));
    QString digits = QString::number(std::abs(whole));
    if (digits.size() < mask.size())
        digits = QString(mask.size() - digits.size(), u'0') + digits;
    return whole < 0 ? u'-' + digits : digits;
}

void keyLeft(Target& form, const Member& m) {
    QLineEdit* box = form.keyBox();
    try {
        // These checks come before any query, so leaving the box in one of these states costs
        // nothing and leaves the form as it is.
        if (m.skipWhileSearchOpen && desk::gSearchOpen)
            return;
        // The text is compared untrimmed, so a blank added to the shown key makes it count as
        // changed.
        if (m.skipUnchangedShown && form.isRecordShown() && box->text() == form.shownKey())
            return;
        if (m.hasModes && form.formMode() != 0)
            return;
        const QString entry = box->text().trimmed();
        // An entry of blanks only counts as empty: box and form are cleared without a message.
        if (entry.isEmpty()) {
            box->clear();
            form.clearscreen();
            return;
        }
        clsServer& server = *desk::gServer;
        const Connection::Engine engine = server.connection().engine();
        const QString kind = m.kindCondition.isEmpty()
                                 ? QString()
                                 : QStringLiteral(" AND (%1)").arg(m.kindCondition);
        const QString found =
            m.exactMatchOfAnyKind
                ? server.Gets_FindRecord(
                      QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(m.keyColumn, m.table),
                      {entry})
                : server.Gets_FindRecord(
                      QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(m.keyColumn, m.table) +
                          kind,
                      QVariantList{entry} + m.kindValues);
        if (found.isEmpty()) {
            form.showscreen(entry);
            return;
        }
        const QString mask = server.Gets_NoOfDigit(m.numberSource);
        // Only an entry shorter than the mask is completed. With a five-character mask "123" is
        // tried as "00123", while "12345" goes straight on to the message below; an empty mask
        // never gets in here.
        if (mask.size() > entry.size()) {
            const QString tail = completedTail(entry, mask);
            // Two rows tell one from several. A lookup limited to the completions gets them by
            // key when they are few, so the table's keys are read for the suffix only once.
            const int probe = m.showFirstCompletion         ? 1
                              : m.lookupLimitedToCandidates ? kCandidatesByKey + 1
                                                            : 2;
            Recordset rs = server.Get_sqlResult(
                QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 ORDER BY %1")
                        .arg(m.keyColumn, m.table, suffixCondition(m.keyColumn, engine), kind) +
                    sql::limit(probe),
                QVariantList{suffixValue(tail, engine)} + m.kindValues);
            if (!rs.eof() && rs.hasField(m.keyColumn)) {
                rs.moveLast();
                // At most probe rows come back, so this is no full count: for a limited lookup 101
                // just means more than 100.
                const int found = rs.recordCount();
                if (found == 1 || m.showFirstCompletion) {
                    // The rows are ordered by key, so going back to the first one gives the lowest
                    // key.
                    rs.moveFirst();
                    form.showscreen(rs.text(m.keyColumn));
                    return;
                }
                // A copy, so that the conditions added below do not stay in the shared row for the
                // next entry.
                lookup::LookupDefinition d = m.lookup;
                if (m.lookupStartsAtEntry)
                    d.argStartID = entry;
                if (m.lookupLimitedToCandidates && found <= kCandidatesByKey) {
                    QStringList marks;
                    // The values must match the question marks one for one, so anything the row
                    // brought along is dropped first.
                    d.argExtendedParams.clear();
                    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                        marks << QStringLiteral("?");
                        d.argExtendedParams << rs.text(m.keyColumn);
                    }
                    d.argExtendedWhere =
                        QStringLiteral(" and %1 IN (%2)").arg(m.keyColumn, marks.join(u','));
                } else if (m.lookupLimitedToCandidates) {
                    // Too many keys to list, so the suffix condition itself goes to the lookup.
                    // The tail is bound before the kind values, in the order their marks appear.
                    d.argExtendedWhere =
                        QStringLiteral(" and ") + suffixCondition(m.keyColumn, engine) + kind;
                    d.argExtendedParams = QVariantList{suffixValue(tail, engine)} + m.kindValues;
                } else if (!kind.isEmpty()) {
                    // kind starts with " AND", four characters; cutting them off " AND (x)" and
                    // putting the lower-case word in front gives " and (x)".
                    d.argExtendedWhere = QStringLiteral(" and") + kind.mid(4);
                    d.argExtendedParams = m.kindValues;
                }
                desk::LookupPickOptions options;
                options.unpaged = true;
                if (const auto pick = desk::pickFromLookup(box->window(), d, options)) {
                    box->setText(*pick);
                    form.showscreen(*pick);
                } else {
                    form.clearscreen();
                    focusKey(form);
                }
                return;
            }
        }
        // Adding is offered only when the mask is empty and the form allows it. A key from a
        // masked number source that matches nothing is just reported.
        if (!mask.isEmpty() || !m.offersAdd) {
            Dialogs::message(m.messageLabel + entry + QStringLiteral(" not found! "), title(),
                             MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, box->window());
            form.clearscreen();
            focusKey(form);
            return;
        }
        if (Dialogs::message(
                m.messageLabel + entry + QStringLiteral(" not found! Do you want to add ?"),
                title(), MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes,
                box->window()) == MsgAnswer::Yes) {
            form.doadd();
            // Set after doadd, so that whatever doadd does to the box cannot wipe out the typed
            // key.
            box->setText(entry);
            if (m.focusNameAfterAdd) {
                // A form without a name box keeps the focus where doadd left it.
                if (QWidget* name = form.nameBox())
                    name->setFocus();
            } else {
                focusKey(form);
                Module1::sendTabKey(box);
            }
        } else {
            form.clearscreen();
            focusKey(form);
        }
    } catch (const std::exception& e) {
        // Standard exceptions from the queries and the form's own calls end here as a message. The
        // form is not reset and stays as the steps before the failure left it.
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

}  // namespace keyentry
