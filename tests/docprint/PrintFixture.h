/*
 * Sets up a company database for print layouts to run against and keeps their output in memory for
 * the tests to inspect. Rows go in through the fixture's own database handle, while the layouts
 * get a separate table object, the recording sink and the fake preview through the context.
 * Printed documents are then found in the sink's jobs and previewed ones in the preview's shown
 * document, where the free functions at the end search the texts of a page. The fixture has to
 * outlive a context, which holds the address of its sink.
 */
#pragma once

#include <QDate>
#include <QStringList>
#include <QTest>
#include <QVariantMap>
#include <memory>

#include "base/IniFile.h"
#include "base/SqliteConnection.h"
#include "common/DirectTable.h"
#include "docprint/common/LayoutContext.h"
#include "tests/support/TestDatabase.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"

// The preview window as the print tests see it: the layouts draw on its page control, a
// preview "shows" the ended document (kept for the test) and a print run unloads it.
class FakePreview : public PreviewPresenter {
public:
    page::PageWriter& writer() override { return m_writer; }
    // Returns at once instead of waiting for a user. The next preview replaces shown, so a test
    // that compares two documents copies the pointer in between.
    void showModal() override {
        ++shows;
        shown = m_writer.document();
    }
    // Counts in both counters: one plain and one printable preview leave shows at 2 and
    // printableShows at 1.
    void showModalPrintable() override {
        ++printableShows;
        showModal();
    }
    void unload() override { ++unloads; }

    int shows = 0;
    int printableShows = 0;  // of them with the Print button offered
    int unloads = 0;
    // Null until the first preview is shown.
    std::shared_ptr<const page::Document> shown;

private:
    page::PageWriter m_writer;
};

// A print sink that runs a step before each print (another workstation taking a lock between
// two documents).
class HookedSink : public page::RecordingPrintSink {
public:
    std::function<void(int job)> beforePrint;
    bool print(const page::Document& d, const page::PrintRequest& r) override {
        // An empty std::function throws when called, so a sink without a hook goes straight to
        // printing. The hook gets the number of jobs recorded so far, which is 0 ahead of the
        // first document.
        if (beforePrint)
            beforePrint(int(jobs().size()));
        return RecordingPrintSink::print(d, r);
    }
};

// A company database with what the invoice layouts read, a veskacc.ini beside it, and a run
// context over them. The invoices are written straight into soinv and soinvdetail.
class PrintFixture {
public:
    PrintFixture() {
        std::unique_ptr<Connection> c = db.connect();
        // On a server the cast gives null and the SQLite setting is skipped; the lock_timeout
        // statement below plays its part there. This has to come before c is moved into the table.
        // Short waits keep tests that hold a lock quick.
        if (auto* file = dynamic_cast<SqliteConnection*>(c.get()))
            file->setBusyTimeout(50);
        table = std::make_unique<DirectTable>(std::move(c));
        table->setRetryPolicy({3, 10});
        if (TestDatabase::onServer())
            table->connection().execute(QStringLiteral("SET lock_timeout = 200"));
        // An UPDATE without a WHERE fills a companyinfo row that is already there; on an empty
        // table it would change nothing and raise no error.
        db.db().execute(
            "UPDATE companyinfo SET CompanyName = ?, address1 = ?, address2 = ?, tel = ?, fax = ?",
            {"Harbor Supply Co", "12 Dock Street", "Portland, OR 97201", "503-555-0100",
             "503-555-0101"});
        addCustomer("ACME", "Acme Stores", "1 Main St", QVariant(), "Springfield", "IL", "62701");
    }

    // The same path that context() hands to the layouts.
    QString configPath() const { return db.folder() + QStringLiteral("/veskacc.ini"); }
    void setDunMessage(const QString& text) {
        IniFile::write(configPath(), "DunMessage", "DunMessage", text);
    }

    // The columns are QVariants so that a test can store a null, as the constructor does for
    // address2.
    void addCustomer(const QString& uid, const QVariant& name, const QVariant& a1,
                     const QVariant& a2, const QVariant& city, const QVariant& st,
                     const QVariant& zip) {
        db.db().execute(
            "INSERT INTO customer (uid, uname, address1, address2, city, st, zip) VALUES "
            "(?, ?, ?, ?, ?, ?, ?)",
            {uid, name, a1, a2, city, st, zip});
    }

