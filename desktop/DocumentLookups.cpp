/*
 * Builds lookup definitions by filling string members: the source (select, table, where, order),
 * the key and start fields, and the per-column lists. They grow in layers: invoiceHistory adds
 * columns to datedList, memoHistory alters invoiceHistory, and the two application lists add
 * theirs to appliedLines. Field positions count the selected columns from 1, and titles, widths
 * and types follow the same order, so a column that is added or moved must be followed through all
 * of them. No query runs here; the result is a definition for the caller to open.
 */
#include "desktop/DocumentLookups.h"

namespace doclookups {

// Leaves the column lists unset. Whoever fills them must put invno first and invdate second,
// because the key, pick and date positions below are fixed at 1, 1 and 2.
lookup::LookupDefinition datedList(const QString& caption, const QString& table) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = caption;
    // Together with the >= on invdate this is the initial lower bound, early enough that ordinary
    // documents all fall after it and the list opens at the newest.
    d.argStartDesc = QStringLiteral("^d01/01/1900");
    d.argSelectStr = QStringLiteral("select top 15");
    d.argTableName = table;
    // invno breaks ties between documents of the same date, so rows of one day keep a steady order
    // from one page to the next.
    d.argOrderBy = QStringLiteral("order by invdate DESC,invno");
    d.argAscDes = QStringLiteral("DESC");
    d.argUniqueField = QStringLiteral("invno");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    d.argDescField = QStringLiteral("invdate");
    d.argDescFieldOp = QStringLiteral(">=");
    d.argDescFieldPos = QStringLiteral("2");
    return d;
}

lookup::LookupDefinition orderList(const QString& caption, Orders orders, bool withReference) {
    const bool sales = orders == Orders::Sales;
    lookup::LookupDefinition d;
    d.argHeaderPanelText = caption;
    // No "top" here, unlike datedList: the orders come in one go, so there is no start value or
    // date field to page by.
    d.argSelectStr = QStringLiteral("select");
    d.argTableName = sales ? QStringLiteral("so") : QStringLiteral("po");
    d.argOrderBy = QStringLiteral("order by invno");
    d.argUniqueField = QStringLiteral("invno");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    // custpo stands last so that the shorter display list is a plain prefix of this one; the
    // positions in argSearchableCol then mean the same columns with and without the reference.
    d.argSelectedField = QStringLiteral(
        "invno,ordtype,invdate,orddate,canceldate,total,amount,custno,badressname,custpo");
    d.argDisplayingField =
        withReference
            ? d.argSelectedField
            : QStringLiteral(
                  "invno,ordtype,invdate,orddate,canceldate,total,amount,custno,badressname");
    // Columns 1, 7, 8 and 9 are invno, amount, custno and badressname. The reference, column 10,
    // is not among them even when it is displayed.
    d.argSearchableCol = QStringLiteral("|1|7|8|9|");
    d.argFieldTitle = sales
                          ? QStringLiteral(
                                "S/O No.|Status|Order Date|Ship Date|Cancel Date|Ord Total|Unship "
                                "$|Cust. No.|Name")
                          : QStringLiteral(
                                "P/O No.|Status|Order Date|Required By|Cancel Date|Ord "
                                "Total|UnRcvd $|Vend. No.|Name");
    // The tenth heading goes on before the closing spaces, so these end the last heading in both
    // variants. The widths, alignments and types below switch on the same flag, with ten entries
    // for ten columns and nine for nine.
    if (withReference)
        d.argFieldTitle += sales ? QStringLiteral("|Cust. P.O") : QStringLiteral("|Vend. P.O");
    d.argFieldTitle += QStringLiteral("  ");
    // Wide enough for each heading with its search number.
    d.argFieldWidth = withReference ? QStringLiteral("9,5,9,9,10,7,10,10,10,8")
                                    : QStringLiteral("9,5,9,9,10,7,10,10,15");
    d.argFieldAlign =
        withReference ? QStringLiteral("0,2,2,2,2,1,1,0,0,0") : QStringLiteral("0,2,2,2,2,1,1,0,0");
    d.argFieldColor = QStringLiteral("1,,2,,,3,");
    // The stored ordtype is shown as text through value and caption pairs: 0 reads "New" and 1
    // reads "B/O".
    d.argFieldToConvert = QStringLiteral("|ordtype|");
    d.argValueToConvert = QStringLiteral("|0|New|1|B/O|");
    d.argColDataType =
        withReference ? QStringLiteral(",,d,d,d,c,c,,,") : QStringLiteral(",,d,d,d,c,c,,");
    return d;
}

