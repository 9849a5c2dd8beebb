/*
 * Merges what was entered at a show from the show's SQLite file into the company database:
 * customers, ship-to addresses, items and sales orders, in that order, because a renumbered
 * customer or item is written into the show's orders before those are copied. load() must succeed
 * first; it opens both sides and takes the show's identity as m_mark. Each step settles numbers in
 * the show file, copies in one company transaction, takes off the show rows' flags and finally
 * clears the company's marks. An interrupted run can be repeated, because marked company rows are
 * recognised as already copied.
 */
#include "desktop/sh_migrate.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "base/Connection.h"
#include "base/DbError.h"
#include "base/IniFile.h"
#include "common/Module1.h"
#include "common/SmallDialogs.h"
#include "desktop/DesktopState.h"
#include "desktop/Maintenance.h"
#include "desktop/ShowIdentity.h"
#include "server/NumberSource.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"

namespace {

const QString kTitle = QString::fromLatin1(Module1::kDesktopTitle);
const QString kAccess = QStringLiteral("Access");
// The column of customer, shipto, item, itemcopy and so that marks a company row as one a
// show's merge copied; order lines and memos go in with the row they belong to.
const QString kMarkColumn = QStringLiteral("showmark");

MsgAnswer ask(const QString& text) {
    return Dialogs::message(text, kTitle, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes);
}

// Reads the whole column before returning, so a step has its full work list before it starts to
// change the rows the query selected.
QStringList column(Recordset rs, QStringView name) {
    QStringList values;
    for (; !rs.eof(); rs.moveNext())
        values.append(rs.text(name));
    return values;
}

}  // namespace