    // A sales invoice of customer ACME, new (ordstatus 0); fields overrides columns.
    void addInvoice(const QString& invno, const QVariantMap& fields = {}) {
        // total is 1234.5 + 10 freight - 0 dc = 1244.5. balance is 100 lower, so a page that
        // prints one in place of the other can be told apart.
        QVariantMap row{{"invno", invno},
                        {"type", "INV"},
                        {"arinvflag", 0},
                        {"custno", "ACME"},
                        {"invdate", QDate(2024, 3, 1)},
                        {"orddate", QDate(2024, 2, 28)},
                        {"duedate", QDate(2024, 3, 31)},
                        {"terms", "NET30"},
                        {"custpo", "PO-77"},
                        {"salesman", "JD"},
                        {"shipvia", "UPS"},
                        {"deptcode", "D1"},
                        {"nofbox", 2},
                        {"weight", 12.5},
                        {"fob", "ORIGIN"},
                        {"sadressname", "Acme Warehouse"},
                        {"saddress1", "9 Depot Rd"},
                        {"saddress2", QVariant()},
                        {"scity", "Joliet"},
                        {"sstate", "IL"},
                        {"szip", "60431"},
                        {"amount", 1234.5},
                        {"freight", 10},
                        {"dc", 0},
                        {"total", 1244.5},
                        {"balance", 1144.5},
                        {"ordstatus", 0}};
        // An override of QVariant() stores a null; it does not bring back the default.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        insert("soinv", row);
    }

    void addLine(const QString& invno, int linenum, const QString& itemno, double qshp,
                 const QVariantMap& fields = {}) {
        // A qshp of 3 gives extended 30, and it stays 30 if fields sets another unit.
        QVariantMap row{
            {"autonum", QStringLiteral("%1-%2").arg(invno).arg(linenum, 4, 10, QChar('0'))},
            {"invno", invno},
            {"linenum", linenum},
            {"itemno", itemno},
            {"itype", "I"},
            {"description", "Widget " + itemno},
            {"qshp", qshp},
            {"um", "EA"},
            {"unit", 10},
            {"extended", 10 * qshp}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        insert("soinvdetail", row);
    }
    void addLines(const QString& invno, int count) {
        for (int i = 1; i <= count; ++i)
            addLine(invno, i, QStringLiteral("IT%1").arg(i, 3, 10, QChar('0')), 1);
    }

    // Writes arpay alone: the balance in soinv stays as addInvoice set it, so a test that needs
    // the two to match passes both.
    void addPay(const QString& transnum, const QString& seq, const QString& type,
                const QString& invno, QDate invdate, double amount,
                const QVariantMap& fields = {}) {
        QVariantMap row{{"transnum", transnum}, {"transnumseq", seq}, {"type", type},
                        {"custno", "ACME"},     {"invno", invno},     {"invdate", invdate},
                        {"amount", amount}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        insert("arpay", row);
    }

    void insert(const QString& table, const QVariantMap& row) {
        QStringList marks;
        for (int i = 0; i < row.size(); ++i)
            marks << "?";
        // QMap gives keys() and values() in the same ascending key order, so each mark meets its
        // own column whatever order the caller wrote them in. Table and column names go into the
        // SQL text as they are; only values are bound.
        db.db().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, row.keys().join(", "), marks.join(", ")),
                        row.values());
    }

    int ordstatus(const QString& invno) {
        return db.db().queryValue("SELECT ordstatus FROM soinv WHERE invno = ?", {invno})->toInt();
    }

    LayoutContext context(const PrintWindow& window) {
        // The header is read at this call, so company data changed later needs a new context. Runs
        // share the one sink, and its job numbers go on counting across them.
        return LayoutContext{
            window, CompanyHeader::read(*table), *table, configPath(), &sink, preview, {}};
    }

    static PrintWindow range(const QString& from, const QString& to) {
        PrintWindow w;
        w.allNew = false;
        w.from = from;
        w.to = to;
        w.printer = QStringLiteral("Test Printer");
        return w;
    }

    // Declared first and so destroyed last: the table's connection is gone before the database is.
    TestDatabase db;
    std::unique_ptr<DirectTable> table;
    HookedSink sink;
    FakePreview preview;
};

// Texts of a document page that stand in a region (twips).
inline QStringList textsIn(const page::Document& d, int pageNo, QRect region) {
    QStringList out;
    for (const page::TextRun& r : d.textRuns(pageNo))
        if (region.contains(r.box.topLeft()))
            out << r.text;
    return out;
}

// Matches the whole text exactly, case and blanks included. The run is returned as a copy.
inline std::optional<page::TextRun> firstRun(const page::Document& d, int pageNo,
                                             const QString& text) {
    for (const page::TextRun& r : d.textRuns(pageNo))
        if (r.text == text)
            return r;
    return std::nullopt;
}
