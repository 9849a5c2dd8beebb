#include <QTest>
#include <map>
#include <optional>
#include <thread>

#include "base/DbError.h"
#include "base/ReadOnlyImage.h"
#include "base/Recordset.h"

namespace {

FieldList everyType() {
    return {{"name", FieldType::Text, 10},     {"memo", FieldType::LongText, 0},
            {"total", FieldType::Currency, 0}, {"rate", FieldType::Double, 0},
            {"stamp", FieldType::DateTime, 0}, {"day", FieldType::Date, 0},
            {"at", FieldType::Time, 0},        {"taxable", FieldType::Boolean, 0},
            {"qty", FieldType::Integer, 0}};
}

Recordset withRows(int rows) {
    Recordset rs = Recordset::inMemory({{"n", FieldType::Integer, 0}});
    for (int i = 1; i <= rows; ++i) {
        rs.addNew();
        rs.setValue(u"n", i);
        rs.update();
    }
    if (rows > 0)
        rs.moveFirst();
    return rs;
}

// The texts of row r of manyTexts: names some of which are not ASCII, empty or Null, memos
// some of which are longer than the texts of a field widened at a time.
QString manyName(int r) {
    return r % 97 == 5   ? QStringLiteral("Ünal %1").arg(r)
           : r % 89 == 3 ? QString()
           : r % 13 == 1 ? QStringLiteral("")
                         : QStringLiteral("Customer %1").arg(r);
}
QString manyMemo(int r) {
    return r % 151 == 7 ? QString(3000, QLatin1Char('x'))
                        : QStringLiteral("A memo of row %1, ending with its number %1").arg(r);
}
Recordset manyTexts(int rows) {
    Recordset rs = Recordset::inMemory({{"name", FieldType::Text, 40},
                                        {"memo", FieldType::LongText, 0},
                                        {"n", FieldType::Integer, 0}});
    for (int r = 0; r < rows; ++r) {
        rs.addNew();
        const QString name = manyName(r);
        rs.setValue(u"name", name.isNull() ? QVariant() : QVariant(name));
        rs.setValue(u"memo", manyMemo(r));
        rs.setValue(u"n", r);
        rs.update();
    }
    return rs;
}

}  // namespace

Q_DECLARE_METATYPE(FieldDef)

