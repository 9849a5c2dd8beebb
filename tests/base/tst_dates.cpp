/*
 * Checks how the Dates functions turn dates, times and date-times into text and back, in ISO form
 * and in month/day/year form, and that Clock::now gives local time in whole seconds. Table-driven
 * tests come in pairs linked by name alone: a _data slot fills named columns, and its partner runs
 * once per row and fetches them with QFETCH. Refused text is expected to give an invalid value,
 * not an exception. The tests share no state, so each can run alone.
 */
#include <QTest>

#include "base/Clock.h"
#include "base/Dates.h"

class TestDates : public QObject {
    Q_OBJECT

private slots:
    void isoDateRoundTrip_data();
    void isoDateRoundTrip();
    void isoDateTime_data();
    void isoDateTime();
    void isoDateOfDateTimeText();
    void badIsoDates_data();
    void badIsoDates();
    void badIsoTimes_data();
    void badIsoTimes();
    void invalidValuesGiveEmptyText();
    void parseMdy_data();
    void parseMdy();
    void formatMdy_data();
    void formatMdy();
    void twoDigitYearRoundTrip();
    void formatDateText_data();
    void formatDateText();
    void clockReadsLocalTimeToTheSecond();
};

void TestDates::isoDateRoundTrip_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("ordinary") << QDate(2005, 3, 31) << "2005-03-31";
    QTest::newRow("leap day 2000") << QDate(2000, 2, 29) << "2000-02-29";
    QTest::newRow("leap day 2024") << QDate(2024, 2, 29) << "2024-02-29";
    QTest::newRow("old serial day 0") << QDate(1899, 12, 30) << "1899-12-30";
    // Years are padded to four digits, so year 1 is written 0001. Year 0000 is among the refused
    // texts, as QDate has no year 0.
    QTest::newRow("first year") << QDate(1, 1, 1) << "0001-01-01";
    QTest::newRow("last year") << QDate(9999, 12, 31) << "9999-12-31";
}

void TestDates::isoDateRoundTrip() {
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(Dates::toIso(date), text);
    QCOMPARE(Dates::fromIsoDate(text), date);
}

void TestDates::isoDateTime_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<QString>("written");
    const QDate d(2024, 3, 15);
    QTest::newRow("stored form") << "2024-03-15 14:25:30" << QDateTime(d, QTime(14, 25, 30))
                                 << "2024-03-15 14:25:30";
    QTest::newRow("T between") << "2024-03-15T14:25:30" << QDateTime(d, QTime(14, 25, 30))
                               << "2024-03-15 14:25:30";
    QTest::newRow("no seconds") << "2024-03-15 14:25" << QDateTime(d, QTime(14, 25))
                                << "2024-03-15 14:25:00";
    // Digits beyond the third are cut, not rounded: .1259 gives 125 ms rather than 126. Writing
    // drops the fraction altogether, so the expected text needs a column of its own.
    QTest::newRow("fraction kept to ms, not written")
        << "2024-03-15 14:25:30.1259" << QDateTime(d, QTime(14, 25, 30, 125))
        << "2024-03-15 14:25:30";
    QTest::newRow("date alone") << "2024-03-15" << d.startOfDay() << "2024-03-15 00:00:00";
    QTest::newRow("last second") << "1999-12-31 23:59:59"
                                 << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))
                                 << "1999-12-31 23:59:59";
    QTest::newRow("blanks around")
        << " 2024-03-15 08:00:00 " << QDateTime(d, QTime(8, 0)) << "2024-03-15 08:00:00";
}

void TestDates::isoDateTime() {
    QFETCH(QString, text);
    QFETCH(QDateTime, dateTime);
    QFETCH(QString, written);
    const QDateTime read = Dates::fromIsoDateTime(text);
    QCOMPARE(read, dateTime);
    QCOMPARE(Dates::toIso(read), written);
    // The date takes ten characters and the separator one, so mid(11) of "2024-03-15T14:25:30"
    // leaves "14:25:30". A date alone leaves empty text, which must give an invalid time, although
    // fromIsoDateTime reads the same row as the start of the day.
    QCOMPARE(Dates::fromIsoTime(text.trimmed().mid(11)),
             text.size() > 10 ? dateTime.time() : QTime());
}

void TestDates::isoDateOfDateTimeText() {
    QCOMPARE(Dates::fromIsoDate(u"2024-02-29 23:59:59"), QDate(2024, 2, 29));
    QCOMPARE(Dates::fromIsoDate(u"2024-02-29T00:00:00.000"), QDate(2024, 2, 29));
    QCOMPARE(Dates::fromIsoDate(u" 2024-02-29 "), QDate(2024, 2, 29));
    // The time behind a date is checked even though only the date is returned: hour 99 makes the
    // whole text invalid.
    QVERIFY(!Dates::fromIsoDate(u"2024-02-29 99:00:00").isValid());
    QVERIFY(!Dates::fromIsoDate(u"2024-02-29 later").isValid());
}

