// Times the bank forms on many rows: the bank inquiry listing 100,000 movements with their
// running balance, and the reconciliation's second page loading the system balance and 20,000
// uncleared checks and deposits, each beside a bare grid filled with the same cells (what the
// form adds to the filling of its grid: the reading and the sums); and the deposit's Add listing
// 10,000 undeposited receipts and summing them into a line a bank, beside the same on a company
// of a tenth of the receipts.
// Run by hand: build/bench/formbankbench [rows] [samples] [--memory]
//
// The inquiry and the reconciliation take at most 12 times the bare grid, the deposit at most 15
// times the small company's (medians), or the benchmark says so and fails. Every sample checks
// the rows listed and the figures shown.

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "common/Module1.h"
#include "desktop/BankFields.h"
#include "desktop/DesktopState.h"
#include "desktop/ba/ba_frmBankRec.h"
#include "desktop/ba/ba_frmDeposit.h"
#include "desktop/ba/gl_frmBankInquiry.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using namespace bench;

// The form fills a grid too, so a limit of 12 leaves it eleven bare fills' worth of time for
// reading the rows and summing them.
constexpr double kGridRatio = 12.0;
// Ten times the receipts at a cost that grows in step with them gives a ratio near 10, while a
// cost that grows with their square would give near 100, so 15 tells the two apart with some room
// for noise.
constexpr double kGrowthRatio = 15.0;

