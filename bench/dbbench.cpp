// Measures the record set layer against the bare SQLite C API doing the same work in the same
// run: (a) reading 100,000 rows of 10 columns with every value then taken from the record set,
// once through value(i) as its QVariant, field after field, and once as its type by its field's
// name, (b) inserting 10,000 rows in one transaction. The C API side of (a) takes every value
// straight from the statement as its type, both times: a program that reads values builds no
// string of its own for each of them. The C API side of (b) prepares its insert once and binds
// every text without a copy; the library's rows are checked to be its.
// Beside the value(i) read it shows what the rows' QVariants cost by themselves, made as value(i)
// makes them and taken and let go as that read takes them, without a record set: what any reader
// that hands out QVariants of these values adds to the C API's read.
// Run by hand: build/bench/dbbench [--memory] [rows]
// The library and the C API take turns in blocks on one database, after one untimed read of
// each, and the work of both sides is checked; --memory puts the database in /dev/shm. Both reads
// and the inserts within 1.2 times the C API.

#include <QCoreApplication>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "BenchHarness.h"
#include "MachineLoad.h"
#include "RawSqlite.h"
#include "base/Connection.h"
#include "base/InlineVariant.h"
#include "base/SharedTextBlock.h"

namespace {

using namespace bench;

// How many rounds of each part a side runs, in turns with the other: a round takes a tenth of a
// second or less, and a dozen turns keep a machine whose speed drifts from deciding the ratio.
constexpr int kRounds = 12;

const char* kTable =
    "CREATE TABLE item (uid VARCHAR(20) COLLATE NOCASE PRIMARY KEY, uname VARCHAR(50) COLLATE "
    "NOCASE, city VARCHAR(30) COLLATE NOCASE, price CURRENCY, stock DOUBLE, since DATE, "
    "stamp DATETIME, taxable BOOLEAN, onso INTEGER, memo TEXT COLLATE NOCASE)";
const char* kInsert =
    "INSERT INTO item (uid, uname, city, price, stock, since, stamp, taxable, onso, memo) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The C API side of the inserts: the statement prepared once, each row's two texts written as
// their UTF-8 bytes into buffers of its own and bound from there without a copy (SQLITE_STATIC:
// they stay put until the step), the other values bound as literals and numbers, every value of
// every row bound as the library binds them. The plainest program that writes these rows.
class RawInsert {
public:
    explicit RawInsert(RawSqlite& raw) : raw_(raw), s_(raw.prepare(kInsert)) {}

    // Rows "<prefix><offset>[side]" on, in one transaction.
    void rows(const char* prefix, int rows, int offset, char side = 0) {
        const std::size_t prefixSize = std::strlen(prefix);
        std::memcpy(uid_, prefix, prefixSize);
        raw_.exec("BEGIN IMMEDIATE");
        for (int r = 0; r < rows; ++r) {
            int uidSize = digitsAfter(uid_, prefixSize, offset + r);
            if (side)
                uid_[uidSize++] = side;
            const int nameSize = digitsAfter(name_, kNameSize, offset + r);
            sqlite3_bind_text(s_, 1, uid_, uidSize, SQLITE_STATIC);
            sqlite3_bind_text(s_, 2, name_, nameSize, SQLITE_STATIC);
            sqlite3_bind_text(s_, 3, "Los Angeles", 11, SQLITE_STATIC);
            sqlite3_bind_double(s_, 4, 12.5 + r % 100);
            sqlite3_bind_double(s_, 5, r % 37);
            sqlite3_bind_text(s_, 6, "2005-03-31", 10, SQLITE_STATIC);
            sqlite3_bind_text(s_, 7, "2005-03-31 12:30:00", 19, SQLITE_STATIC);
            sqlite3_bind_int(s_, 8, r % 2);
            sqlite3_bind_int(s_, 9, r % 11);
            sqlite3_bind_text(s_, 10, "A short memo about this item", 28, SQLITE_STATIC);
            raw_.step(s_);
        }
        raw_.exec("COMMIT");
    }

private:
    static constexpr std::size_t kNameSize = 12;  // "Item number "
    // The digits of n written after the first at characters of buffer; answers its size.
    static int digitsAfter(char* buffer, std::size_t at, int n) {
        char* end = std::to_chars(buffer + at, buffer + kBuffer, n).ptr;
        return int(end - buffer);
    }
    static constexpr std::size_t kBuffer = 32;