sh_migrate::sh_migrate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("sh_migrate"));
    setWindowTitle(QStringLiteral(" Show Data Update"));
    auto* layout = new QGridLayout(this);
    txtFrom = new QLineEdit(this);
    txtFrom->setObjectName(QStringLiteral("txtFrom"));
    txtFrom->setReadOnly(true);
    txtTo = new QLineEdit(this);
    txtTo->setObjectName(QStringLiteral("txtTo"));
    txtTo->setReadOnly(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    btnStart = new QPushButton(QStringLiteral("&Start Updating"), this);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnExit = new QPushButton(QStringLiteral("E&xit"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    layout->addWidget(new QLabel(QStringLiteral("Update From (ShowData.tdb )"), this), 0, 0);
    layout->addWidget(txtFrom, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Update To    ( Comnpany Data )"), this), 1, 0);
    layout->addWidget(txtTo, 1, 1);
    layout->addWidget(ProgressBar1, 2, 0, 1, 2);
    layout->addWidget(lblStatus, 3, 0, 1, 2);
    layout->addWidget(btnStart, 4, 0);
    layout->addWidget(btnExit, 4, 1);
    connect(btnStart, &QPushButton::clicked, this, &sh_migrate::btnStart_Click);
    connect(btnExit, &QPushButton::clicked, this, &sh_migrate::btnExit_Click);
    btnStart->setEnabled(false);
}

sh_migrate::~sh_migrate() = default;

// The dialog's company statements go through here, so the Detached cursor group is prepared ahead
// of each one. Needs the server that load() creates.
Connection& sh_migrate::company() {
    m_companyServer->prepare(clsServer::CursorGroup::Detached);
    return m_companyServer->connection();
}

// Returns true only with both databases open and Start enabled. False means the user chose to quit
// without a company, or that opening failed and the error has been shown.
bool sh_migrate::load() {
    const QString config = desk::configPath();
    m_showPath = IniFile::read(config, kAccess, QStringLiteral("DBNameShow"));
    txtFrom->setText(m_showPath);
    // A picked file is written to the settings and read back on the next round, so the loop ends
    // only on a stored name or on quitting. Answering No shows the file picker again.
    for (;;) {
        m_companyPath = IniFile::read(config, kAccess, QStringLiteral("DBName"));
        if (!m_companyPath.isEmpty())
            break;
        const QString picked =
            Dialogs::openFile(QStringLiteral("Select Your Company's Database"),
                              QStringLiteral("Tovan Data Files (*.tdb)|*.tdb"),
                              desk::programFolder(), QStringLiteral("*.tdb"), this);
        // The bare pattern counts as no pick, just like an empty result.
        if (!picked.isEmpty() && picked != u"*.tdb") {
            IniFile::write(config, kAccess, QStringLiteral("DBName"),
                           QFileInfo(picked).absoluteFilePath());
            continue;
        }
        if (ask(QStringLiteral("A Company has not been selected. Do you want to quit?")) ==
            MsgAnswer::Yes) {
            desk::gDialogOK = false;
            return false;
        }
    }
    txtTo->setText(m_companyPath);
    // The merge must not start without both databases; the show database is reached by its
    // path only, through a connection of its own.
    try {
        if (m_showPath.isEmpty() || !QFileInfo(m_showPath).isFile() ||
            desk::sameFile(m_showPath, m_companyPath))
            throw DbError(DbError::Kind::Other, 3024,
                          QStringLiteral("Could not find file '%1'.").arg(m_showPath));
        m_show = Connection::sqliteFile(m_showPath);
        m_show->ensureOpen();
        // Several show files may bring entries of the same show, merged on one workstation:
        // each marks its copies with its own identity.
        m_mark = ShowIdentity::ofShow(*m_show);
        m_companyServer = std::make_unique<clsServer>();
        m_companyServer->setDataSource(desk::companyDataSource(config, m_companyPath));
        // Its numbers are drawn for the user signed in at the show, with that user's rights.
        if (desk::gServer)
            m_companyServer->setIdentity(desk::gWorkstation, desk::gServer->userName());
        // An empty status means connected. Otherwise it is read as a number, a bar and a text:
        // "53|Path not found" would give code 53 and the text after the bar. Without a bar the
        // whole status is shown, and the code is 0 unless the status itself is a number.
        const QString status = m_companyServer->Get_ConnStatus(false);
        if (!status.isEmpty())
            throw DbError(DbError::Kind::Other, status.section(u'|', 0, 0).toInt(),
                          status.contains(u'|') ? status.section(u'|', 1) : status);
    } catch (const DbError& e) {
        Module1::showErrorMessage(1, e.shownText());
        return false;
    }
    btnStart->setEnabled(true);
    return true;
}

// Trims and upper-cases the answer, so " c200 " comes back as "C200". A cancelled or blank box
// leads to cancelQuestion: Yes gives nullopt, which callers treat as ending the whole merge, and
// No asks for the number again.
std::optional<QString> sh_migrate::askNumber(const QString& prompt, const QString& cancelQuestion) {
    for (;;) {
        mm_inputbox box(this);
        box.setPrompt(prompt);
        Dialogs::execDialog(box);
        if (box.dialogOK() && !box.dialogText().trimmed().isEmpty())
            return box.dialogText().trimmed().toUpper();
        if (ask(cancelQuestion) == MsgAnswer::Yes)
            return std::nullopt;
    }
}

// None means the company has no such number. Copied means the row carries this show's mark, so
// this merge or an unfinished earlier one brought it in. Own is anything else, including a row
// marked by another show, whose number must not be taken over. Table and column are put into the
// SQL text because only values can be bound; the callers pass fixed names.
sh_migrate::Found sh_migrate::inCompany(const QString& table, const QString& column,
                                        const QString& value) {
    const Recordset rs =
        company().query(QStringLiteral("SELECT addedinshow, showmark FROM %1 WHERE %2 = ? LIMIT 1")
                            .arg(table, column),
                        {value});
    if (rs.eof())
        return Found::None;
    const bool ours = rs.toBool(u"addedinshow") && !rs.isNull(u"showmark") &&
                      rs.textView(u"showmark").compare(m_mark, Qt::CaseInsensitive) == 0;
    return ours ? Found::Copied : Found::Own;
}

// Needed when a row is about to take a number other than its own: two different show rows must not
// end up under one number.
bool sh_migrate::inShow(const QString& table, const QString& column, const QString& value) {
    return !m_show
                ->query(QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ? LIMIT 1").arg(table, column),
                        {value})
                .eof();
}

// Copies the rows where the column equals the value, matching fields by name, so a show column the
// company table lacks is skipped. Rows are written one by one; the callers hold an open company
// transaction, so the rows of a step land together.
void sh_migrate::copyRows(const QString& table, const QString& column, const QVariant& value) {
    // Order lines in the show's line order: their new keys keep it.
    const bool lines = table == QLatin1String("sodetail");
    Recordset rows =
        m_show->query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3")
                          .arg(table, column, lines ? QStringLiteral("autonum") : column),
                      {value});
    Recordset target = company().openForAdd(table);
    const bool marked = target.hasField(kMarkColumn);
    // The company database keys lines and addresses itself, so a show key never meets one of
    // its own: an address's counter is left to the database, an order line gets the order
    // number and the next four-digit counter free in the company table.
    int counter = 0;
    for (; !rows.eof(); rows.moveNext()) {
        target.addNew();
        for (int i = 0; i < rows.fieldCount(); ++i) {
            const QString name = rows.field(i).name;
            if (name.compare(QLatin1String("autonum"), Qt::CaseInsensitive) == 0 ||
                !target.hasField(name))
                continue;
            target.setValue(name, rows.value(i));
        }
        // A show database of an earlier release never wrote the further stores' stock
        // figures; the company's items hold 0 there, as its own postings write.
        if (table == QLatin1String("item"))
            for (const QStringView store : {u"m2", u"m3", u"m4"})
                if (target.hasField(store) && target.value(store).isNull())
                    target.setValue(store, 0);
        // Flag and mark are written with the row itself, in the same transaction, so a committed
        // copy can be told from the company's own rows until clearMarks runs.
        if (marked) {
            target.setValue(u"addedinshow", true);
            target.setValue(kMarkColumn, m_mark);
        }
        if (lines) {
            const QString invno = rows.text(u"invno");
            QString key;
            // For order 1005S the first line gets 1005S0001 and the next 1005S0002. A key already
            // in the company table is skipped, and the counter runs on instead of restarting, so
            // the lines keep their order.
            do {
                key = invno + QStringLiteral("%1").arg(++counter, 4, 10, QLatin1Char('0'));
            } while (
                !company()
                     .query(QStringLiteral("SELECT autonum FROM sodetail WHERE autonum = ?"), {key})
                     .eof());
            target.setValue(u"autonum", key);
        }
        target.update();
    }
}

void sh_migrate::copyMemo(const QString& custNo) {
    const Recordset memo =
        m_show->query(QStringLiteral("SELECT memo FROM m_cust WHERE uid = ?"), {custNo});
    if (memo.eof())
        return;
    // Updates first and inserts only when no company row was hit. A memo already under that number
    // is thus replaced instead of doubled.
    if (company().execute(QStringLiteral("UPDATE m_cust SET memo = ? WHERE uid = ?"),
                          {memo.value(u"memo"), custNo}) == 0)
        copyRows(QStringLiteral("m_cust"), QStringLiteral("uid"), custNo);
}

// Limited to this show's mark, so copies of another show whose merge is unfinished keep theirs.
// Run this only after the show's own flags are off: without the mark a repeated run would take the
// copies for the company's own rows.
void sh_migrate::clearMarks(const QString& table) {
    company().execute(
        QStringLiteral("UPDATE %1 SET addedinshow = ?, showmark = NULL WHERE addedinshow = ? AND "
                       "showmark = ?")
            .arg(table),
        {false, true, m_mark});
}

// Called between the company commit and the clearing of the show's flags. If the callback throws a
// standard exception, the step reports it and returns false while the copies are already stored,
// the very state a repeated run resolves through the marks.
void sh_migrate::afterCopy(const QString& step) {
    if (m_afterCopy)
        m_afterCopy(step);
}

// Three outcomes: a number to copy under, an empty string when the user keeps the company's
// existing row, and nullopt when the merge is cancelled. An original number found as Copied counts
// as free, so a repeated run asks nothing about it.
std::optional<QString> sh_migrate::freeNumber(const QString& table, const QString& number,
                                              const QString& question, const QString& prompt) {
    QString current = number;
    for (;;) {
        const Found found = inCompany(table, QStringLiteral("uid"), current);
        // The show is searched only for a changed number, since the original is bound to be there.
        // If C100 is the company's and C200 is another show customer, typing C200 brings the
        // question up again for C200.
        const bool taken = found == Found::Own ||
                           (current != number && inShow(table, QStringLiteral("uid"), current));
        if (!taken)
            return current;
        if (ask(question.arg(current)) != MsgAnswer::Yes)
            return QString();
        const auto typed = askNumber(prompt, QStringLiteral("Do you want to cancel migrtion ?"));
        if (!typed)
            return std::nullopt;
        current = *typed;
    }
}

bool sh_migrate::mergeCustomers() {
    try {
        const QStringList numbers = column(
            m_show->query(
                QStringLiteral("SELECT uid FROM customer WHERE addedinshow = ? AND showmark IS "
                               "NULL ORDER BY uid"),
                {true}),
            u"uid");
        QStringList copy;
        for (const QString& number : numbers) {
            const auto chosen = freeNumber(
                QStringLiteral("customer"), number,
                QStringLiteral("Customer No: %1 already exist! Do you want to type in New Customer "
                               "No ? If you select No then this all the show orders associated "
                               "with this customer will be appended to the existing customer."),
                QStringLiteral("Enter New Customer No.."));
            if (!chosen)
                return false;
            if (chosen->isEmpty())
                continue;  // stays marked; its show orders go to the company's customer
            if (*chosen != number) {
                // The new number goes into the show file first, in one transaction over the
                // customer, its orders, addresses and memo. The later steps copy those rows as
                // they stand, so they arrive in the company already pointing to the new customer.
                Transaction t(*m_show);
                m_show->execute(QStringLiteral("UPDATE customer SET uid = ? WHERE uid = ?"),
                                {*chosen, number});
                m_show->execute(
                    QStringLiteral("UPDATE so SET custno = ? WHERE custno = ? AND addedinshow = ?"),
                    {*chosen, number, true});
                m_show->execute(
                    QStringLiteral(
                        "UPDATE shipto SET custno = ? WHERE custno = ? AND addedinshow = ?"),
                    {*chosen, number, true});
                // The memo follows; one left behind under the new number by a deleted
                // customer gives way.
                m_show->execute(QStringLiteral("DELETE FROM m_cust WHERE uid = ?"), {*chosen});
                m_show->execute(QStringLiteral("UPDATE m_cust SET uid = ? WHERE uid = ?"),
                                {*chosen, number});
                t.commit();
            }
            copy.append(*chosen);
        }
        {
            // The whole list is committed together, so a customer does not arrive without its
            // memo. A number found in the company at this point was copied by an unfinished run.
            Transaction t(company());
            for (const QString& number : std::as_const(copy)) {
                if (inCompany(QStringLiteral("customer"), QStringLiteral("uid"), number) !=
                    Found::None)
                    continue;  // its memo went in with it
                copyRows(QStringLiteral("customer"), QStringLiteral("uid"), number);
                copyMemo(number);
            }
            t.commit();
        }
        afterCopy(QStringLiteral("Customer"));
        {
            // The flags come off only now, after the company commit. Taken off before it, a failed
            // copy would drop these customers from the next run's list.
            Transaction t(*m_show);
            for (const QString& number : std::as_const(copy))
                m_show->execute(QStringLiteral("UPDATE customer SET addedinshow = ? WHERE uid = ?"),
                                {false, number});
            t.commit();
        }
        // Runs even when nothing was listed, which tidies up after a run that stopped between the
        // show's commit above and this line.
        clearMarks(QStringLiteral("customer"));
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromUtf8(e.what()));
        return false;
    }
}

// Works like mergeCustomers, but identifies rows by autonum, because uid may be blank and may
// change here. Cancelling at one address returns false before this run has copied any, though
// numbers already settled stay in the show file.
bool sh_migrate::mergeShipTos() {
    try {
        Recordset rows = m_show->query(
            QStringLiteral(
                "SELECT autonum, uid FROM shipto WHERE addedinshow = ? AND showmark IS NULL "
                "ORDER BY uid DESC"),
            {true});
        const Recordset numbering =
            company().query(QStringLiteral("SELECT nmethod FROM no_setup WHERE sourcename = ?"),
                            {QStringLiteral("no_shipto")});
        // An nmethod of 2 means numbers are typed by the user; otherwise, also without a setup
        // row, they are drawn from no_shipto.
        const bool typed = !numbering.eof() && numbering.toInt(u"nmethod") == 2;
        QVariantList copy;
        // One by one by the row's own key: addresses without a register number each get one.
        for (; !rows.eof(); rows.moveNext()) {
            const QVariant key = rows.value(u"autonum");
            const QString number = rows.text(u"uid").trimmed();
            QString current = number;
            // Runs until current is filled and free. An empty number goes straight to drawing or
            // typing, and each new number is tested from the top again.
            for (;;) {
                if (!current.isEmpty()) {
                    const Found found =
                        inCompany(QStringLiteral("shipto"), QStringLiteral("uid"), current);
                    const bool taken =
                        found == Found::Own ||
                        (current != number &&
                         inShow(QStringLiteral("shipto"), QStringLiteral("uid"), current));
                    if (!taken)
                        break;
                }
                if (!typed) {
                    const QString drawn =
                        m_companyServer->Gets_NextNoWhenSaved(QStringLiteral("no_shipto"));
                    // A failed draw comes back as text, not as an exception, so it is turned into
                    // one here with that text as its message.
                    if (drawn.isEmpty() || NumberSource::isFailure(drawn))
                        throw DbError(DbError::Kind::Other, 0, drawn);
                    current = drawn;
                    continue;
                }
                if (!current.isEmpty())
                    Dialogs::message(
                        QStringLiteral("Ship To Register No: ") + current +
                            QStringLiteral(" already exist! Please Enter a New Ship To "
                                           "Register No .. (MAX 10 CHARACTERS)"),
                        kTitle, MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
                const auto entered = askNumber(QStringLiteral("Enter New Ship To Register No.."),
                                               QStringLiteral("Do you want to cancel updating ?"));
                if (!entered)
                    return false;
                current = *entered;
            }
            // Compared with the stored text and not the trimmed one, so a number padded with
            // spaces is also written back trimmed.
            if (current != rows.text(u"uid"))
                m_show->execute(QStringLiteral("UPDATE shipto SET uid = ? WHERE autonum = ?"),
                                {current, key});
            copy.append(key);
        }
        {
            Transaction t(company());
            for (const QVariant& key : std::as_const(copy)) {
                const QString number =
                    m_show->query(QStringLiteral("SELECT uid FROM shipto WHERE autonum = ?"), {key})
                        .text(u"uid");
                if (inCompany(QStringLiteral("shipto"), QStringLiteral("uid"), number) ==
                    Found::None)
                    copyRows(QStringLiteral("shipto"), QStringLiteral("autonum"), key);
            }
            t.commit();
        }
        afterCopy(QStringLiteral("Customer Ship To"));
        {
            Transaction t(*m_show);
            for (const QVariant& key : std::as_const(copy))
                m_show->execute(
                    QStringLiteral("UPDATE shipto SET addedinshow = ? WHERE autonum = ?"),
                    {false, key});
            t.commit();
        }
        clearMarks(QStringLiteral("shipto"));
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromUtf8(e.what()));
        return false;
    }
}

bool sh_migrate::mergeItems() {
    try {
        // One entry per item number: its cells are checked, renumbered and copied together.
        const QStringList numbers = column(
            m_show->query(QStringLiteral("SELECT DISTINCT uid FROM item WHERE addedinshow = ? AND "
                                         "showmark IS NULL ORDER BY uid"),
                          {true}),
            u"uid");
        QStringList copy;
        for (const QString& number : numbers) {
            const auto chosen = freeNumber(
                QStringLiteral("item"), number,
                QStringLiteral("Item No: %1 already exist! Do you want to type in New Item No ? If "
                               "you select No then this all the show orders associated with this "
                               "Item will be appended to the existing Item."),
                QStringLiteral("Enter New Item No.."));
            if (!chosen)
                return false;
            if (chosen->isEmpty())
                continue;
            if (*chosen != number) {
                // The item's copies and the lines of the show's orders follow the new number.
                Transaction t(*m_show);
                for (const char* table : {"item", "itemcopy"})
                    m_show->execute(
                        QStringLiteral("UPDATE %1 SET uid = ?, uidcopy = ? WHERE uid = ?")
                            .arg(QLatin1String(table)),
                        {*chosen, *chosen, number});
                // Only lines of orders still flagged as entered at the show are changed; lines of
                // other orders in the show file keep the old number. The sales order step has to
                // come later, since it takes off that flag and copies the lines.
                m_show->execute(
                    QStringLiteral("UPDATE sodetail SET itemno = ? WHERE itemno = ? AND "
                                   "invno IN (SELECT invno FROM so WHERE addedinshow = ?)"),
                    {*chosen, number, true});
                t.commit();
            }
            copy.append(*chosen);
        }
        {
            Transaction t(company());
            for (const QString& number : std::as_const(copy)) {
                // The item table answers for both: item and itemcopy rows are committed together,
                // so a number found there has its copies too.
                if (inCompany(QStringLiteral("item"), QStringLiteral("uid"), number) != Found::None)
                    continue;
                copyRows(QStringLiteral("item"), QStringLiteral("uid"), number);
                copyRows(QStringLiteral("itemcopy"), QStringLiteral("uid"), number);
            }
            t.commit();
        }
        afterCopy(QStringLiteral("Item"));
        {
            Transaction t(*m_show);
            for (const QString& number : std::as_const(copy)) {
                for (const char* table : {"item", "itemcopy"})
                    m_show->execute(QStringLiteral("UPDATE %1 SET addedinshow = ? WHERE uid = ?")
                                        .arg(QLatin1String(table)),
                                    {false, number});
            }
            t.commit();
        }
        for (const char* table : {"item", "itemcopy"})
            clearMarks(QString::fromLatin1(table));
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromUtf8(e.what()));
        return false;
    }
}