// movements checks and deposits of bank 100 from June 2025 on, of 12.50 and 20.00 in pairs;
// uncleared of bank 200 before the statement date of June 30; receipts undeposited receipts of
// 1.25, half cash (Second Bank's) and half checks (First Bank's).
void build(const QString& path, int movements, int uncleared, int receipts) {
    RawSqlite raw(path, false);
    // SQLite cannot change into or out of WAL inside a transaction, so this comes before BEGIN.
    // The single transaction then spares a commit for each of the many inserts.
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    // The company's own accounts go first, so the four below are the only ones. Banks 100 and 200
    // carry the movements and the uncleared rows, while 1010 and 1020 serve the deposit, which
    // keeps the figures of the three windows apart.
    raw.exec("DELETE FROM glacct");
    raw.exec(
        "INSERT INTO glacct (uid, uname, accttype, nextdepositno) VALUES ('100', 'First Bank', "
        "'Bank', ''), ('200', 'Second Bank', 'Bank', ''), ('1010', 'First Bank', 'Bank', "
        "'00025'), ('1020', 'Second Bank', 'Bank', '7')");
    sqlite3_stmt* check = raw.prepare(
        "INSERT INTO apcheck (transnum, type, custname, cardno, amount, paymentdate, bankid, "
        "paysubtype, memo, bposted) VALUES (?, 'PAY', 'Paper Supply', ?, 12.5, ?, ?, 'CHECK', "
        "'June', 0)");
    // The transnum is the same in every row, so transnumseq is what tells the deposits apart; its
    // letter, D or E, keeps the two banks' numbers from meeting.
    sqlite3_stmt* deposit = raw.prepare(
        "INSERT INTO bankdeposit (transnum, transnumseq, bankid, depositdate, depositno, amount, "
        "memo, bposted) VALUES ('D1', ?, ?, ?, ?, 20, 'Morning', 0)");
    // Each turn writes a check and a deposit for each bank, hence the halves: 100,000 movements
    // are 50,000 pairs. An odd count loses its last row, and measure() halves the same way, so its
    // expected figures still agree.
    for (int i = 0; i < std::max(movements, uncleared) / 2; ++i) {
        for (const char* bank : {"100", "200"}) {
            const bool inquiry = bank[0] == '1';
            // The loop runs to the larger of the two counts, and the bank with fewer rows drops
            // out here. With 100,000 and 20,000 rows, bank 200 stops after i = 9,999 while bank
            // 100 goes on.
            if (i >= (inquiry ? movements : uncleared) / 2)
                continue;
            // Bank 100's days run from June 1, 2025 over 300 days, none before the posting date
            // that measure() asks for. Bank 200's run from June 29 back to May 1, all before the
            // statement date.
            const QDate date = inquiry ? QDate(2025, 6, 1).addDays(i % 300)
                                       : QDate(2025, 6, 30).addDays(-(i % 60) - 1);
            const std::string day = date.toString(Qt::ISODate).toStdString();
            // The values follow the order of the question marks, which differs between the two
            // statements: the check takes its bank last, the deposit takes it second.
            bindAll(check, format("%s%06d", inquiry ? "C" : "R", i), std::to_string(i), day,
                    std::string(bank));
            raw.step(check);
            bindAll(deposit, format("%s%06d", inquiry ? "D" : "E", i), std::string(bank), day,
                    std::to_string(i));
            raw.step(deposit);
        }
    }
    sqlite3_stmt* receipt = raw.prepare(
        "INSERT INTO arpayheader (transnum, type, custno, custname, paymentdate, amount, "
        "paysubtype, cardno, deposittransnum) VALUES (?, 'PAY', 'C1', 'First Customer', "
        "'2026-03-15', 1.25, ?, 'REF', '')");
    for (int i = 0; i < receipts; ++i) {
        // Even numbers are cash and odd ones checks, so two receipts are enough to have both kinds
        // and with them both lines of the deposit.
        bindAll(receipt, format("P%06d", i), std::string(i % 2 ? "CHECK" : "CASH"));
        raw.step(receipt);
    }
    // Every default bank is cleared first, so only the two kinds of payment set below have one.
    // These are updates, so they count on the company already having a row for CHECK and for CASH.
    raw.exec("UPDATE bankdepositdefault SET uid = '', uname = ''");
    raw.exec(
        "UPDATE bankdepositdefault SET uid = '1010', uname = 'First Bank' WHERE paysubtype = "
        "'CHECK'");
    raw.exec(
        "UPDATE bankdepositdefault SET uid = '1020', uname = 'Second Bank' WHERE paysubtype = "
        "'CASH'");
    // The old row is deleted before the insert, so the deposit has one numbering set-up whatever
    // the company was created with.
    raw.exec("DELETE FROM no_setup WHERE sourcename = 'no_deposit'");
    raw.exec(
        "INSERT INTO no_setup (sourcename, description, nmethod, nprefix, ndigit, nnextno) "
        "VALUES ('no_deposit', 'Deposit', 1, '', 5, '1')");
    raw.exec("COMMIT");
}

// Writes an amount the way the forms are expected to show it, with a comma for thousands and two
// decimals, so that figures can be compared as text: 375000 becomes "375,000.00". The locale is
// fixed so that the machine's own does not matter.
QString money(double amount) {
    return QLocale(QLocale::English).toString(amount, 'f', 2);
}

// Finds a control by its Qt object name at any depth below the form, and gives null when there is
// none of that name and type.
template <class W>
W* child(QWidget* form, const char* name) {
    return form->findChild<W*>(QString::fromLatin1(name));
}

void setText(QWidget* form, const char* name, const QString& text) {
    if (auto* box = child<QLineEdit>(form, name))
        box->setText(text);
}

// A box that is not found reads as empty, which equals no amount written by money(), so the sample
// then counts as wrong.
QString text(QWidget* form, const char* name) {
    auto* box = child<QLineEdit>(form, name);
    return box ? box->text() : QString();
}

struct Scale {
    QString path;
    int movements = 0;
    int uncleared = 0;
    int receipts = 0;
};

// The times of one company's samples, and beside them how many samples of each window showed the
// right rows and figures. A count must reach the number of samples for the run to pass.
struct Figures {
    Samples inquiryMs, recMs, depositMs, inquiryGridMs, recGridMs;
    int inquiries = 0, recs = 0, deposits = 0;
};