    RawSqlite& raw_;
    sqlite3_stmt* s_;
    char uid_[kBuffer] = {};
    char name_[kBuffer] = {'I', 't', 'e', 'm', ' ', 'n', 'u', 'm', 'b', 'e', 'r', ' '};
};

// What a walk over every value of the rows adds up, the same on both sides.
struct Walk {
    long long textChars = 0, onso = 0, taxable = 0, dates = 0, stamps = 0;
    double price = 0, stock = 0;
    bool operator==(const Walk&) const = default;
};

// A text column's bytes, as the statement holds them: nothing copied.
std::string_view textOf(sqlite3_stmt* s, int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return t ? std::string_view(t, std::size_t(sqlite3_column_bytes(s, i))) : std::string_view();
}

// Every row stepped and every value taken straight from the statement, as its type, into the
// walk: the texts' bytes where SQLite holds them, no string built for any value (a program that
// only reads the values needs no copies of them).
std::size_t rawRead(RawSqlite& raw, Walk& walk) {
    sqlite3_stmt* s = raw.prepare("SELECT * FROM item");
    std::size_t rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        walk.textChars += (long long)(textOf(s, 0).size() + textOf(s, 1).size() +
                                      textOf(s, 2).size() + textOf(s, 9).size());
        walk.price += sqlite3_column_double(s, 3);
        walk.stock += sqlite3_column_double(s, 4);
        walk.dates += textOf(s, 5) == "2005-03-31";
        walk.stamps += textOf(s, 6) == "2005-03-31 12:30:00";
        walk.taxable += sqlite3_column_int64(s, 7);
        walk.onso += sqlite3_column_int64(s, 8);
        ++rows;
    }
    sqlite3_reset(s);
    return rows;
}

// The rows read into a record set, then every value taken by its field's name and type.
std::size_t recordsetWalk(Connection& c, Walk& walk) {
    Recordset rs = c.query(QStringLiteral("SELECT * FROM item"));
    const QDate since(2005, 3, 31);
    const QTime stamp(12, 30);
    for (; !rs.eof(); rs.moveNext()) {
        walk.textChars += rs.textView(u"uid").size() + rs.textView(u"uname").size() +
                          rs.textView(u"city").size() + rs.textView(u"memo").size();
        walk.price += rs.money(u"price").toDouble();
        walk.stock += rs.toDouble(u"stock");
        walk.dates += rs.date(u"since") == since;
        const QDateTime at = rs.dateTime(u"stamp");
        walk.stamps += at.date() == since && at.time() == stamp;
        walk.taxable += rs.toBool(u"taxable");
        walk.onso += rs.toInt(u"onso");
    }
    return std::size_t(rs.recordCount());
}

// The characters of a value that holds a text, else 0.
qsizetype textSize(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<QString>()
               ? static_cast<const QString*>(v.constData())->size()
               : 0;
}

// The rows read into a record set, then every value taken through value(i), field after field,
// as the product's readers by position take them: each as its QVariant, looked at as its type.
std::size_t recordsetValues(Connection& c, Walk& walk) {
    Recordset rs = c.query(QStringLiteral("SELECT * FROM item"));
    const QDate since(2005, 3, 31);
    const QTime stamp(12, 30);
    for (; !rs.eof(); rs.moveNext()) {
        walk.textChars += textSize(rs.value(0)) + textSize(rs.value(1)) + textSize(rs.value(2));
        walk.price += rs.value(3).value<Money>().toDouble();
        walk.stock += rs.value(4).toDouble();
        walk.dates += rs.value(5).toDate() == since;
        const QDateTime at = rs.value(6).toDateTime();
        walk.stamps += at.date() == since && at.time() == stamp;
        walk.taxable += rs.value(7).toBool();
        walk.onso += rs.value(8).toInt();
        walk.textChars += textSize(rs.value(9));
    }
    return std::size_t(rs.recordCount());
}