void TestDates::badIsoDates_data() {
    QTest::addColumn<QString>("text");
    // Each text doubles as its row's name, so a failure shows the input that caused it. 1900-02-29
    // is refused because 1900 is divisible by 100 but not by 400, and so is no leap year.
    for (const char* text : {"",
                             "2005-3-31",
                             "2005/03/31",
                             "20050331",
                             "05-03-31",
                             "2005-02-29",
                             "1900-02-29",
                             "2004-13-01",
                             "2004-00-10",
                             "2004-04-31",
                             "2004-04-00",
                             "0000-01-01",
                             "2005-03-31x",
                             "2005-03-31 25:00:00",
                             "2005-03-31 12:60:00",
                             "2005-03-31 12:00:60",
                             "2005-03-31 12:00:00.",
                             "2005-03-31 12:00:00Z",
                             "2005-03-31  12:00:00",
                             "abcd-ef-gh",
                             "03/31/2005",
                             "+005-03-31"})
        QTest::newRow(text) << QString::fromLatin1(text);
    // QChar::isDigit accepts full-width digits, so a reader relying on it would let these through.
    // They do not fit Latin-1, hence a row apart from the list.
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("２００５-03-31");
}

void TestDates::badIsoDates() {
    QFETCH(QString, text);
    QVERIFY(!Dates::fromIsoDate(text).isValid());
    QVERIFY(!Dates::fromIsoDateTime(text).isValid());
}

void TestDates::badIsoTimes_data() {
    QTest::addColumn<QString>("text");
    // Seconds may be left out, as the date-time table shows, but a colon or point must have its
    // digits after it. 24:00:00 is not taken as the end of a day.
    for (const char* text : {"", "24:00:00", "12:5:00", "12:05:0", "1205", "12:05:", "12-05-00",
                             "12:05:00.", "12:05:00.5x", "9:05:00", "12:05:00 PM"})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void TestDates::badIsoTimes() {
    QFETCH(QString, text);
    QVERIFY(!Dates::fromIsoTime(text).isValid());
}

void TestDates::invalidValuesGiveEmptyText() {
    QCOMPARE(Dates::toIso(QDate()), QString());
    QCOMPARE(Dates::toIso(QDateTime()), QString());
    QCOMPARE(Dates::toIso(QTime()), QString());
    QCOMPARE(Dates::formatMdy(QDate()), QString());
    // The 999 ms are dropped, not rounded up to second 04.
    QCOMPARE(Dates::toIso(QTime(7, 5, 3, 999)), QStringLiteral("07:05:03"));
}

void TestDates::parseMdy_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    const QDate march31(2005, 3, 31);
    QTest::newRow("m/d/yyyy") << "3/31/2005" << march31;
    QTest::newRow("mm/dd/yy") << "03/31/05" << march31;
    QTest::newRow("m-d-yy") << "3-31-05" << march31;
    QTest::newRow("mm/dd/yyyy") << "03/31/2005" << march31;
    // This text and the next are ten characters wide, like 03/31/2005, with blanks in the unused
    // places. Slashes with nothing but blanks are refused below.
    QTest::newRow("masked, two-digit year") << "03/31/05  " << march31;
    QTest::newRow("masked, blanks inside") << " 3/ 1/1998" << QDate(1998, 3, 1);
    QTest::newRow("calendar text") << "7/4/2003" << QDate(2003, 7, 4);
    QTest::newRow("leap day 2004") << "02/29/2004" << QDate(2004, 2, 29);
    QTest::newRow("leap day 2000") << "2/29/00" << QDate(2000, 2, 29);
    // Two-digit years fall in 1930 to 2029: 00 to 29 get 2000 added, 30 to 99 get 1900.
    QTest::newRow("29 is 2029") << "01/01/29" << QDate(2029, 1, 1);
    QTest::newRow("30 is 1930") << "01/01/30" << QDate(1930, 1, 1);
    QTest::newRow("00 is 2000") << "01/01/00" << QDate(2000, 1, 1);
    QTest::newRow("99 is 1999") << "12/31/99" << QDate(1999, 12, 31);
    // Four digits bypass that window: 1929 stays, although 29 alone would give 2029.
    QTest::newRow("four digits kept") << "12/31/1929" << QDate(1929, 12, 31);
    // The year must have two or four digits, and both separators must be the same, so 3/31/205 and
    // 3/31-05 fail. 2/29/01 fails because its year becomes 2001, which is no leap year.
    for (const char* text :
         {"02/30/2005", "02/29/2005",      "02/29/1900", "2/29/01",    "13/01/05",   "00/10/05",
          "12/00/05",   "12/32/05",        "04/31/05",   "  /  /    ", "",           "3/31",
          "3/31/",      "/31/05",          "3/31/205",   "3/31/5",     "3/31/20051", "3/31-05",
          "3.31.05",    "3/31/2005 10:00", "a/b/cc",     "031/01/05",  "3/311/05",   "3//05",
          "2005-03-31", "03/31/0000",      "-3/31/05"})
        QTest::newRow(text) << QString::fromLatin1(text) << QDate();
}