QString sh_migrate::freeOrderNumber() {
    // Numbered as the sales order posting numbers a show order: the show's next order number
    // with the show's letter, drawn until neither database holds it.
    for (;;) {
        const auto drawn = NumberSource::draw(*m_show, QStringLiteral("no_salesorder"));
        // A drawn 1005 becomes 1005S below. Without a numbering source there is nothing to draw,
        // so the loop ends with an error instead of running on.
        if (!drawn)
            throw DbError(DbError::Kind::Other, 0,
                          QStringLiteral("The numbering source 'no_salesorder' is not set up."));
        const QString number = *drawn + u'S';
        if (inCompany(QStringLiteral("so"), QStringLiteral("invno"), number) == Found::None &&
            !inShow(QStringLiteral("so"), QStringLiteral("invno"), number))
            return number;
    }
}

// No question is asked for orders. The list numbers holds every listed order, whose show flag must
// come off, and copy only those still to be brought in: an order found as Copied is in the first
// list alone.
bool sh_migrate::mergeSalesOrders() {
    try {
        const QStringList listed = column(
            m_show->query(QStringLiteral("SELECT invno FROM so WHERE addedinshow = ? AND showmark "
                                         "IS NULL ORDER BY invno"),
                          {true}),
            u"invno");
        // Show orders end in "S", so they meet no order of the office's; one that meets an order
        // another laptop of the show brought in first takes a number free in both databases,
        // header and lines at once. One an interrupted run of this show copied is not copied
        // again.
        QStringList numbers;
        QStringList copy;
        for (const QString& listedNumber : listed) {
            QString number = listedNumber;
            const Found found = inCompany(QStringLiteral("so"), QStringLiteral("invno"), number);
            if (found == Found::Own) {
                // Header and lines are renamed in the same transaction that draws the number, so
                // the lines are not left pointing to an order number without a header.
                Transaction t(*m_show);
                number = freeOrderNumber();
                for (const char* table : {"so", "sodetail"})
                    m_show->execute(QStringLiteral("UPDATE %1 SET invno = ? WHERE invno = ?")
                                        .arg(QLatin1String(table)),
                                    {number, listedNumber});
                t.commit();
            }
            numbers.append(number);
            if (found != Found::Copied)
                copy.append(number);
        }
        {
            Transaction t(company());
            for (const QString& number : std::as_const(copy)) {
                copyRows(QStringLiteral("so"), QStringLiteral("invno"), number);
                copyRows(QStringLiteral("sodetail"), QStringLiteral("invno"), number);
            }
            t.commit();
        }
        afterCopy(QStringLiteral("Sales Order"));
        {
            Transaction t(*m_show);
            for (const QString& number : std::as_const(numbers))
                m_show->execute(QStringLiteral("UPDATE so SET addedinshow = ? WHERE invno = ?"),
                                {false, number});
            t.commit();
        }
        clearMarks(QStringLiteral("so"));
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromUtf8(e.what()));
        return false;
    }
}