// The ten QVariants of each of rows rows as value(i) hands them out, without a record set: the
// texts sharing a block of characters of their field's, the other values in the variant's own
// space, each taken as recordsetValues takes it and let go.
class RowVariants {
public:
    RowVariants() {
        const QString texts[kTexts] = {
            QStringLiteral("IT50000"), QStringLiteral("Item number 50000"),
            QStringLiteral("Los Angeles"), QStringLiteral("A short memo about this item")};
        for (int k = 0; k < kTexts; ++k) {
            size_[k] = texts[k].size();
            blocks_[k].renew(std::size_t(size_[k]) + 1);
            std::copy_n(reinterpret_cast<const char16_t*>(texts[k].utf16()), size_[k],
                        blocks_[k].units());
        }
    }
    std::size_t take(int rows, Walk& walk) {
        const QDate since(2005, 3, 31);
        const QDateTime stamp(since, QTime(12, 30));
        for (int r = 0; r < rows; ++r) {
            walk.textChars += textSize(text(0)) + textSize(text(1)) + textSize(text(2));
            walk.price += InlineVariant::of(Money::fromRaw(r)).value<Money>().toDouble();
            walk.stock += InlineVariant::of(double(r % 37)).toDouble();
            walk.dates += InlineVariant::of(since).toDate() == since;
            const QDateTime at = InlineVariant::of(stamp).toDateTime();
            walk.stamps += at.date() == since && at.time() == stamp.time();
            walk.taxable += InlineVariant::of(r % 2 == 1).toBool();
            walk.onso += InlineVariant::of(r % 11).toInt();
            walk.textChars += textSize(text(3));
        }
        return std::size_t(rows);
    }

private:
    static constexpr int kTexts = 4;
    QVariant text(int k) { return InlineVariant::ofText(blocks_[k].text(0, size_[k])); }
    SharedTextBlock blocks_[kTexts];
    qsizetype size_[kTexts] = {};
};

// kRounds reads of every row by each side in turn: the library's through read, the C API's
// through rawRead. What each side took of the rows, and the rounds of each that took every row.
struct ReadRounds {
    std::optional<Turns> turns;
    Walk walks[2];  // the library's, the C API's
    int complete[2] = {0, 0};
};
template <typename Read>
ReadRounds readRounds(Read&& read, RawSqlite& raw, std::size_t rows) {
    ReadRounds out;
    out.turns = takeTurns(
        kRounds,
        [&](Side side, int begin, int end) -> std::optional<double> {
            const int k = side == Side::Library ? 0 : 1;
            double t = 0;
            for (int r = begin; r < end; ++r) {
                std::size_t got = 0;
                if (k == 0)
                    t += timed([&] { got = read(out.walks[0]); });
                else
                    t += timed([&] { got = rawRead(raw, out.walks[1]); });
                out.complete[k] += got == rows;
            }
            return t;
        },
        kRounds);
    return out;
}