void TestDates::parseMdy() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(Dates::parseMdy(text), date);
}

void TestDates::formatMdy_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("fourDigitYear");
    QTest::addColumn<QString>("text");
    QTest::newRow("four") << QDate(2005, 3, 31) << true << "03/31/2005";
    QTest::newRow("two") << QDate(2005, 3, 31) << false << "03/31/05";
    QTest::newRow("two, year 2000") << QDate(2000, 1, 5) << false << "01/05/00";
    QTest::newRow("four, last century") << QDate(1998, 12, 1) << true << "12/01/1998";
    QTest::newRow("leap day") << QDate(2024, 2, 29) << false << "02/29/24";
}

void TestDates::formatMdy() {
    QFETCH(QDate, date);
    QFETCH(bool, fourDigitYear);
    QFETCH(QString, text);
    QCOMPARE(Dates::formatMdy(date, fourDigitYear), text);
    // The short form reads back only while the year lies in 1930 to 2029, so a two-digit row added
    // to the table must stay within those years.
    QCOMPARE(Dates::parseMdy(text), date);
}

// Steps of 13 days take about 2,800 samples from the window's 36,525 days. Outside it the short
// form loses the century: 1929 is written 29 and comes back as 2029, while 2030 is written 30 and
// comes back as 1930.
void TestDates::twoDigitYearRoundTrip() {
    // Every date of the two-digit window reads back from its short form; nothing outside does.
    for (QDate d(1930, 1, 1); d <= QDate(2029, 12, 31); d = d.addDays(13))
        QCOMPARE(Dates::parseMdy(Dates::formatMdy(d, false)), d);
    QCOMPARE(Dates::parseMdy(Dates::formatMdy(QDate(1929, 6, 1), false)), QDate(2029, 6, 1));
    QCOMPARE(Dates::parseMdy(Dates::formatMdy(QDate(2030, 6, 1), false)), QDate(1930, 6, 1));
}

void TestDates::formatDateText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("calendar join") << "7/4/2003"
                                   << "07/04/2003";
    QTest::newRow("two-digit year") << "01/05/98"
                                    << "01/05/1998";
    QTest::newRow("masked box") << "01/05/98  "
                                << "01/05/1998";
    QTest::newRow("stored date") << "2003-07-04"
                                 << "07/04/2003";
    QTest::newRow("stored date-time") << "2003-07-04 10:00:00"
                                      << "07/04/2003";
    QTest::newRow("no date") << "hello" << QString();
    QTest::newRow("empty box") << "  /  /    " << QString();
    QTest::newRow("impossible") << "02/30/2005" << QString();
}

void TestDates::formatDateText() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // value_or turns a missing result into empty text, so the table can state "no date" as an
    // empty QString.
    QCOMPARE(Dates::formatDateText(text).value_or(QString()), expected);
}

QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"

// The clock's time is local time with the milliseconds dropped, across the turn of a second as
// well: between the whole seconds of a reading before it and one after it.
void TestDates::clockReadsLocalTimeToTheSecond() {
    // The clock's reading has no milliseconds, so the one before it must be cut too: 10:00:00.400
    // would otherwise count as later than a correct 10:00:00.000.
    const auto toSecond = [](const QDateTime& t) {
        return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
    };
    // The loop ends after two passes that straddle a change of second, or at the cap. The checks
    // in each pass hold whether or not the second turned.
    int turns = 0;
    for (int i = 0; i < 100000 && turns < 2; ++i) {
        // The order of these three readings is the test. If before is 10:00:00.999 and after is
        // 10:00:01.000, both 10:00:00 and 10:00:01 are right for the clock; within one second only
        // that second is.
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime now = Clock::now();
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(now.timeSpec(), Qt::LocalTime);
        QCOMPARE(now.time().msec(), 0);
        QVERIFY(toSecond(before) <= now);
        QVERIFY(now <= toSecond(after));
        if (toSecond(before) != toSecond(after))
            ++turns;
    }
}