// Has the on-order quantities of the company rebuilt once the new sales orders are in. A database
// error is only shown: the merged orders are already committed, so the run still counts as
// completed.
void sh_migrate::rebuildOnSalesOrder() {
    BusyCursor busy(this);
    try {
        desk::rebuildOnOrder(company(), desk::OrderSide::Sales);
    } catch (const DbError& e) {
        Dialogs::message(
            QStringLiteral("Error Occured while updating On S.O Qty.. Err : ") + e.shownText(),
            Module1::programTitle(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok);
    }
}

void sh_migrate::btnStart_Click() {
    if (!m_show || !m_companyServer)
        return;
    if (ask(QStringLiteral("OK to start updating?")) != MsgAnswer::Yes)
        return;
    ProgressBar1->setValue(0);
    struct Step {
        const char* name;
        bool (sh_migrate::*run)();
        int progress;
    };
    // Steps run in table order, and the progress value is set after a step returns true. Customers
    // and items come before the orders that refer to them.
    const Step steps[] = {{"Customer", &sh_migrate::mergeCustomers, 10},
                          {"Customer Ship To", &sh_migrate::mergeShipTos, 30},
                          {"Item", &sh_migrate::mergeItems, 50},
                          {"Sales Order", &sh_migrate::mergeSalesOrders, 90}};
    QString current;
    try {
        BusyCursor busy(this);
        for (const Step& s : steps) {
            current = QString::fromLatin1(s.name);
            lblStatus->setText(current);
            // A false return ends the run, but steps already finished stay committed. Start
            // remains enabled, and a new run lists only rows that are still flagged.
            if (!(this->*s.run)()) {
                ProgressBar1->setValue(0);
                lblStatus->setText(QStringLiteral("!! Migration Canceled !!"));
                return;
            }
            ProgressBar1->setValue(s.progress);
        }
        current = QStringLiteral("Reset S/O Qty");
        lblStatus->setText(current);
        rebuildOnSalesOrder();
        ProgressBar1->setValue(100);
    } catch (const std::exception& e) {
        // The steps and the quantity rebuild show their own database errors, so this takes what
        // escapes them; current names the stage that was running.
        for (int i = 0; i < 3; ++i)
            Dialogs::beep();
        Dialogs::message(QStringLiteral("Error occured during ") + current +
                             QStringLiteral(" migration! ") + QStringLiteral("Error: ") +
                             QString::fromUtf8(e.what()),
                         kTitle, MsgIcon::Critical, MsgButtons::Ok, MsgAnswer::Ok);
        return;
    }
    // Reached only when all four steps returned true; a cancelled step or an exception returns
    // earlier and leaves the dialog open.
    lblStatus->setText(QStringLiteral("** Migration Completed **"));
    btnStart->setEnabled(false);
    Dialogs::beep();
    m_completed = true;
    desk::gDialogOK = true;
    accept();
}

void sh_migrate::btnExit_Click() {
    desk::gDialogOK = false;
    reject();
}