// A text of a prefix, a number and a side's letter, written over in place number after number,
// as the C API side writes its own: no string made for each row.
class NumberedText {
public:
    explicit NumberedText(const QString& prefix, QChar side = {})
        : text_(prefix), prefix_(prefix.size()), side_(side) {
        text_.reserve(prefix_ + 17);
    }
    const QString& of(int n) {
        char digits[16];
        const int size = int(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
        const bool sided = !side_.isNull();
        text_.resize(prefix_ + size + (sided ? 1 : 0));
        QChar* out = text_.data() + prefix_;
        for (int k = 0; k < size; ++k)
            out[k] = QLatin1Char(digits[k]);
        if (sided)
            out[size] = side_;
        return text_;
    }

private:
    QString text_;
    qsizetype prefix_;
    QChar side_;
};

void recordsetInsert(Connection& c, int rows, int offset) {
    Transaction t(c);
    Recordset rs = c.openForAdd(QStringLiteral("item"));
    const QDate since(2005, 3, 31);
    const QDateTime stamp(since, QTime(12, 30));
    NumberedText uid(QStringLiteral("I"), u'L'), name(QStringLiteral("Item number "));
    for (int r = 0; r < rows; ++r) {
        rs.addNew();
        rs.setValue(0, uid.of(offset + r));
        rs.setValue(1, name.of(offset + r));
        rs.setValue(2, QStringLiteral("Los Angeles"));
        rs.setValue(3, Money::fromDouble(12.5 + r % 100));
        rs.setValue(4, double(r % 37));
        rs.setValue(5, since);
        rs.setValue(6, stamp);
        rs.setValue(7, r % 2 == 1);
        rs.setValue(8, r % 11);
        rs.setValue(9, QStringLiteral("A short memo about this item"));
        rs.update();
    }
    t.commit();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options(argc, argv);
    const int readRows = options.count(1, 100000);
    const int insertRows = 10000;
    const ScratchFolder dir(options.memory());
    const QString path = dir.filePath(QStringLiteral("bench.tdb"));
    Connection::createSqliteFile(path)->execute(QString::fromLatin1(kTable));

    RawSqlite raw(path);
    RawInsert rawInsert(raw);
    auto ours = Connection::sqliteFile(path);
    rawInsert.rows("IT", readRows, 0);
    // What other programs did while the sides took their turns, printed with the ratios.
    const MachineLoad load(dir.path());
    Report report;

    // One untimed read of each side first. The library's first read of this many rows takes the
    // memory that its rows' cells keep from then on, page by page (some thousands of faults, two
    // thirds of a read): a cost of the process's first large read, not of reading, that would
    // fall on whichever of the two reads below ran first.
    {
        Walk warm[2];
        const std::size_t rows[2] = {recordsetValues(*ours, warm[0]), rawRead(raw, warm[1])};
        report.check("warm-up: both sides read every row alike",
                     rows[0] == std::size_t(readRows) && rows[1] == rows[0] && warm[0] == warm[1]);
    }

    // (a) the whole table read and every value taken through value(i), kRounds times by each
    // side in turn.
    const std::size_t allRows = std::size_t(readRows);
    const ReadRounds reads =
        readRounds([&](Walk& w) { return recordsetValues(*ours, w); }, raw, allRows);
    for (Side side : {Side::Library, Side::Raw})
        report.equal(std::string(sideName(side)) + ": reads that returned every row",
                     reads.complete[side == Side::Library ? 0 : 1], kRounds);
    report.check("library: the values read are the C API's", reads.walks[0] == reads.walks[1]);
    report.equal("library: every date and time stamp read",
                 reads.walks[0].dates + reads.walks[0].stamps, 2LL * readRows * kRounds);

    // (a) the row's QVariants alone, made and let go as many times as the reads above hand
    // them out, in turns with the same C API read.
    RowVariants variants;
    const ReadRounds alone =
        readRounds([&](Walk& w) { return variants.take(readRows, w); }, raw, allRows);
    report.equal("variants alone: rounds that made every row's", alone.complete[0], kRounds);
    report.equal("variants alone: every date and time stamp taken",
                 alone.walks[0].dates + alone.walks[0].stamps, 2LL * readRows * kRounds);

    // (a) again, every value taken as its type by its field's name: what a report over the rows
    // pays.
    const ReadRounds walks =
        readRounds([&](Walk& w) { return recordsetWalk(*ours, w); }, raw, allRows);
    for (Side side : {Side::Library, Side::Raw})
        report.equal(std::string(sideName(side)) + ": walks that took every row",
                     walks.complete[side == Side::Library ? 0 : 1], kRounds);
    report.check("library: the values walked are the C API's", walks.walks[0] == walks.walks[1]);
    report.equal("library: every date and time stamp read",
                 walks.walks[0].dates + walks.walks[0].stamps, 2LL * readRows * kRounds);

    // (b) kRounds transactions of insertRows rows by each side in turn, into the same table.
    // The sides' keys differ only in their last letter ("I<n>L" and "I<n>R"), so that each
    // side's rows go to the same places of the key's index as the other's: with keys of their
    // own prefix, one side's range lay where inserts cost a few percent more.
    const auto inserts = takeTurns(
        kRounds,
        [&](Side side, int begin, int end) -> std::optional<double> {
            double t = 0;
            for (int b = begin; b < end; ++b) {
                const int offset = b * insertRows;
                if (side == Side::Library)
                    t += timed([&] { recordsetInsert(*ours, insertRows, offset); });
                else
                    t += timed([&] { rawInsert.rows("I", insertRows, offset, 'R'); });
            }
            return t;
        },
        kRounds);
    load.print();
    for (Side side : {Side::Library, Side::Raw}) {
        const std::string who = sideName(side);
        const std::string rows = std::string(" FROM item WHERE uid LIKE 'I%") +
                                 (side == Side::Library ? "L" : "R") + "'";
        long long stock = 0, onso = 0;
        for (int r = 0; r < insertRows; ++r) {
            stock += r % 37;
            onso += r % 11;
        }
        report.equal(who + ": rows inserted", raw.count("SELECT COUNT(*)" + rows),
                     (long long)kRounds * insertRows);
        report.near(who + ": stock of its rows", raw.number("SELECT SUM(stock)" + rows),
                    double(stock) * kRounds);
        report.equal(who + ": onso of its rows", raw.count("SELECT SUM(onso)" + rows),
                     onso * kRounds);
        report.equal(who + ": its rows with every column written",
                     raw.count("SELECT COUNT(*)" + rows +
                               " AND uname IS NOT NULL AND city = 'Los Angeles' AND price > 0 AND "
                               "since = '2005-03-31' AND stamp = '2005-03-31 12:30:00' AND "
                               "taxable IN (0, 1) AND memo IS NOT NULL"),
                     (long long)kRounds * insertRows);
    }

    // Row for row the same values of the same storage classes, the number before the side's
    // letter telling which rows are one another's.
    {
        std::string same =
            "SELECT COUNT(*) FROM item a JOIN item b ON b.uid = substr(a.uid, 1, length(a.uid) - "
            "1) || 'R' WHERE a.uid LIKE 'I%L'";
        for (const char* column :
             {"uname", "city", "price", "stock", "since", "stamp", "taxable", "onso", "memo"})
            same += std::string(" AND a.") + column + " IS b." + column + " AND typeof(a." +
                    column + ") = typeof(b." + column + ")";
        report.equal("library: its rows are the C API's", raw.count(same),
                     (long long)kRounds * insertRows);
    }

    // The C API side of both reads: every value taken from the statement, none copied.
    const auto rowRates = [&](const char* what, const Turns& t, double limit,
                              const char* ours = "record sets") {
        const auto rate = [&](double s) { return format("%10.0f rows/s", readRows * kRounds / s); };
        report.comparison(format("%-34s", what), rate(t.library), rate(t.raw), t.library / t.raw,
                          ours, "raw SQLite, every value taken");
        report.within(limit);
    };
    rowRates("(a) read 10-column rows, value(i)", *reads.turns, 1.2);
    // No limit: it is what the variants themselves cost, whoever makes them.
    rowRates("(a) its QVariants alone", *alone.turns, 0, "no record set");
    rowRates("(a) the same, each value by its type", *walks.turns, 1.2);
    report.rates(format("%-34s", "(b) insert rows, one transaction"), insertRows * kRounds,
                 *inserts, "rows", 10, "record sets");
    report.within(1.2);
    return report.finish();
}