class TestRecordset : public QObject {
    Q_OBJECT

private slots:
    void navigation_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("empty") << 0;
        QTest::newRow("one row") << 1;
        QTest::newRow("many rows") << 7;
    }

    void navigation() {
        QFETCH(int, rows);
        Recordset rs = withRows(rows);
        QCOMPARE(rs.recordCount(), rows);
        QCOMPARE(rs.bof(), rows == 0);
        QCOMPARE(rs.eof(), rows == 0);

        int seen = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            ++seen;
            QCOMPARE(rs.toInt(u"n"), seen);
            QCOMPARE(rs.absolutePosition(), seen);
        }
        QCOMPARE(seen, rows);
        QVERIFY(rs.eof());
        QCOMPARE(rs.absolutePosition(), 0);
        // The name the walk asked for row after row finds no row past the last one either.
        QVERIFY_THROWS_EXCEPTION(DbError, rs.toInt(u"n"));
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value(0));

        // Moving past the end stays at the end, and the last row is one step back.
        rs.moveNext();
        QVERIFY(rs.eof());
        rs.movePrevious();
        QCOMPARE(rs.eof(), rows == 0);
        if (rows > 0)
            QCOMPARE(rs.toInt(u"n"), rows);

        // Backwards from the last row to BOF.
        seen = 0;
        for (rs.moveLast(); !rs.bof(); rs.movePrevious())
            ++seen;
        QCOMPARE(seen, rows);
        rs.movePrevious();
        QVERIFY(rs.bof());
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value(u"n"));
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value(0));
        // A field past the last, or before the first, on a row that is there.
        rs.moveFirst();
        if (rows > 0) {
            QCOMPARE(rs.value(0).toInt(), 1);
            for (const int field : {1, -1}) {
                try {
                    rs.value(field);
                    QFAIL("no field there, and no failure");
                } catch (const DbError& e) {
                    QCOMPARE(e.kind(), DbError::Kind::MissingField);
                }
            }
        }
    }

    void blankRecordset() {
        Recordset rs = Recordset::blank();
        QCOMPARE(rs.fieldCount(), 1);
        QCOMPARE(rs.field(0).name, QStringLiteral("blankfield"));
        QCOMPARE(rs.field(0).type, FieldType::Text);
        QCOMPARE(rs.field(0).size, 1);
        QCOMPARE(rs.recordCount(), 0);
        QVERIFY(rs.eof());
        QVERIFY(rs.bof());
        QVERIFY(!rs.isUpdatable());
    }

    void fieldsByNameIgnoreCase() {
        Recordset rs = Recordset::inMemory(everyType());
        rs.addNew();
        rs.setValue(u"NAME", QStringLiteral("Smith"));
        rs.update();
        QCOMPARE(rs.text(u"Name"), QStringLiteral("Smith"));
        QCOMPARE(rs.fieldIndex(u"TaXaBlE"), 7);
        QCOMPARE(rs.fieldIndex(u"nosuch"), -1);
        try {
            rs.value(u"nosuch");
            QFAIL("a missing field must throw");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::MissingField);
            QVERIFY(e.text().contains(QStringLiteral("nosuch")));
        }
    }

    void everyColumnType() {
        Recordset rs = Recordset::inMemory(everyType());
        rs.addNew();
        rs.setValue(u"name", QStringLiteral("O'Neil"));
        rs.setValue(u"memo", QString(5000, QLatin1Char('m')));
        rs.setValue(u"total", QStringLiteral("1,234.5678"));
        rs.setValue(u"rate", 0.125);
        rs.setValue(u"stamp", QDateTime(QDate(2005, 3, 31), QTime(13, 45, 10)));
        rs.setValue(u"day", QStringLiteral("2005-04-01"));
        rs.setValue(u"at", QTime(8, 30, 0));
        rs.setValue(u"taxable", 1);
        rs.setValue(u"qty", 12.0);
        rs.update();

        QCOMPARE(rs.text(u"name"), QStringLiteral("O'Neil"));
        QCOMPARE(rs.text(u"memo").size(), 5000);
        QCOMPARE(rs.money(u"total"), Money::fromRaw(12345678));
        QCOMPARE(rs.toDouble(u"rate"), 0.125);
        QCOMPARE(rs.dateTime(u"stamp"), QDateTime(QDate(2005, 3, 31), QTime(13, 45, 10)));
        QCOMPARE(rs.date(u"day"), QDate(2005, 4, 1));
        QCOMPARE(rs.time(u"at"), QTime(8, 30, 0));
        QCOMPARE(rs.toBool(u"taxable"), true);
        QCOMPARE(rs.toInt(u"qty"), 12);
        QCOMPARE(rs.value(u"qty").metaType().id(), QMetaType::Int);
    }

    void nullIsNotEmpty() {
        Recordset rs = Recordset::inMemory(everyType());
        rs.addNew();
        rs.setValue(u"name", QString(""));
        rs.update();
        QVERIFY(!rs.isNull(u"name"));
        QVERIFY(rs.isNull(u"memo"));
        QVERIFY(rs.isNull(u"total"));
        QCOMPARE(rs.text(u"memo"), QString());
        QCOMPARE(rs.money(u"total"), Money());
        rs.setValue(u"name", QVariant());
        rs.update();
        QVERIFY(rs.isNull(u"name"));
    }

    void refusedValues_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text too long") << "name" << QVariant(QStringLiteral("12345678901"));
        QTest::newRow("money from words") << "total" << QVariant(QStringLiteral("ten"));
        QTest::newRow("date from nonsense") << "day" << QVariant(QStringLiteral("02/30/2005"));
        QTest::newRow("integer from words") << "qty" << QVariant(QStringLiteral("many"));
        QTest::newRow("boolean from words") << "taxable" << QVariant(QStringLiteral("maybe"));
    }

    void refusedValues() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        Recordset rs = Recordset::inMemory(everyType());
        rs.addNew();
        QVERIFY_THROWS_EXCEPTION(DbError, rs.setValue(field, value));
        QVERIFY(rs.isNull(field));
    }

    void editAndCancel() {
        Recordset rs = withRows(3);
        rs.setAbsolutePosition(2);
        rs.setValue(u"n", 20);
        QCOMPARE(rs.editMode(), Recordset::EditMode::Editing);
        rs.cancelUpdate();
        QCOMPARE(rs.toInt(u"n"), 2);

        // A pending edit is kept when the cursor moves on.
        rs.setValue(u"n", 22);
        rs.moveNext();
        rs.movePrevious();
        QCOMPARE(rs.toInt(u"n"), 22);

        rs.addNew();
        rs.cancelUpdate();
        QCOMPARE(rs.recordCount(), 3);
    }

    void deleteMovesToNextRow() {
        Recordset rs = withRows(3);
        rs.setAbsolutePosition(2);
        rs.deleteRecord();
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.toInt(u"n"), 3);
        rs.deleteRecord();
        QVERIFY(rs.eof());
        rs.moveFirst();
        QCOMPARE(rs.toInt(u"n"), 1);
    }

    void copiesAreIndependent() {
        Recordset a = withRows(2);
        Recordset b = a;
        b.setValue(u"n", 99);
        b.update();
        QCOMPARE(a.toInt(u"n"), 1);
        Recordset c = std::move(b);
        QCOMPARE(c.toInt(u"n"), 99);

        // Rows are shared until one side changes them, whichever side that is.
        Recordset d = a;
        a.setValue(u"n", 7);
        a.update();
        QCOMPARE(d.toInt(u"n"), 1);
        Recordset e = d;
        e.addNew();
        e.setValue(u"n", 3);
        e.update();
        QCOMPARE(e.recordCount(), 3);
        QCOMPARE(d.recordCount(), 2);
        Recordset f = d;
        f.moveLast();
        f.deleteRecord();
        QCOMPARE(f.recordCount(), 1);
        QCOMPARE(d.recordCount(), 2);
        d.moveLast();
        QCOMPARE(d.toInt(u"n"), 2);
        Recordset g = d;
        g.setValue(u"n", 5);
        g.cancelUpdate();
        QCOMPARE(g.toInt(u"n"), 2);
        QCOMPARE(d.toInt(u"n"), 2);
    }

    // A value reads back as it was assigned, in its own type: whatever form the record set
    // keeps it in, also after other rows were added and the cursor moved.
    void valuesReadBackAsAssigned_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QString halfPair = QStringLiteral("x");
        halfPair.append(QChar(0xD800));
        QTest::newRow("text") << "name" << QVariant(QStringLiteral("Smith"));
        QTest::newRow("empty text") << "name" << QVariant(QStringLiteral(""));
        QTest::newRow("text beyond ASCII") << "memo" << QVariant(QStringLiteral("Müller 東京 ½"));
        QTest::newRow("text with half a pair") << "memo" << QVariant(halfPair);
        QTest::newRow("text with NUL") << "memo" << QVariant(QString::fromUtf16(u"a\0b", 3));
        QTest::newRow("money") << "total" << QVariant::fromValue(Money::fromRaw(-12345678));
        QTest::newRow("double") << "rate" << QVariant(0.1 + 0.2);
        QTest::newRow("local date and time")
            << "stamp" << QVariant(QDateTime(QDate(2005, 3, 31), QTime(13, 45, 10, 250)));
        QTest::newRow("UTC date and time")
            << "stamp" << QVariant(QDateTime(QDate(2005, 3, 31), QTime(13, 45), Qt::UTC));
        QTest::newRow("date") << "day" << QVariant(QDate(1, 1, 1));
        QTest::newRow("time") << "at" << QVariant(QTime(8, 30, 0, 125));
        QTest::newRow("false") << "taxable" << QVariant(false);
        QTest::newRow("least integer") << "qty" << QVariant(-2147483647 - 1);
    }

    void valuesReadBackAsAssigned() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        Recordset rs = Recordset::inMemory(everyType());
        for (int row = 0; row < 3; ++row) {
            rs.addNew();
            if (row == 1)
                rs.setValue(field, value);
            rs.update();
        }
        rs.setAbsolutePosition(2);
        const Recordset copy = rs;
        for (const Recordset* r : {static_cast<const Recordset*>(&rs), &copy}) {
            const QVariant back = r->value(field);
            QCOMPARE(back.metaType(), value.metaType());
            QCOMPARE(back, value);
            QVERIFY(!r->isNull(field));
            if (value.metaType().id() == QMetaType::QString) {
                QCOMPARE(r->text(field), value.toString());
                QVERIFY(!r->text(field).isNull());
            }
            if (value.metaType().id() == QMetaType::QDateTime)
                QCOMPARE(back.toDateTime().timeSpec(), value.toDateTime().timeSpec());
        }
        rs.moveFirst();
        QVERIFY(rs.isNull(field));
    }

    // A text set as itself reads back as its QVariant set does, or fails as that does: in an
    // add and in an edit, over a cell that held nothing, a text or a text beyond ASCII.
    void textsSetAsTheirVariants_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("before");
        const QVariant none, plain(QStringLiteral("abc")), wide(QStringLiteral("Grüße"));
        for (const auto& [name, before] :
             {std::pair{"nothing", none}, std::pair{"a text", plain}, std::pair{"wide", wide}}) {
            const QByteArray over = QByteArray(" over ") + name;
            QTest::newRow("null text" + over) << "name" << QString() << before;
            QTest::newRow("empty text" + over) << "name" << QStringLiteral("") << before;
            QTest::newRow("null long text" + over) << "memo" << QString() << before;
            QTest::newRow("text" + over) << "name" << QStringLiteral("IT1001") << before;
            QTest::newRow("too long" + over) << "name" << QStringLiteral("IT10010000X") << before;
            QTest::newRow("null into a number" + over) << "rate" << QString() << QVariant();
        }
    }

    void textsSetAsTheirVariants() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QVariant, before);
        Recordset byText = Recordset::inMemory(everyType());
        Recordset byVariant = Recordset::inMemory(everyType());
        for (bool editing : {false, true}) {
            QString failed[2];
            for (Recordset* rs : {&byText, &byVariant}) {
                if (editing) {
                    rs->moveFirst();
                } else {
                    rs->addNew();
                    rs->setValue(field, before);
                }
                try {
                    if (rs == &byText)
                        rs->setValue(field, text);
                    else
                        rs->setValue(field, QVariant(text));
                    rs->update();
                } catch (const DbError& e) {
                    failed[rs == &byText ? 0 : 1] = e.text();
                    rs->cancelUpdate();
                }
            }
            QCOMPARE(failed[0], failed[1]);
            QCOMPARE(byText.eof(), byVariant.eof());
            if (byText.eof())
                continue;  // the add failed: no row to edit
            const QVariant a = byText.value(field), b = byVariant.value(field);
            QCOMPARE(a.metaType(), b.metaType());
            QCOMPARE(a, b);
            QCOMPARE(byText.isNull(field), byVariant.isNull(field));
            QCOMPARE(byText.text(field).isNull(), byVariant.text(field).isNull());
            QCOMPARE(byText.text(field), byVariant.text(field));
        }
    }

    // Record sets over lists of the same names in other orders, one made after the other's list
    // is gone, find every field where its own list has it.
    void namesFoundInEachLayout() {
        QStringList names;
        for (int i = 0; i < 12; ++i)
            names << QStringLiteral("field%1").arg(i);
        for (int round = 0; round < 8; ++round) {
            FieldList fields;
            // Turned by round places; every third round names its first field twice.
            for (int i = 0; i < names.size(); ++i)
                fields.append({names[(i + round) % 12], FieldType::Integer, 0});
            if (round % 3 == 2)
                fields[11].name = fields[0].name;
            const Recordset rs = Recordset::inMemory(fields);
            const Recordset copy = Recordset::inMemory(fields);
            for (int i = 0; i < fields.size(); ++i) {
                const int first =
                    int(std::find_if(fields.begin(), fields.end(),
                                     [&](const FieldDef& f) { return f.name == fields[i].name; }) -
                        fields.begin());
                QCOMPARE(rs.fieldIndex(fields[i].name), first);
                QCOMPARE(copy.fieldIndex(fields[i].name.toUpper()), first);
            }
        }
    }

    // A value copied from another record set's row (setValues) reads back as setting it by
    // hand does, or fails as that does; the target cell held another value before.
    void valuesCopiedFromAnotherRecordset_data() {
        QTest::addColumn<FieldDef>("from");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<FieldDef>("to");
        QTest::addColumn<QVariant>("before");
        const FieldDef text{"t", FieldType::Text, 10}, memo{"m", FieldType::LongText, 0},
            money{"c", FieldType::Currency, 0}, rate{"d", FieldType::Double, 0},
            day{"a", FieldType::Date, 0}, at{"h", FieldType::Time, 0},
            stamp{"s", FieldType::DateTime, 0}, flag{"b", FieldType::Boolean, 0},
            qty{"i", FieldType::Integer, 0}, shortText{"x", FieldType::Text, 3};
        const QVariant longer(QStringLiteral("longer 10"));
        const QVariant wide(QStringLiteral("Grüße"));
        QTest::newRow("text") << text << QVariant(QStringLiteral("Smith")) << text << longer;
        QTest::newRow("text over a wider one")
            << text << QVariant(QStringLiteral("abc")) << memo << wide;
        QTest::newRow("empty text") << text << QVariant(QStringLiteral("")) << memo << longer;
        QTest::newRow("text beyond ASCII") << memo << wide << text << longer;
        // The bytes are checked eight at a time, the last ones overlapping: a letter beyond
        // ASCII in each part of a longer text.
        for (const char* t : {"Grüße an alle", "Alle grüßen", "Eine Straße mit mehr als sechzehn",
                              "Mehr als sechzehn Zeichen und ein ß", "abcdefgh",
                              "ab\xc3\xa9"
                              "d"}) {
            const QVariant v(QString::fromUtf8(t));
            QTest::newRow(t) << memo << v << memo << longer;
            QTest::newRow(QByteArray(t) + " over a wide one") << memo << v << memo << wide;
        }
        QTest::newRow("text of seventeen")
            << memo << QVariant(QStringLiteral("seventeen letters")) << memo << longer;
        QTest::newRow("text too long for the field")
            << text << QVariant(QStringLiteral("abcdef")) << shortText << QVariant();
        QTest::newRow("text to a number")
            << text << QVariant(QStringLiteral("12")) << qty << QVariant(3);
        QTest::newRow("null") << text << QVariant() << text << longer;
        QTest::newRow("null over a wide text") << memo << QVariant() << memo << wide;
        QTest::newRow("money") << money << QVariant::fromValue(Money::fromRaw(-12345678)) << money
                               << QVariant();
        QTest::newRow("money to a double")
            << money << QVariant::fromValue(Money::fromCents(250)) << rate << QVariant(1.5);
        QTest::newRow("double") << rate << QVariant(0.1 + 0.2) << rate << QVariant(2.0);
        QTest::newRow("double to money") << rate << QVariant(2.125) << money << QVariant();
        QTest::newRow("integer") << qty << QVariant(-2147483647 - 1) << qty << QVariant(7);
        QTest::newRow("integer to a double") << qty << QVariant(4) << rate << QVariant();
        QTest::newRow("integer to a text") << qty << QVariant(42) << text << longer;
        QTest::newRow("flag") << flag << QVariant(true) << flag << QVariant(false);
        QTest::newRow("date") << day << QVariant(QDate(2025, 6, 2)) << day << QVariant();
        QTest::newRow("date to a time stamp")
            << day << QVariant(QDate(2025, 6, 2)) << stamp << QVariant();
        QTest::newRow("time") << at << QVariant(QTime(8, 30, 0, 125)) << at << QVariant();
        QTest::newRow("time stamp")
            << stamp << QVariant(QDateTime(QDate(2005, 3, 31), QTime(13, 45))) << stamp
            << QVariant();
    }

    void valuesCopiedFromAnotherRecordset() {
        QFETCH(FieldDef, from);
        QFETCH(QVariant, value);
        QFETCH(FieldDef, to);
        QFETCH(QVariant, before);
        Recordset source = Recordset::inMemory({{"other", FieldType::Integer, 0}, from});
        source.addNew();
        source.setValue(1, value);
        source.update();
        // The target by copy and a twin set by hand, each over a row that held before.
        const auto target = [&] {
            Recordset r = Recordset::inMemory({to, {"last", FieldType::Integer, 0}});
            r.addNew();
            r.setValue(0, before);
            r.update();
            r.addNew();
            r.setValue(0, before);
            return r;
        };
        Recordset copied = target();
        Recordset byHand = target();
        bool copyFailed = false, handFailed = false;
        try {
            copied.setValues(source, {{1, 0}});
            copied.update();
        } catch (const DbError&) {
            copyFailed = true;
        }
        try {
            byHand.setValue(0, source.value(1));
            byHand.update();
        } catch (const DbError&) {
            handFailed = true;
        }
        QCOMPARE(copyFailed, handFailed);
        if (copyFailed)
            return;
        QCOMPARE(copied.value(0).metaType(), byHand.value(0).metaType());
        QCOMPARE(copied.value(0), byHand.value(0));
        QCOMPARE(copied.isNull(to.name), byHand.isNull(to.name));
        // The row before keeps its value.
        copied.moveFirst();
        byHand.moveFirst();
        QCOMPARE(copied.value(0), byHand.value(0));
        QCOMPARE(copied.isNull(to.name), before.isNull());
    }

    // Texts changed to shorter and longer ones, and to other types of value, leave the other
    // rows as they were.
    void changedTextsLeaveOtherRows() {
        Recordset rs = Recordset::inMemory(everyType());
        const QStringList names = {QStringLiteral("first"), QStringLiteral("second"),
                                   QStringLiteral("third")};
        for (const QString& name : names) {
            rs.addNew();
            rs.setValue(u"memo", name);
            rs.update();
        }
        rs.setAbsolutePosition(2);
        for (const QString& memo :
             {QStringLiteral("2nd"), QStringLiteral("the second row, longer now"),
              QStringLiteral("zweite Zeile – länger"), QStringLiteral("two")}) {
            rs.setValue(u"memo", memo);
            rs.update();
            QCOMPARE(rs.text(u"memo"), memo);
            rs.moveFirst();
            QCOMPARE(rs.text(u"memo"), names[0]);
            rs.moveLast();
            QCOMPARE(rs.text(u"memo"), names[2]);
            rs.setAbsolutePosition(2);
        }
        rs.setValue(u"memo", QVariant());
        rs.update();
        QVERIFY(rs.isNull(u"memo"));
        rs.setValue(u"memo", QStringLiteral("back"));
        rs.cancelUpdate();
        QVERIFY(rs.isNull(u"memo"));
    }

    // Record sets of many fields find names through a hash: every spelling of a name, the first
    // of two fields of one name, letters beyond ASCII.
    void manyFieldsByName() {
        FieldList fields;
        for (int i = 0; i < 40; ++i)
            fields.append({QStringLiteral("col%1").arg(i), FieldType::Integer, 0});
        fields.append({QStringLiteral("Col7"), FieldType::Integer, 0});
        fields.append({QStringLiteral("Größe"), FieldType::Text, 10});
        fields.append({QStringLiteral("x"), FieldType::Text, 10});
        fields.append({QStringLiteral("PayType"), FieldType::Text, 10});
        Recordset rs = Recordset::inMemory(fields);
        for (int i = 0; i < 40; ++i) {
            QCOMPARE(rs.fieldIndex(QStringLiteral("col%1").arg(i)), i);
            QCOMPARE(rs.fieldIndex(QStringLiteral("COL%1").arg(i)), i);
        }
        QCOMPARE(rs.fieldIndex(u"cOL7"), 7);
        QCOMPARE(rs.fieldIndex(u"GRÖSSE"), -1);
        QCOMPARE(rs.fieldIndex(u"GRÖßE"), 41);
        QCOMPARE(rs.fieldIndex(u"größe"), 41);
        QCOMPARE(rs.fieldIndex(u"X"), 42);
        QCOMPARE(rs.fieldIndex(u"paytype"), 43);
        QCOMPARE(rs.fieldIndex(u"col40"), -1);
        QCOMPARE(rs.fieldIndex(u""), -1);
        QCOMPARE(rs.fieldIndex(u"paytypes"), -1);
        rs.addNew();
        rs.setValue(u"PAYTYPE", QStringLiteral("CHECK"));
        QCOMPARE(rs.text(u"paytype"), QStringLiteral("CHECK"));
    }

    // A name asked for again from the same characters is found again, also when its buffer now
    // spells another name, or none.
    void namesAskedAgainFromOneBuffer() {
        FieldList fields;
        for (int i = 0; i < 12; ++i)
            fields.append({QStringLiteral("col%1").arg(i), FieldType::Integer, 0});
        Recordset rs = Recordset::inMemory(fields);
        QString name = QString::fromLatin1("col1");  // a buffer of its own, changed in place
        const QChar* buffer = name.constData();
        const struct {
            const char* spelling;
            int index;
        } asked[] = {{"col1", 1}, {"col2", 2}, {"COL2", 2}, {"colx", -1}, {"col3", 3}, {"col3", 3}};
        for (const auto& a : asked) {
            for (int k = 0; k < 4; ++k)
                name[k] = QLatin1Char(a.spelling[k]);
            QCOMPARE(name.constData(), buffer);
            QCOMPARE(rs.fieldIndex(name), a.index);
            if (a.index >= 0)
                QCOMPARE(rs.fieldIndex(QStringView(name)), a.index);
        }
    }

    // Names written as literals lie in the program's read-only data, which nothing changes:
    // text on the heap or the stack does not, nor does a range that runs past a literal's
    // segment into whatever follows it.
    void literalsLieInReadOnlyData() {
        static const char16_t kLiteral[] = u"uid";
        QVERIFY(liesInReadOnlyImage(kLiteral, sizeof kLiteral));
        QVERIFY(liesInReadOnlyImage(u"since", 5 * sizeof(char16_t)));
        const QString heap = QString::fromLatin1("uid");
        QVERIFY(!liesInReadOnlyImage(heap.constData(), 3 * sizeof(char16_t)));
        char16_t stack[] = {u'u', u'i', u'd'};
        QVERIFY(!liesInReadOnlyImage(stack, sizeof stack));
        QVERIFY(!liesInReadOnlyImage(nullptr, 1));
        QVERIFY(!liesInReadOnlyImage(kLiteral, std::size_t(1) << 40));
    }

    // Literal names row after row, spelled as their fields or not, and a name from a buffer of
    // the same characters in between: each finds its field, and the literal spelled otherwise
    // than its field still finds that field (and no other) once the buffer's name is kept.
    void literalNamesRowAfterRow() {
        Recordset rs = Recordset::inMemory({{QStringLiteral("uid"), FieldType::Text, 10},
                                            {QStringLiteral("Onso"), FieldType::Integer, 0},
                                            {QStringLiteral("onhand"), FieldType::Integer, 0}});
        for (int r = 0; r < 3; ++r) {
            rs.addNew();
            rs.setValue(0, QStringLiteral("IT%1").arg(r));
            rs.setValue(1, r);
            rs.setValue(2, 10 + r);
            rs.update();
        }
        QString buffer = QString::fromLatin1("onso");
        int r = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
            QCOMPARE(rs.text(u"uid"), QStringLiteral("IT%1").arg(r));
            QCOMPARE(rs.toInt(u"onso"), r);  // spelled otherwise than its field
            QCOMPARE(rs.toInt(u"Onso"), r);
            QCOMPARE(rs.toInt(buffer), r);
            QCOMPARE(rs.toInt(u"onhand"), 10 + r);
            buffer[1] = r % 2 ? QLatin1Char('n') : QLatin1Char('N');
        }
        QCOMPARE(r, 3);
        QCOMPARE(rs.fieldIndex(u"onsox"), -1);
    }

    // Names handed over otherwise than as literals: a buffer holding a shorter name, an array
    // with no terminating zero, a pointer; and a literal with a zero inside, which names the text
    // before the zero as QStringView measures it. Each finds the field it spells.
    void namesFromArrays() {
        Recordset rs = Recordset::inMemory({{QStringLiteral("uid"), FieldType::Text, 10},
                                            {QStringLiteral("u"), FieldType::Integer, 0}});
        rs.addNew();
        rs.setValue(0, QStringLiteral("IT1"));
        rs.setValue(1, 7);
        rs.update();
        rs.moveFirst();
        char16_t buffer[16] = {};
        buffer[0] = u'u';
        QCOMPARE(rs.toInt(QStringView(buffer)), 7);
        buffer[1] = u'i';
        buffer[2] = u'd';
        QCOMPARE(rs.text(QStringView(buffer)), QStringLiteral("IT1"));
        const char16_t unterminated[] = {u'u', u'i', u'd'};
        QCOMPARE(rs.text(QStringView(unterminated)), QStringLiteral("IT1"));
        const char16_t* pointer = buffer;
        QCOMPARE(rs.fieldIndex(pointer), 0);
        QCOMPARE(rs.toInt(u"u\0id"), 7);
    }

    // Fields asked for by name row after row, the names' characters the same each time: each
    // name finds its field in any order, also with more names than are kept as found.
    void namesAskedRowAfterRow_data() {
        QTest::addColumn<int>("fields");
        QTest::addColumn<QList<int>>("asked");  // the fields asked for in a row, in order
        QTest::newRow("in order") << 10 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("twice each") << 4 << QList<int>{0, 0, 1, 1, 2, 3, 3, 2};
        QTest::newRow("few of many") << 40 << QList<int>{39, 3, 17};
        QList<int> all, reversed;
        for (int i = 0; i < 40; ++i) {
            all.append(i);
            reversed.prepend(i);
        }
        QTest::newRow("more than are kept") << 40 << all;
        QTest::newRow("more than are kept, backwards") << 40 << reversed;
        QTest::newRow("more than are kept, then again") << 40 << all + QList<int>{5, 6, 5, 39};
    }

    void namesAskedRowAfterRow() {
        QFETCH(int, fields);
        QFETCH(QList<int>, asked);
        FieldList list;
        QStringList names;  // each name's characters stay where they are
        for (int i = 0; i < fields; ++i) {
            names.append(QStringLiteral("f%1").arg(i));
            list.append({QStringLiteral("F%1").arg(i), FieldType::Integer, 0});
        }
        Recordset rs = Recordset::inMemory(list);
        constexpr int kRows = 3;
        for (int r = 0; r < kRows; ++r) {
            rs.addNew();
            for (int i = 0; i < fields; ++i)
                rs.setValue(i, r * 100 + i);
            rs.update();
        }
        int r = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
            for (const int i : asked) {
                QCOMPARE(rs.fieldIndex(names[i]), i);
                QCOMPARE(rs.toInt(names[i]), r * 100 + i);
            }
        }
        QCOMPARE(r, kRows);
    }

    // Texts of one field read row after row, some kept by the caller: each read gives its row's
    // text, and a text kept stays as it was read, whichever reader gave it.
    void textsKeptAcrossRows_data() {
        QTest::addColumn<int>("reader");
        QTest::newRow("text by name") << 0;
        QTest::newRow("value by name") << 1;
        QTest::newRow("value by position") << 2;
    }
    void textsKeptAcrossRows() {
        QFETCH(int, reader);
        const QStringList texts = {QStringLiteral("IT1001"),
                                   QStringLiteral("IT1002"),
                                   QStringLiteral("IT100"),
                                   QStringLiteral("Item number 1003"),
                                   QStringLiteral("Ünal"),
                                   QStringLiteral("IT1004"),
                                   QString(),
                                   QStringLiteral("IT1005")};
        Recordset rs = Recordset::inMemory(everyType());
        for (const QString& t : texts) {
            rs.addNew();
            rs.setValue(u"memo", t.isNull() ? QVariant() : QVariant(t));
            rs.update();
        }
        const int memo = rs.fieldIndex(u"memo");
        // The value as the reader hands it out, kept as it is.
        const auto read = [&]() -> QVariant {
            switch (reader) {
                case 0:
                    return rs.text(u"memo");
                case 1:
                    return rs.value(u"memo");
                default:
                    return rs.value(memo);
            }
        };
        for (int keepEvery = 1; keepEvery <= 3; ++keepEvery) {
            QVariantList kept;
            int r = 0;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
                QCOMPARE(read().toString(), texts[r]);
                if (reader > 0)
                    QCOMPARE(read().isNull(), texts[r].isNull());
                if (r % keepEvery == 0)
                    kept.append(read());
                QCOMPARE(read().toString().size(), texts[r].size());
            }
            for (qsizetype k = 0; k < kept.size(); ++k)
                QCOMPARE(kept[k].toString(), texts[k * keepEvery]);
        }
    }

    // One row's text read through value(i) over and over, far more often than a block of
    // texts holds, some of the reads kept and the text changed now and then (longer, shorter,
    // empty, not ASCII, longer than a block): each read gives the text as it stands, and every
    // text kept stays as it was read.
    void textReadOverAndOverOnOneRow_data() {
        QTest::addColumn<int>("keepEvery");
        QTest::newRow("none kept") << 0;
        QTest::newRow("every read kept") << 1;
        QTest::newRow("every seventh kept") << 7;
    }
    void textReadOverAndOverOnOneRow() {
        QFETCH(int, keepEvery);
        const QStringList texts = {QStringLiteral("IT1001"),
                                   QStringLiteral("Item number 1002"),
                                   QString(),
                                   QStringLiteral("Ünal"),
                                   QString(3000, u'z'),
                                   QStringLiteral("x")};
        Recordset rs = Recordset::inMemory({{"memo", FieldType::LongText, 0}});
        rs.addNew();
        rs.setValue(0, texts[0]);
        rs.update();
        QList<std::pair<QVariant, QString>> kept;
        for (int k = 0; k < 3000; ++k) {
            const QString& now = texts[(k / 100) % texts.size()];
            if (k % 100 == 0) {
                rs.setValue(0, now);
                rs.update();
            }
            const QVariant v = rs.value(0);
            QCOMPARE(v.toString(), now);
            if (keepEvery > 0 && k % keepEvery == 0)
                kept.append({v, now});
        }
        for (const auto& [v, as] : kept)
            QCOMPARE(v.toString(), as);
    }

    // A field's text view reads as its text row after row, whatever the field's type and the
    // value (Null, empty, not ASCII), and after the row is changed.
    void textViewsReadAsTexts_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QVariant>("changed");
        const QVariantList texts = {QStringLiteral("IT1001"),
                                    QStringLiteral("IT1002"),
                                    QStringLiteral("IT1002"),
                                    QStringLiteral("IT100"),
                                    QStringLiteral("Ünal"),
                                    QStringLiteral("Ünal"),
                                    QVariant(),
                                    QStringLiteral(""),
                                    QStringLiteral("IT1005")};
        QTest::newRow("text") << "name" << texts << QVariant(QStringLiteral("IT9"));
        QTest::newRow("long text")
            << "memo"
            << (QVariantList(texts)
                << QStringLiteral("A text of more than sixteen characters") << QStringLiteral("x"))
            << QVariant(QStringLiteral("Ärger"));
        QTest::newRow("amount") << "total"
                                << QVariantList{QVariant::fromValue(Money::fromRaw(125000)),
                                                QVariant::fromValue(Money::fromRaw(125000)),
                                                QVariant(),
                                                QVariant::fromValue(Money::fromRaw(-70000))}
                                << QVariant::fromValue(Money::fromRaw(10000));
        QTest::newRow("whole number")
            << "qty" << QVariantList{1, 1, 22, QVariant(), -7} << QVariant(5);
        QTest::newRow("date") << "day"
                              << QVariantList{QDate(2005, 3, 31), QVariant(), QDate(2004, 2, 29)}
                              << QVariant(QDate(2006, 1, 1));
    }

    void textViewsReadAsTexts() {
        QFETCH(QString, field);
        QFETCH(QVariantList, values);
        QFETCH(QVariant, changed);
        Recordset rs = Recordset::inMemory(everyType());
        for (const QVariant& v : values) {
            rs.addNew();
            rs.setValue(field, v);
            rs.update();
        }
        const auto check = [&] {
            const QString text = rs.text(field);
            QCOMPARE(rs.textView(field).isNull(), text.isNull());
            QCOMPARE(rs.textView(field), QStringView(text));
        };
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            check();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            check();
            rs.setValue(field, changed);
            check();
            rs.update();
            check();
        }
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            check();
    }

    // Texts read row after row: a text like the last one read is read as it is stored, and a
    // text kept by the caller stays as it was when its row is changed.
    void repeatedTextsReadAsStored() {
        Recordset rs = Recordset::inMemory(everyType());
        const QStringList memos = {QStringLiteral("Los Angeles"),
                                   QStringLiteral("Los Angeles"),
                                   QStringLiteral("Los Angelez"),
                                   QStringLiteral("Los Ángeles"),
                                   QStringLiteral("los angeles"),
                                   QString(),
                                   QStringLiteral("Los Angeles, a text of more than sixteen")};
        for (const QString& memo : memos) {
            rs.addNew();
            rs.setValue(u"memo", memo.isNull() ? QVariant() : QVariant(memo));
            rs.update();
        }
        for (int pass = 0; pass < 2; ++pass) {
            rs.moveFirst();
            for (const QString& memo : memos) {
                QCOMPARE(rs.text(u"memo"), memo.isNull() ? QString() : memo);
                rs.moveNext();
            }
        }
        rs.moveFirst();
        const QString kept = rs.text(u"memo");
        rs.setValue(u"memo", QStringLiteral("Los Altos!!"));
        rs.update();
        QCOMPARE(rs.text(u"memo"), QStringLiteral("Los Altos!!"));
        QCOMPARE(kept, QStringLiteral("Los Angeles"));
        rs.moveNext();
        QCOMPARE(rs.text(u"memo"), QStringLiteral("Los Angeles"));
    }

    // Texts read through value(i), kept, whatever then becomes of their record set: each stays
    // as it was read, the rows read as they are, and once the record sets are gone the texts
    // kept hold every reference to their characters between them (none left over, none short).
    void keptTextsHoldTheirOwnReferences_data() {
        QTest::addColumn<QString>("path");
        for (const char* path :
             {"destroyed", "moved from", "move-assigned over", "copied", "copy-assigned over",
              "edited", "added", "cancelled", "deleted", "kept by another thread"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void keptTextsHoldTheirOwnReferences() {
        QFETCH(QString, path);
        // More texts of a field than references are counted ahead at a time.
        constexpr int kRows = 1500;
        std::vector<QString> names, memos;  // each row's, as it is
        for (int r = 0; r < kRows; ++r) {
            names.push_back(manyName(r));
            memos.push_back(manyMemo(r));
        }
        struct Kept {
            QVariant value;
            QString text;
            QString as;
        };
        std::vector<Kept> kept;
        const int name = 0, memo = 1;
        const auto readAll = [&](Recordset& rs, int keepEvery) {
            int r = 0;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
                for (const int f : {name, memo}) {
                    const QString& as = (f == name ? names : memos)[std::size_t(r)];
                    const QVariant v = rs.value(f);
                    QCOMPARE(v.isNull(), as.isNull());
                    QCOMPARE(v.toString(), as);
                    if ((r + f) % keepEvery == 0)
                        kept.push_back({v, v.toString(), as});
                }
            }
            QCOMPARE(r, int(names.size()));
        };
        // The current row, row r, read as it is now, without the cursor moved.
        const auto readHere = [&](Recordset& rs, int r) {
            QCOMPARE(rs.value(name).toString(), names[std::size_t(r)]);
            QCOMPARE(rs.value(memo).toString(), memos[std::size_t(r)]);
        };
        {
            std::optional<Recordset> rs(manyTexts(kRows));
            readAll(*rs, 3);
            if (path == QLatin1String("moved from")) {
                Recordset to = std::move(*rs);
                QCOMPARE(rs->recordCount(), 0);
                readAll(to, 5);
            } else if (path == QLatin1String("move-assigned over")) {
                Recordset other = manyTexts(kRows);
                readAll(other, 4);
                other = std::move(*rs);
                readAll(other, 5);
                readAll(*rs, 6);
            } else if (path == QLatin1String("copied")) {
                Recordset copy = *rs;
                readAll(copy, 5);
                rs.reset();
                readAll(copy, 7);
            } else if (path == QLatin1String("copy-assigned over")) {
                Recordset other = manyTexts(kRows);
                readAll(other, 4);
                other = *rs;
                readAll(other, 5);
            } else if (path == QLatin1String("edited")) {
                rs->setAbsolutePosition(11);
                readHere(*rs, 10);
                rs->setValue(memo, QVariant(QStringLiteral("Changed")));
                rs->update();
                memos[10] = QStringLiteral("Changed");
                readHere(*rs, 10);
                rs->moveNext();
                readHere(*rs, 11);
                rs->setValue(name, QStringLiteral("Changed too"));
                rs->update();
                names[11] = QStringLiteral("Changed too");
                readHere(*rs, 11);
                readAll(*rs, 5);
            } else if (path == QLatin1String("added")) {
                rs->moveLast();
                readHere(*rs, kRows - 1);
                rs->addNew();
                rs->setValue(name, QStringLiteral("Added"));
                rs->setValue(memo, QString(2000, QLatin1Char('y')));
                rs->update();
                names.push_back(QStringLiteral("Added"));
                memos.push_back(QString(2000, QLatin1Char('y')));
                readHere(*rs, kRows);
                readAll(*rs, 5);
            } else if (path == QLatin1String("cancelled")) {
                rs->setAbsolutePosition(4);
                readHere(*rs, 3);
                rs->setValue(memo, QStringLiteral("Not kept"));
                QCOMPARE(rs->value(memo).toString(), QStringLiteral("Not kept"));
                rs->cancelUpdate();
                readHere(*rs, 3);
                rs->addNew();
                rs->setValue(memo, QStringLiteral("Not added"));
                QCOMPARE(rs->value(memo).toString(), QStringLiteral("Not added"));
                rs->cancelUpdate();
                readHere(*rs, kRows - 1);
                readAll(*rs, 5);
            } else if (path == QLatin1String("deleted")) {
                rs->setAbsolutePosition(6);
                readHere(*rs, 5);
                rs->deleteRecord();
                names.erase(names.begin() + 5);
                memos.erase(memos.begin() + 5);
                readHere(*rs, 5);
                readAll(*rs, 5);
            } else if (path == QLatin1String("kept by another thread")) {
                // Handed over: the other thread reads them and lets half of them go while
                // this one reads on.
                std::vector<Kept> handed = std::move(kept);
                kept.clear();
                int wrong = 0;
                std::thread other([&handed, &wrong] {
                    for (std::size_t k = 0; k < handed.size(); ++k) {
                        const QVariant copy = handed[k].value;
                        if (copy.toString() != handed[k].as || handed[k].text != handed[k].as)
                            ++wrong;
                        if (k % 2 == 0)
                            handed[k] = Kept{};
                    }
                });
                readAll(*rs, 2);
                readAll(*rs, 3);
                other.join();
                QCOMPARE(wrong, 0);
                for (Kept& k : handed) {
                    if (k.value.isValid())
                        kept.push_back(std::move(k));
                }
            }
            if (QTest::currentTestFailed())
                return;
        }
        // The keepers of each block of characters.
        const auto header = [](const QString& s) {
            return const_cast<QString::DataPointer&>(s.data_ptr()).d_ptr();
        };
        const auto textOf = [](const QVariant& v) -> const QString* {
            return v.metaType() == QMetaType::fromType<QString>()
                       ? static_cast<const QString*>(v.constData())
                       : nullptr;
        };
        std::map<const void*, int> keepers;
        for (const Kept& k : kept) {
            if (const QString* t = textOf(k.value); t && header(*t))
                ++keepers[header(*t)];
            if (header(k.text))
                ++keepers[header(k.text)];
        }
        for (const Kept& k : kept) {
            QCOMPARE(k.value.toString(), k.as);
            QCOMPARE(k.text, k.as);
            if (const QString* t = textOf(k.value); t && header(*t))
                QCOMPARE(header(*t)->ref_.loadRelaxed(), keepers[header(*t)]);
        }
        // Each grown by its keeper: the others stay.
        for (Kept& k : kept)
            k.text.append(QStringLiteral(" and more"));
        for (const Kept& k : kept) {
            QCOMPARE(k.value.toString(), k.as);
            QCOMPARE(k.text, k.as + QStringLiteral(" and more"));
        }
    }

    // Short texts kept, each read after a long one that was let go: each keeps no more than a
    // stretch of texts, not the long one's characters.
    void shortTextsKeptAfterLongOnes() {
        Recordset rs = Recordset::inMemory({{"memo", FieldType::LongText, 0}});
        const QStringList memos = {QString(100000, QLatin1Char('x')), QStringLiteral("short"),
                                   QString(50000, QLatin1Char('y')), QStringLiteral("other")};
        for (const QString& memo : memos) {
            rs.addNew();
            rs.setValue(0, memo);
            rs.update();
        }
        QStringList kept;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QString memo = rs.value(0).toString();
            if (memo.size() < 100)
                kept.append(memo);
        }
        QCOMPARE(kept, QStringList({QStringLiteral("short"), QStringLiteral("other")}));
        for (QString& memo : kept)
            QVERIFY2(
                memo.data_ptr().d_ptr()->constAllocatedCapacity() < 10000,
                qPrintable(QString::number(memo.data_ptr().d_ptr()->constAllocatedCapacity())));
    }
};

QTEST_GUILESS_MAIN(TestRecordset)
#include "tst_recordset.moc"