lookup::LookupDefinition invoiceHistory(const QString& caption, const QString& table,
                                        const QString& partyTitle, const QString& sourceTitle) {
    // The number and date come first in the columns below, as the positions set by datedList
    // require.
    lookup::LookupDefinition d = datedList(caption, table);
    // Plain column names serve for both selecting and displaying, so one string fills both
    // members. A list that needs expressions or table prefixes has to set them apart, as
    // memoHistory does.
    d.argSelectedField = d.argDisplayingField =
        QStringLiteral("invno,invdate,terms,salesman,total,balance,custno,badressname,sono");
    d.argSearchableCol = QStringLiteral("|1|3|4|7|8|9|");
    // partyTitle lands on column 7 (custno) and sourceTitle on column 9 (sono). A "|" inside
    // either one would shift the headings after it.
    d.argFieldTitle = QStringLiteral("Inv. No.|Inv. Date|Terms|Rep|Inv. Total|Balance|") +
                      partyTitle + QStringLiteral("|Name|") + sourceTitle + QStringLiteral("  ");
    d.argFieldWidth = QStringLiteral("9,9,5,5,9,8,9,10,9");
    d.argFieldAlign = QStringLiteral("0,1,2,2,1,1,0,0,0");
    d.argFieldColor = QStringLiteral("1,,2,,,3,");
    d.argColDataType = QStringLiteral(",d,,,c,c,,");
    return d;
}

lookup::LookupDefinition memoHistory(const QString& caption, const QString& table,
                                     const QString& memo, const QString& partyTitle) {
    // The source title is left at its default because the whole heading string is replaced below.
    // The display list, search columns, alignments and types are kept, so the new selection must
    // hold the same nine columns in the same order.
    lookup::LookupDefinition d = invoiceHistory(caption, table, partyTitle);
    // Subtracting from 0 turns the sign: a stored total of -125.00 is listed as 125.00. The
    // aliases are needed because the inherited display list still asks for the columns by the
    // names total and balance.
    d.argSelectedField = QStringLiteral(
        "invno,invdate,terms,salesman,(0 - total) AS total,(0 - balance) AS "
        "balance,custno,badressname,sono");
    // %1 occurs three times and each takes memo: with "C/M" the headings begin "C/M No.|C/M Date"
    // and the fifth is "C/M Total". %2 is the party's heading.
    d.argFieldTitle = QStringLiteral(
                          "%1 No.|%1 Date|Terms|Rep|%1 Total|Unapplied $|%2|Name|Source "
                          "Inv. No.  ")
                          .arg(memo, partyTitle);
    d.argFieldWidth = QStringLiteral("9,9,5,5,9,8,9,10,11");
    return d;
}

// apps must be the name under which the ledger appears in table, since the ordering and the date
// field are qualified with it. The where text has to begin with " and ", as both callers here
// write it, because it continues a condition.
lookup::LookupDefinition appliedLines(const QString& caption, const QString& apps,
                                      const QString& table, const QString& where) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = caption;
    d.argStartDesc = QStringLiteral("^d01/01/1900");
    d.argSelectStr = QStringLiteral("select top 15");
    d.argTableName = table;
    d.argExtendedWhere = where;
    d.argOrderBy = QStringLiteral("order by %1.paydate DESC,%1.invno").arg(apps);
    d.argAscDes = QStringLiteral("DESC");
    // Lines are keyed by their own sequence, as one transnum can have several applied lines; the
    // pick, column 2, is still the document's number. The sequence therefore has to be selected
    // first and transnum second.
    d.argUniqueField = QStringLiteral("transnumseq");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("2");
    d.argDescField = apps + QStringLiteral(".paydate");
    d.argDescFieldOp = QStringLiteral(">=");
    d.argDescFieldPos = QStringLiteral("10");
    return d;
}

lookup::LookupDefinition depositApplications(const QString& caption, bool receivables) {
    const QString apps = receivables ? QStringLiteral("arpay") : QStringLiteral("appay");
    const QString heads = receivables ? QStringLiteral("arpayheader") : QStringLiteral("apcheck");
    // For receivables the source reads "arpay inner join arpayheader on
    // arpay.transnum=arpayheader.transnum ". Being an inner join, it drops an applied line that
    // has no header row.
    lookup::LookupDefinition d = appliedLines(
        caption, apps,
        QStringLiteral("%1 inner join %2 on %1.transnum=%2.transnum ").arg(apps, heads),
        QStringLiteral(" and %1.type='P/A'").arg(apps));
    d.argDescField = QStringLiteral("paydate");
    // transnumseq, transnum and paydate stand at 1, 2 and 10, the positions appliedLines has set.
    // Prefixes are needed because both joined tables have transnum; the display list below uses
    // the bare result names.
    d.argSelectedField = QStringLiteral(
                             "%1.transnumseq,%1.transnum,%2.paymentdate,%2.custno,%2.custname,"
                             "%2.paytype,%2.cardno,%1.invno,%1.amount,%1.paydate")
                             .arg(apps, heads);
    d.argDisplayingField = QStringLiteral(
        "transnumseq,transnum,paymentdate,custno,custname,paytype,cardno,invno,amount,paydate");
    d.argSearchableCol = QStringLiteral("|2|4|5|7|8|");
    d.argFieldTitle = receivables
                          ? QStringLiteral(
                                "Reg. Seq #|Reg. #|Pay. Date|Cust. No.|Customer Name|Pay Type|Ref. "
                                "No.|Applied To|$ Applied|Applied")
                          : QStringLiteral(
                                "Reg. Seq #|Reg. #|Pay. Date|Vend. No.|Vendor Name|Pay Type|Ref. "
                                "No.|Applied To|$ Applied|Applied");
    // The widths of 0 belong to columns 1 and 4, transnumseq and custno: they stay in the
    // selection, to key the rows and to be searched, without taking up room.
    d.argFieldWidth = QStringLiteral("0,8,8,0,15,8,8,8,8,8");
    d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,0,0,0,0,");
    d.argFieldColor = QStringLiteral(",,,,2,,1,3,");
    d.argColDataType = QStringLiteral(",,d,,,,,,c,d,");
    return d;
}