// The seconds a bare grid takes to be filled with the cells of the grids.
double bareFill(std::initializer_list<const grid::SpreadGrid*> grids) {
    // The texts are copied out before the clock starts, so reading the source grids is not charged
    // to the bare fill. Several grids are stacked into one as wide as the widest.
    std::vector<std::vector<QString>> cells;
    int cols = 0;
    for (const grid::SpreadGrid* from : grids) {
        cols = std::max(cols, from->maxCols());
        for (int r = 1; r <= from->maxRows(); ++r) {
            std::vector<QString> row;
            for (int c = 1; c <= from->maxCols(); ++c)
                row.push_back(from->getText(c, r));
            cells.push_back(std::move(row));
        }
    }
    grid::SpreadGrid bare;
    return timed([&] {
        bare.setMaxCols(cols);
        bare.setMaxRows(int(cells.size()));
        for (int r = 0; r < int(cells.size()); ++r)
            for (int c = 0; c < int(cells[size_t(r)].size()); ++c)
                bare.setText(c + 1, r + 1, cells[size_t(r)][size_t(c)]);
    });
}

// One sample of each of the three windows on the company of desk::gServer.
void measure(const Scale& scale, Figures& f) {
    const int pairs = scale.movements / 2;
    const int open = scale.uncleared / 2;
    {
        gl_frmBankInquiry form;
        form.show();
        // This is the first day of the movements, so the whole of bank 100 is asked for.
        setText(&form, "txtPostingDate", QStringLiteral("06/01/2025"));
        setText(&form, "txtUid", QStringLiteral("100"));
        f.inquiryMs.add(timed([&] { form.txtUid_LostFocus(); }) * 1000.0);
        auto* grid = child<grid::SpreadGrid>(&form, "fGrid");
        // The grid holds one row more than the movements. Each pair adds 20.00 and takes 12.50, a
        // net 7.50, so 50,000 pairs must give 100,001 rows and an ending balance of 375,000.00.
        f.inquiries += grid->maxRows() == 2 * pairs + 1 &&
                       text(&form, "txtEndingBalance") == money(pairs * 7.5);
        f.inquiryGridMs.add(bareFill({grid}) * 1000.0);
    }
    {
        ba_frmBankRec form;
        form.show();
        form.doadd();
        setText(&form, "txtAcctNo", QStringLiteral("200"));
        // The account and the statement date are entered and left before the clock starts; only
        // the change to the second page, which loads the rows, is timed.
        form.account().numberLeft();
        setText(&form, "txtStatementDate", QStringLiteral("06/30/2025"));
        form.txtStatementDate_LostFocus();
        auto* tabs = child<QTabWidget>(&form, "bkTab");
        f.recMs.add(timed([&] { tabs->setCurrentIndex(1); }) * 1000.0);
        auto* checks = child<grid::SpreadGrid>(&form, "fGrid");
        auto* deposits = child<grid::SpreadGrid>(&form, "fGrid2");
        // Checks and deposits are in separate grids, so their rows are added up. For 10,000 pairs
        // that is 20,000 rows, a system balance of 75,000.00 and outstanding checks of 125,000.00.
        f.recs += checks->maxRows() + deposits->maxRows() == 2 * open &&
                  text(&form, "txtSystemBalance") == money(open * 7.5) &&
                  text(&form, "txtOutStandingChecks") == money(open * 12.5);
        f.recGridMs.add(bareFill({checks, deposits}) * 1000.0);
    }
    {
        ba_frmDeposit form;
        form.show();
        auto* tabs = child<QTabWidget>(&form, "bkTab");
        // Add and the change of page are timed together. Nothing is saved here, and each sample
        // expects the full number of receipts again.
        f.depositMs.add(timed([&] {
                            form.doadd();
                            tabs->setCurrentIndex(1);
                        }) *
                        1000.0);
        f.deposits += child<grid::SpreadGrid>(&form, "fGrid")->maxRows() == scale.receipts &&
                      child<grid::SpreadGrid>(&form, "fdepGrid")->maxRows() == 2;
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int rows = options.count(1, 100000);
    const int samples = options.count(2, 5);
    ScratchCompany company(options, "bank.tdb");
    const Scale large{company.path(), rows, rows / 5, rows / 10};
    // Only the deposit is compared with this company, so its bank movements are cut to one pair of
    // each sort, enough for measure() to open all three windows. At least two receipts keep one of
    // cash and one of check.
    const Scale small{company.create("bank-small.tdb"), 2, 2, std::max(2, rows / 100)};
    for (const Scale& s : {large, small})
        build(s.path, s.movements, s.uncleared, s.receipts);
    std::printf("built %d movements, %d uncleared rows and %d receipts\n", rows, rows / 5,
                rows / 10);

    desk::gIniPath = company.filePath(QStringLiteral("veskacc.ini"));
    desk::gWorkstation = QStringLiteral("PC1");
    desk::gUserId = QStringLiteral("BENCH");
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    // The script answers the message boxes in place of a user, so it has to outlive every form
    // opened below.
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    Report report;
    Figures figures[2];
    SideSlot<std::unique_ptr<clsServer>> servers(desk::gServer, std::make_unique<clsServer>(),
                                                 std::make_unique<clsServer>());
    // Both servers are connected before any sample, so connecting is in none of the times.
    for (int side = 0; side < 2; ++side) {
        servers.use(side);
        connectServer(*desk::gServer, side == 0 ? large.path : small.path);
    }
    // The two companies take turns sample by sample, so that both meet the machine alike.
    alternate(samples, samples, [&](int side, int begin, int end) {
        servers.use(side);
        for (int i = begin; i < end; ++i)
            measure(side == 0 ? large : small, figures[side]);
    });
    for (int side = 0; side < 2; ++side) {
        const Scale& s = side == 0 ? large : small;
        std::printf("deposit of %d receipts: %s\n", s.receipts,
                    spread(figures[side].depositMs).c_str());
        // The deposit is checked on both companies, since both its times enter the ratio; a small
        // company that listed too little would make the large one look slow.
        report.equal(format("deposits of %d receipts listed and summed into two lines", s.receipts),
                     figures[side].deposits, samples);
    }
    Figures& f = figures[0];
    std::printf("bank inquiry of %d movements: %s\n", large.movements, spread(f.inquiryMs).c_str());
    std::printf("  a bare grid of the same cells: %s\n", spread(f.inquiryGridMs).c_str());
    std::printf("reconciliation of %d uncleared rows: %s\n", large.uncleared,
                spread(f.recMs).c_str());
    std::printf("  a bare grid of the same cells: %s\n", spread(f.recGridMs).c_str());
    report.equal(
        format("inquiries of %d movements with every row and the ending balance", large.movements),
        f.inquiries, samples);
    report.equal(
        format("reconciliations of %d rows with every row and both balances", large.uncleared),
        f.recs, samples);
    const auto ms = [](double v) { return format("%8.1f ms", v); };
    const auto compare = [&](const std::string& what, Samples& ours, Samples& other,
                             const char* otherName, double limit) {
        report.comparison(what, ms(ours.median()), ms(other.median()),
                          ours.median() / other.median(), "form", otherName);
        // The limit applies to the comparison reported just before it, so the two calls stay
        // together and in this order.
        report.within(limit);
    };
    compare(format("bank inquiry of %d movements (median):", large.movements), f.inquiryMs,
            f.inquiryGridMs, "bare grid of the same cells", kGridRatio);
    compare(format("reconciliation's page of %d uncleared rows (median):", large.uncleared),
            f.recMs, f.recGridMs, "bare grid of the same cells", kGridRatio);
    compare(format("deposit's Add over %d receipts (median):", large.receipts),
            figures[0].depositMs, figures[1].depositMs, "a tenth of the receipts", kGrowthRatio);
    return report.finish();
}