lookup::LookupDefinition memoApplications(bool receivables) {
    const QString apps = receivables ? QStringLiteral("arpay") : QStringLiteral("appay");
    const QString docs = receivables ? QStringLiteral("soinv") : QStringLiteral("poinv");
    // The left join keeps an applied line whose memo has no row in the document table; its date,
    // party number and name are then null. The ? stays in the text as the one parameter, which the
    // caller must supply with the memo's number.
    lookup::LookupDefinition d = appliedLines(
        receivables ? QStringLiteral("Applied Credit Detail")
                    : QStringLiteral("Applied Debit Detail"),
        apps, QStringLiteral("%1 left join %2 on %1.transnum=%2.invno").arg(apps, docs),
        QStringLiteral(" and %1.transnum=? and %1.type='%2'")
            .arg(apps, receivables ? QStringLiteral("C/A") : QStringLiteral("D/A")));
    d.argSelectedField = QStringLiteral(
                             "%1.transnumseq,%1.transnum,%2.invdate,%2.custno,%2.badressname,"
                             "%1.invno,%1.amount,%1.paydate")
                             .arg(apps, docs);
    d.argDisplayingField =
        QStringLiteral("transnumseq,transnum,invdate,custno,badressname,invno,amount,paydate");
    d.argFieldTitle = receivables ? QStringLiteral(
                                        "Reg Seq #|C/M No.|C/M Date|Cust. No.|Customer "
                                        "Name|Applied To|$ Applied|Applied")
                                  : QStringLiteral(
                                        "Reg Seq #|D/M No.|D/M Date|Vend. No.|Vendor "
                                        "Name|Applied To|$ Applied|Applied");
    d.argFieldWidth = QStringLiteral("0,10,10,0,20,10,8,10");
    d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,0,0,");
    d.argFieldColor = QStringLiteral(",,,,2,,3,");
    d.argColDataType = QStringLiteral(",,d,,,,c,d,");
    return d;
}

// Sets column members alone and overwrites what d held in them; table, condition, order and key
// remain the caller's. invno is kept first so that a caller can use position 1 as both key and
// pick.
void pickTicketColumns(lookup::LookupDefinition& d) {
    d.argSelectedField = d.argDisplayingField = QStringLiteral(
        "invno,ordtype,invdate,orddate,canceldate,total,custno,badressname,custpo,srcsono");
    d.argSearchableCol = QStringLiteral("|1|7|8|9|10|");
    d.argFieldTitle = QStringLiteral(
        "PK. No.|Status|PK Date|Ship Date|Cancel Date|PK. Total|Cust. No.|Name|Cust. P.O|S/O #"
        "      ");
    d.argFieldWidth = QStringLiteral("9,5,9,9,9,7,7,10,8,8");
    d.argFieldAlign = QStringLiteral("0,2,2,2,2,1,0,0,0");
    d.argFieldColor = QStringLiteral("1,,2,,,3,");
    d.argFieldToConvert = QStringLiteral("|ordtype|");
    d.argValueToConvert = QStringLiteral("|0|New|1|B/O|");
    d.argColDataType = QStringLiteral(",,d,d,d,c,,,");
}

lookup::LookupDefinition openPickTicketList() {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Open Pickticket List");
    d.argSelectStr = QStringLiteral("select");
    d.argTableName = QStringLiteral("sopick");
    // A ticket whose payflag is null is left out too, since the SQL comparison is then not true.
    d.argExtendedWhere = QStringLiteral(" and payflag < 3 ");
    d.argOrderBy = QStringLiteral("order by invno");
    d.argUniqueField = QStringLiteral("invno");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    pickTicketColumns(d);
    return d;
}

}  // namespace doclookups
