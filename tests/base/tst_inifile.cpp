/*
 * Checks reading, writing and removing entries of INI files through IniFile, and finding files
 * whose names differ from the asked name in case. init gives each test row an empty folder of its
 * own, so no row sees what another wrote. The table-driven tests put exact bytes on disk, make a
 * call, then compare the answer and often the whole file, which also catches changes to lines the
 * call had no business with. The later tests set several objects, threads or another user on the
 * same path and check what each gets to see.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>

#include "base/ConfigPaths.h"
#include "base/IniFile.h"
#include "tests/support/OtherUser.h"

namespace {

// Returns void because QVERIFY2 and QCOMPARE leave with a plain return. A failure here ends only
// this helper: the test is marked failed, but its remaining lines still run. The bytes go out
// untranslated, so CR and LF arrive as given, and the QFile going out of scope flushes them before
// any reader opens the file.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file that cannot be opened gives the same empty array as an empty file, so tests about a
// file's absence ask QFile::exists instead.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Qt Test finds the private slots through the meta-object: a slot ending in _data fills the table
// for the slot of the same name without that ending, and init runs before each row, not once per
// table.
class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    void init();

    void namesMatchWithoutRegardToCase_data();
    void namesMatchWithoutRegardToCase();
    void missingKeyReadsAsDefault_data();
    void missingKeyReadsAsDefault();
    void valuesAreTrimmedAndUnquoted_data();
    void valuesAreTrimmedAndUnquoted();
    void longValuesAreCut_data();
    void longValuesAreCut();
    void missingFileReadsAsEmpty();
    void writeCreatesFileSectionAndKey();
    void severalKeysInOneWrite();
    void writeKeepsTheRestOfTheFile_data();
    void writeKeepsTheRestOfTheFile();
    void removeKeepsTheRestOfTheFile_data();
    void removeKeepsTheRestOfTheFile();
    void sectionsAndKeysListed();
    void privateProfileCases_data();
    void privateProfileCases();
    void windows1252FilesRead_data();
    void windows1252FilesRead();
    void otherWritersChangesSeenAtOnce();
    void readsAtOneMomentKeepTheFirstRead();
    void concurrentWritersLoseNothing();
    void resolvesNamesWithoutRegardToCase_data();
    void resolvesNamesWithoutRegardToCase();
    void resolvesInFolderThatCannotBeListed_data();
    void resolvesInFolderThatCannotBeListed();

private:
    // Owns the current row's folder; giving it a new one deletes the old folder with everything in
    // it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Lies inside m_dir, so it is good only until the next init. The file itself is not there
    // until a test writes it.
    QString m_path;
};

// Makes the folder but no INI file: missingFileReadsAsEmpty and writeCreatesFileSectionAndKey
// depend on starting without one.
void TestIniFile::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("veskacc.ini"));
}

void TestIniFile::namesMatchWithoutRegardToCase_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("as written") << "Access"
                                << "DBName"
                                << "/data/tovandata.tdb";
    QTest::newRow("lower") << "access"
                           << "dbname"
                           << "/data/tovandata.tdb";
    QTest::newRow("upper") << "ACCESS"
                           << "DBNAME"
                           << "/data/tovandata.tdb";
    QTest::newRow("name with a blank") << "main window"
                                       << "LAST USER"
                                       << "ADMIN";
    // The file has [Po] before [PO]. Asking for PO gives REGPO from [Po] and not "second" from the
    // exactly spelled [PO]: the order in the file decides, not the closer spelling.
    QTest::newRow("Po is PO") << "PO"
                              << "format"
                              << "REGPO";
    QTest::newRow("first of two sections") << "po"
                                           << "Format"
                                           << "REGPO";
    // Extra=x stands only in [PO], the second section of the name. The empty result shows that a
    // key missing from the first section is not looked for in the next.
    QTest::newRow("only the first section counts") << "Po"
                                                   << "Extra"
                                                   << "";
    QTest::newRow("key of another section") << "Po"
                                            << "DBName"
                                            << "";
}

void TestIniFile::namesMatchWithoutRegardToCase() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    writeBytes(m_path,
               "[Access]\nDBName=/data/tovandata.tdb\n[Main Window]\nLast User=ADMIN\n"
               "[Po]\nFormat=REGPO\n[PO]\nFormat=second\nExtra=x\n");
    QCOMPARE(IniFile(m_path).value(section, key), expected);
}

// The present column is needed because a value alone cannot tell a stored empty value from a
// missing key whose default is empty.
void TestIniFile::missingKeyReadsAsDefault_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("present");
    // The file has "araged.exe=" with nothing after the sign: the key counts as there, so the
    // answer is empty and not dflt.
    QTest::newRow("empty value is not missing") << "Running"
                                                << "araged.exe"
                                                << "dflt"
                                                << "" << true;
    QTest::newRow("missing key") << "Running"
                                 << "other.exe"
                                 << "dflt"
                                 << "dflt" << false;
    QTest::newRow("missing section") << "Freight"
                                     << "araged.exe"
                                     << "dflt"
                                     << "dflt" << false;
    QTest::newRow("default default is empty") << "Running"
                                              << "other.exe"
                                              << ""
                                              << "" << false;
}

void TestIniFile::missingKeyReadsAsDefault() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, defaultValue);
    QFETCH(QString, expected);
    QFETCH(bool, present);
    writeBytes(m_path, "[Running]\naraged.exe=\n");
    const IniFile ini(m_path);
    QCOMPARE(ini.value(section, key, defaultValue), expected);
    QCOMPARE(ini.contains(section, key), present);
    // No default is passed here, so the rows agree on an empty result whether the key is stored
    // empty or is missing.
    QCOMPARE(IniFile::read(m_path, section, key), QString());
}

void TestIniFile::valuesAreTrimmedAndUnquoted_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks around value") << QByteArray("k=  v  ") << "v";
    QTest::newRow("tabs around value") << QByteArray("k=\tv w\t") << "v w";
    QTest::newRow("blanks around key") << QByteArray("  k  =v") << "v";
    QTest::newRow("double quotes") << QByteArray("k=\"a b\"") << "a b";
    QTest::newRow("single quotes") << QByteArray("k='a b'") << "a b";
    // Shows the order of the steps: blanks outside the quotes go first, then the quotes, and what
    // was inside is not trimmed again, so the blanks around a survive.
    QTest::newRow("blanks inside quotes kept") << QByteArray("k= \" a \" ") << " a ";
    // Quotes come off only as a matching pair; a double quote closed by a single one is part of
    // the value.
    QTest::newRow("quotes that do not match") << QByteArray("k=\"a'") << "\"a'";
    // A single character is both the first and the last of the value, so a test of the two ends
    // alone would take it for a pair. It has to stay.
    QTest::newRow("a lone quote") << QByteArray("k=\"") << "\"";
    QTest::newRow("empty quotes") << QByteArray("k=\"\"") << "";
    // The line is split at its first equals sign, so a later one belongs to the value.
    QTest::newRow("equals sign in value") << QByteArray("k=a=b") << "a=b";
    // A semicolon starts a comment only at the beginning of a line, as "; DBType=2" does in
    // sectionsAndKeysListed.
    QTest::newRow("semicolon is no comment here") << QByteArray("k=x ; y") << "x ; y";
    // The test adds "\n" to each line, so this one ends in CR LF and the CR must not end up in the
    // value.
    QTest::newRow("windows line end") << QByteArray("k=v\r") << "v";
}

void TestIniFile::valuesAreTrimmedAndUnquoted() {
    QFETCH(QByteArray, line);
    QFETCH(QString, expected);
    writeBytes(m_path, "[S]\n" + line + "\n");
    QCOMPARE(IniFile(m_path).value("S", "k"), expected);
}

// Reading gives at most 254 characters. The rows stand on both sides of that limit: 254 comes back
// whole, 255 is the first length to lose a character.
void TestIniFile::longValuesAreCut_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expected");
    QTest::newRow("253") << 253 << 253;
    QTest::newRow("254") << 254 << 254;
    QTest::newRow("255") << 255 << 254;
    QTest::newRow("1000") << 1000 << 254;
}

void TestIniFile::longValuesAreCut() {
    QFETCH(int, length);
    QFETCH(int, expected);
    QString value;
    for (int i = 0; i < length; ++i) {
        // The running alphabet makes the place of the cut visible. With length 255 the last letter
        // is at index 254, and 254 % 26 = 20 makes it a u; that is the one lost, and the value
        // read ends in t.
        value += QChar(u'a' + i % 26);
    }
    QVERIFY(IniFile::write(m_path, "DunMessage", "Text", value));
    QVERIFY(readBytes(m_path).contains(value.toUtf8()));  // only reading cuts
    QCOMPARE(IniFile::read(m_path, "DunMessage", "Text"), value.left(expected));
}

void TestIniFile::missingFileReadsAsEmpty() {
    IniFile ini(m_path);
    QCOMPARE(ini.value("Access", "DBName", "dflt"), QString("dflt"));
    QVERIFY(!ini.contains("Access", "DBName"));
    QVERIFY(ini.sections().isEmpty());
    QVERIFY(ini.keys("Access").isEmpty());
    // Removing from a missing file succeeds, since what is to be gone is gone already, and it must
    // not create the file on the way, which the check of m_path below proves.
    QVERIFY(ini.removeKey("Access", "DBName"));
    QVERIFY(ini.removeSection("Access"));
    QVERIFY(!QFile::exists(m_path));

    // A write creates a missing file but not the folders above it: it returns false and leaves a
    // reason in errorString.
    IniFile inMissingFolder(m_dir->filePath("no/such/folder/veskacc.ini"));
    QVERIFY(!inMissingFolder.setValue("Access", "DBName", "x"));
    QVERIFY(!inMissingFolder.errorString().isEmpty());
}

void TestIniFile::writeCreatesFileSectionAndKey() {
    QVERIFY(IniFile::write(m_path, "Access", "DBName", "/data/tovandata.tdb"));
    // The first section of a new file has no blank line before it; the second write below adds
    // [Running] after one.
    QCOMPARE(readBytes(m_path), QByteArray("[Access]\nDBName=/data/tovandata.tdb\n"));

    IniFile ini(m_path);
    QVERIFY(ini.setValue("Running", "araged.exe", ""));
    QCOMPARE(readBytes(m_path),
             QByteArray("[Access]\nDBName=/data/tovandata.tdb\n\n[Running]\naraged.exe=\n"));
    QVERIFY(ini.contains("Running", "araged.exe"));
    // QString() equals any empty string in this comparison, so the check says that the stored
    // empty value won over dflt.
    QCOMPARE(ini.value("Running", "araged.exe", "dflt"), QString());
    QCOMPARE(ini.value("access", "dbname"), QString("/data/tovandata.tdb"));
    // Nothing of that name may stay beside the file once the writes are done.
    QVERIFY(!QFile::exists(m_path + ".lock"));
}

// Several keys of a section go in one write, each as setValue puts it; a bad name writes none.
void TestIniFile::severalKeysInOneWrite() {
    writeBytes(m_path, "[Customer]\nname=Old\n\n[Other]\nx=1\n");
    IniFile ini(m_path);
    // Name finds the existing "name" line, which keeps its place and its lower-case spelling, and
    // its value stops at the CR LF. Number is new and goes after the section's last entry, before
    // the blank line, so the file's order differs from the order passed in.
    QVERIFY(ini.setValues("Customer", {{"Number", "C1"}, {"Name", "Ann's Shop\r\nsecond line"}}));
    QCOMPARE(readBytes(m_path),
             QByteArray("[Customer]\nname=Ann's Shop\nNumber=C1\n\n[Other]\nx=1\n"));
    // The good pair stands before the one with the empty name, so a call that wrote pair by pair
    // would have stored C2 by the time it failed. C1 below shows that it did not.
    QVERIFY(!ini.setValues("Customer", {{"Number", "C2"}, {"", "x"}}));
    QCOMPARE(ini.value("Customer", "Number"), QString("C1"));
}

void TestIniFile::writeKeepsTheRestOfTheFile_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    // The new line goes behind the last line of the section that is not blank, so the two blank
    // lines still separate [A] from [B].
    QTest::newRow("new key at the end of its section")
        << QByteArray("[A]\nx=1\n\n\n[B]\ny=2\n") << "a"
        << "z"
        << "3" << QByteArray("[A]\nx=1\nz=3\n\n\n[B]\ny=2\n");
    QTest::newRow("new key in an empty section") << QByteArray("[A]\n[B]\n") << "A"
                                                 << "x"
                                                 << "1" << QByteArray("[A]\nx=1\n[B]\n");
    // The line is written anew: its indentation and the blanks around the equals sign go, while
    // the file's spelling DBName stays although dbname was asked for.
    QTest::newRow("existing key replaced in place, spelling kept")
        << QByteArray("[A]\n; note\n  DBName = old \nother=1\n") << "a"
        << "dbname"
        << "new" << QByteArray("[A]\n; note\nDBName=new\nother=1\n");
    QTest::newRow("comments and unknown lines kept")
        << QByteArray("; top\njunk before sections\n[A]\njunk line\n; c\nx=1\n[B]\n") << "B"
        << "y"
        << "2" << QByteArray("; top\njunk before sections\n[A]\njunk line\n; c\nx=1\n[B]\ny=2\n");
    QTest::newRow("new section at the end after a blank line")
        << QByteArray("[A]\nx=1\n") << "B"
        << "y"
        << "2" << QByteArray("[A]\nx=1\n\n[B]\ny=2\n");
    // The file already ends in a blank line, so no second one is added: the result is the same as
    // in the row above, which had none.
    QTest::newRow("new section after the file's own blank line")
        << QByteArray("[A]\nx=1\n\n") << "B"
        << "y"
        << "2" << QByteArray("[A]\nx=1\n\n[B]\ny=2\n");
    QTest::newRow("first of two sections of the same name")
        << QByteArray("[Po]\nx=1\n[PO]\nx=2\n") << "PO"
        << "x"
        << "9" << QByteArray("[Po]\nx=9\n[PO]\nx=2\n");
    // The added line takes the CR LF of the lines around it, so the file does not end up with
    // mixed line ends.
    QTest::newRow("windows line ends kept") << QByteArray("[A]\r\nx=1\r\n") << "A"
                                            << "y"
                                            << "2" << QByteArray("[A]\r\nx=1\r\ny=2\r\n");
    // The old last line must get its line end before the new one follows, or the two would run
    // together as "x=1y=2".
    QTest::newRow("last line without line end") << QByteArray("[A]\nx=1") << "A"
                                                << "y"
                                                << "2" << QByteArray("[A]\nx=1\ny=2\n");
    // Only the part before the break is stored. Written whole, "two" would become a line of its
    // own in the section.
    QTest::newRow("value ends at a line break") << QByteArray("[A]\n") << "A"
                                                << "m"
                                                << "one\ntwo" << QByteArray("[A]\nm=one\n");
    // Blanks and quotes go to the file untouched, but reading takes them off: by the rules of
    // valuesAreTrimmedAndUnquoted this value comes back as q. Such values do not survive a round
    // trip.
    QTest::newRow("value written as given") << QByteArray("[A]\n") << "A"
                                            << "m"
                                            << " 'q' " << QByteArray("[A]\nm= 'q' \n");
}

// The whole file is compared and not just the changed line, so a lost comment, a moved blank line
// or an altered line end fails the row.
void TestIniFile::writeKeepsTheRestOfTheFile() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    writeBytes(m_path, before);
    QVERIFY(IniFile::write(m_path, section, key, value));
    QCOMPARE(readBytes(m_path), after);
}

void TestIniFile::removeKeepsTheRestOfTheFile_data() {
    QTest::addColumn<QByteArray>("before");
    // Chooses between removeSection and removeKey; rows that remove a section leave the key empty,
    // as it is not used.
    QTest::addColumn<bool>("wholeSection");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("key") << QByteArray("[A]\n; c\nx=1\ny=2\n") << false << "a"
                         << "X" << QByteArray("[A]\n; c\ny=2\n");
    // X=2 stays in [a], yet the test then expects contains to say no: only the first section of
    // the name counts there too.
    QTest::newRow("key in the first section of the name")
        << QByteArray("[A]\nx=1\n[B]\nx=5\n[a]\nX=2\n") << false << "A"
        << "x" << QByteArray("[A]\n[B]\nx=5\n[a]\nX=2\n");
    // Asking to remove what is not there succeeds and leaves the file as it was.
    QTest::newRow("missing key") << QByteArray("[A]\nx=1\n") << false << "A"
                                 << "y" << QByteArray("[A]\nx=1\n");
    // A section reaches to the next header, so its comment and the blank line after it go as well,
    // and [C] still has one blank line before it.
    QTest::newRow("section with its lines")
        << QByteArray("; top\n[A]\nx=1\n\n[B]\n; c\ny=2\n\n[C]\nz=3\n") << true << "b"
        << "" << QByteArray("; top\n[A]\nx=1\n\n[C]\nz=3\n");
    QTest::newRow("first section of the name")
        << QByteArray("[A]\nx=1\n[B]\n[a]\ny=2\n") << true << "A"
        << "" << QByteArray("[B]\n[a]\ny=2\n");
}

void TestIniFile::removeKeepsTheRestOfTheFile() {
    QFETCH(QByteArray, before);
    QFETCH(bool, wholeSection);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);
    writeBytes(m_path, before);
    IniFile ini(m_path);
    QVERIFY(wholeSection ? ini.removeSection(section) : ini.removeKey(section, key));
    QCOMPARE(readBytes(m_path), after);
    // This holds because no row has the key twice in its section; a second one would show up after
    // the removal, as a row of privateProfileCases has it.
    if (!wholeSection) {
        QVERIFY(!ini.contains(section, key));
    }
}

void TestIniFile::sectionsAndKeysListed() {
    writeBytes(m_path,
               "[Access]\nDBName=1\n; DBType=2\nDBType=2\n[Running]\naraged.exe=\n"
               "[running]\nARAGED.EXE=5\nother.exe=\n[Access]\nBackup=x\n");
    const IniFile ini(m_path);
    // Sections come in file order, in their own spelling and with repeats, so the list cannot be
    // taken as a set of distinct names.
    QCOMPARE(ini.sections(), QStringList({"Access", "Running", "running", "Access"}));
    // The commented-out DBType line is not a key, and Backup is missing because it stands in the
    // second [Access].
    QCOMPARE(ini.keys("ACCESS"), QStringList({"DBName", "DBType"}));
    QCOMPARE(ini.keys("Running"), QStringList({"araged.exe"}));
    QVERIFY(ini.keys("Freight").isEmpty());
}

// How the platform's private-profile calls treat files of existing installations. Each row
// does one call on the file: result is what a read or a listing gives ("|" between names), and
// for a write or a removal what reading the key gives afterwards; after is the file then.
void TestIniFile::privateProfileCases_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");  // written value, or the read's default
    QTest::addColumn<QString>("result");
    QTest::addColumn<QByteArray>("after");

    // There is no LF anywhere in these bytes, so a reader that splits lines only at LF would take
    // the file for one long line.
    const QByteArray cr("[A]\rx=1\ry=2\r[B]\rz=3\r");
    QTest::newRow("CR line ends: read line by line") << cr << "read"
                                                     << "A"
                                                     << "y"
                                                     << ""
                                                     << "2" << cr;
    QTest::newRow("CR line ends: keys listed") << cr << "keys"
                                               << "A"
                                               << ""
                                               << ""
                                               << "x|y" << cr;
    QTest::newRow("CR line ends: kept on write")
        << cr << "write"
        << "B"
        << "w"
        << "4"
        << "4" << QByteArray("[A]\rx=1\ry=2\r[B]\rz=3\rw=4\r");
    QTest::newRow("CR line ends: last line without one") << QByteArray("[A]\rx=1") << "read"
                                                         << "A"
                                                         << "x"
                                                         << ""
                                                         << "1" << QByteArray("[A]\rx=1");

    QTest::newRow("bare key takes its value in place") << QByteArray("[A]\nx\ny=2\n") << "write"
                                                       << "a"
                                                       << "X"
                                                       << "1"
                                                       << "1" << QByteArray("[A]\nx=1\ny=2\n");
    // The bare line "  Path  " comes first, so it is the one that takes the value, losing its
    // blanks but keeping its capital. path=old stays behind it, unseen by reads, which stop at the
    // first match.
    QTest::newRow("bare key before a key line of that name")
        << QByteArray("[A]\n  Path  \npath=old\n") << "write"
        << "A"
        << "path"
        << "new"
        << "new" << QByteArray("[A]\nPath=new\npath=old\n");
    QTest::newRow("bare key of another section stays") << QByteArray("[A]\nx\n[B]\n") << "write"
                                                       << "B"
                                                       << "x"
                                                       << "1"
                                                       << "1" << QByteArray("[A]\nx\n[B]\nx=1\n");

    // Repeats a key within [A] (x and X) and the section itself (A and a), so one file serves to
    // show which occurrence is listed, read or removed.
    const QByteArray twice("[A]\nx=1\ny=2\nX=3\n[B]\nz=9\n[a]\nx=4\nw=5\n");
    QTest::newRow("sections listed with every occurrence") << twice << "sections"
                                                           << ""
                                                           << ""
                                                           << ""
                                                           << "A|B|a" << twice;
    QTest::newRow("keys listed with every occurrence") << twice << "keys"
                                                       << "A"
                                                       << ""
                                                       << ""
                                                       << "x|y|X" << twice;
    QTest::newRow("read finds the first key") << twice << "read"
                                              << "a"
                                              << "x"
                                              << ""
                                              << "1" << twice;
    QTest::newRow("read does not see the second section") << twice << "read"
                                                          << "A"
                                                          << "w"
                                                          << "none"
                                                          << "none" << twice;
    // Only x=1 goes. X=3 is now the first match, so reading x afterwards gives 3: a removed key
    // can still have a value.
    QTest::newRow("remove key: the first goes, the second shows")
        << twice << "removeKey"
        << "A"
        << "x"
        << ""
        << "3" << QByteArray("[A]\ny=2\nX=3\n[B]\nz=9\n[a]\nx=4\nw=5\n");
    // With the first [A] gone, [a] becomes the first section of the name, and w, hidden before,
    // reads as 5.
    QTest::newRow("remove section: the first goes, the second shows")
        << twice << "removeSection"
        << "A"
        << "w"
        << ""
        << "5" << QByteArray("[B]\nz=9\n[a]\nx=4\nw=5\n");

    // Only the end of the default is trimmed, tab included; its two leading blanks stay, unlike
    // those of a stored value, which is trimmed at both ends.
    QTest::newRow("default loses its trailing blanks") << twice << "read"
                                                       << "A"
                                                       << "missing"
                                                       << "  dflt \t "
                                                       << "  dflt" << twice;
    QTest::newRow("default of blanks is empty") << twice << "read"
                                                << "C"
                                                << "x"
                                                << "   "
                                                << "" << twice;
    // The key is there with an empty value, so the default is not used at all, trimmed or not.
    QTest::newRow("a stored value is not the default") << QByteArray("[A]\nx=\n") << "read"
                                                       << "A"
                                                       << "x"
                                                       << "dflt "
                                                       << "" << QByteArray("[A]\nx=\n");
}

void TestIniFile::privateProfileCases() {
    QFETCH(QByteArray, before);
    QFETCH(QString, call);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, result);
    QFETCH(QByteArray, after);
    writeBytes(m_path, before);
    IniFile ini(m_path);
    QString got;
    if (call == "read") {
        got = ini.value(section, key, value);
    } else if (call == "sections") {
        got = ini.sections().join('|');
    } else if (call == "keys") {
        got = ini.keys(section).join('|');
    } else {
        // The calls that change the file share the read below. An unknown word in the call column
        // would end up in removeSection, so new kinds of call need a branch of their own.
        if (call == "write") {
            QVERIFY(ini.setValue(section, key, value));
        } else if (call == "removeKey") {
            QVERIFY(ini.removeKey(section, key));
        } else {
            QVERIFY(ini.removeSection(section));
        }
        // Read through the object that made the change, so it must not answer from what it knew
        // before.
        got = ini.value(section, key);
    }
    QCOMPARE(got, result);
    // Rows that only read or list have the same bytes before and after, so this also proves that
    // reading does not touch the file.
    QCOMPARE(readBytes(m_path), after);
}

void TestIniFile::windows1252FilesRead_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("expected");
    QTest::newRow("latin-1 letter")
        << QByteArray("[S]\nk=Caf\xe9\n") << "S" << QString::fromUtf8("Caf\u00e9");
    // These bytes are where Windows-1252 and Latin-1 part: 0x80 is the euro sign in the first and
    // a control character in the second, so decoding as Latin-1 would fail here though it passes
    // the row above.
    QTest::newRow("0x80-0x9F punctuation")
        << QByteArray("[S]\nk=\x80 \x93q\x94 \x85 \x8a\x9f\n") << "S"
        << QString::fromUtf8("\u20ac \u201cq\u201d \u2026 \u0160\u0178");
    QTest::newRow("section name matched without regard to case")
        << QByteArray("[Caf\xe9]\nk=v\n") << QString::fromUtf8("CAF\u00c9") << "v";
    // The bytes C3 A9 would also decode as two Windows-1252 characters, so valid UTF-8 has to be
    // recognised first.
    QTest::newRow("utf-8 stays utf-8") << QByteArray("[S]\nk=Caf\xc3\xa9 \xe2\x82\xac\n") << "S"
                                       << QString::fromUtf8("Caf\u00e9 \u20ac");
    // The three bytes of the mark stand before the bracket; if they were kept as text, the first
    // line would not be seen as a header.
    QTest::newRow("utf-8 with byte order mark") << QByteArray("\xef\xbb\xbf[S]\nk=v\n") << "S"
                                                << "v";
}

void TestIniFile::windows1252FilesRead() {
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, expected);
    writeBytes(m_path, file);
    IniFile ini(m_path);
    QCOMPARE(ini.value(section, "k"), expected);
    // The same bytes in hand read as the file reads.
    QCOMPARE(IniFile::ofBytes(m_path, file).value(section, "k"), expected);

    // A write turns the file into UTF-8 without changing what it says.
    QVERIFY(ini.setValue(section, "added", QString::fromUtf8("\u00e9")));
    // An old byte left among the new ones, such as a lone 0xE9, would make the file invalid UTF-8,
    // and hasError reports that.
    QStringDecoder strict(QStringDecoder::Utf8);
    // Must be a QString and not auto: the decoder's call only prepares the work, and the
    // conversion to QString does it. hasError says nothing useful before that.
    const QString decoded = strict(readBytes(m_path));
    QVERIFY(!strict.hasError());
    QVERIFY(decoded.contains(expected));
    QCOMPARE(ini.value(section, "k"), expected);
    QCOMPARE(ini.value(section, "added"), QString::fromUtf8("\u00e9"));
}

void TestIniFile::otherWritersChangesSeenAtOnce() {
    // Made before the file exists and kept throughout, so each new value it returns comes from
    // noticing the file's change and not from a fresh object.
    const IniFile reader(m_path);
    IniFile writer(m_path);
    QCOMPARE(reader.value("Running", "araged.exe"), QString());
    QVERIFY(writer.setValue("Running", "araged.exe", "4711"));
    QCOMPARE(reader.value("Running", "araged.exe"), QString("4711"));

    // A file untouched for a long time is read once and then reused; a writer's replacement
    // (same size) is still noticed.
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // An hour back puts the file well past the time in which a second change could carry the same
    // time stamp.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(reader.value("Running", "araged.exe"), QString("4711"));
    QCOMPARE(reader.value("Running", "araged.exe"), QString("4711"));
    // 4711 and 4712 have the same length, so the file's size cannot give the change away.
    QVERIFY(writer.setValue("Running", "araged.exe", "4712"));
    QCOMPARE(reader.value("Running", "araged.exe"), QString("4712"));
    QVERIFY(writer.setValue("Running", "araged.exe", ""));
    QCOMPARE(reader.value("Running", "araged.exe", "dflt"), QString());
}

void TestIniFile::readsAtOneMomentKeepTheFirstRead() {
    IniFile writer(m_path);
    QVERIFY(writer.setValue("Options", "A", "1"));
    IniFile moment = IniFile::atOneMoment(m_path);
    QCOMPARE(moment.value("Options", "A"), QString("1"));
    // Another writer's change, even in the file's racy second, is not seen by the later reads.
    QVERIFY(writer.setValue("Options", "A", "2"));
    QVERIFY(writer.setValue("Options", "B", "3"));
    QCOMPARE(moment.value("Options", "A"), QString("1"));
    // B was added after the first read. Seeing it next to the old A would mix two states of the
    // file in one moment.
    QCOMPARE(moment.value("Options", "B", "none"), QString("none"));
    QVERIFY(!moment.contains("Options", "B"));
    // A write through the object reads the file afresh: nothing of the other writer is lost,
    // and the reads after it see both.
    QVERIFY(moment.setValue("Options", "C", "4"));
    // A reads as 2 and not 1: the write did not put the older values this object was holding back
    // into the file.
    QCOMPARE(moment.value("Options", "A"), QString("2"));
    QCOMPARE(moment.value("Options", "C"), QString("4"));
    QCOMPARE(IniFile::read(m_path, "Options", "B"), QString("3"));
    // A file missing at the first read stays missing for the moment's reads.
    const QString other = QFileInfo(m_path).dir().filePath("other.ini");
    const IniFile later = IniFile::atOneMoment(other);
    QCOMPARE(later.value("S", "K", "dflt"), QString("dflt"));
    QVERIFY(IniFile::write(other, "S", "K", "v"));
    QCOMPARE(later.value("S", "K", "dflt"), QString("dflt"));
    // Bytes read already are kept as atOneMoment keeps the file, whatever the file says later.
    const IniFile held = IniFile::ofBytes(other, "[S]\nK=held\n");
    QCOMPARE(held.value("S", "K"), QString("held"));
    QVERIFY(IniFile::write(other, "S", "K", "w"));
    QCOMPARE(held.value("S", "K"), QString("held"));
}

void TestIniFile::concurrentWritersLoseNothing() {
    constexpr int kKeys = 100;
    QAtomicInt failures = 0;
    QAtomicInt done = 0;
    const auto writerThread = [&](const QString& prefix) {
        // The prefix is captured by value because the parameter is gone when this lambda returns,
        // while the thread runs later. The counters and m_path are taken by reference and outlive
        // the threads, which are waited for below.
        return QThread::create([&, prefix] {
            // Each writer has its own object, so the two meet only at the file and not in shared
            // memory.
            IniFile ini(m_path);
            for (int i = 0; i < kKeys; ++i) {
                // Three sections, so that sections are created under contention too.
                const QString section = QStringLiteral("S%1").arg(i % 3);
                if (!ini.setValue(section, prefix + QString::number(i), QString::number(i))) {
                    // Counted here and compared in the main thread. A QVERIFY would return from
                    // this function and skip done.ref(), and the reader would keep looping.
                    failures.ref();
                }
                QThread::usleep(200);  // interleave with the other writer
            }
            done.ref();
        });
    };
    // A reader that never sees a key vanish: every version of the file it sees is whole.
    QAtomicInt shrinks = 0;
    std::unique_ptr<QThread> reader(QThread::create([&] {
        qsizetype seen = 0;
        // Ends once both writers have counted themselves done; a third writer would need this
        // number raised.
        while (done.loadAcquire() < 2) {
            // The section list and the keys may come from different versions of the file. As the
            // writers only add, the sum can still not fall unless a key was lost or a half-written
            // file was read.
            const IniFile ini(m_path);
            qsizetype count = 0;
            for (const QString& s : ini.sections()) {
                count += ini.keys(s).size();
            }
            if (count < seen) {
                shrinks.ref();
            }
            seen = qMax(seen, count);
        }
    }));
    std::unique_ptr<QThread> a(writerThread("a"));
    std::unique_ptr<QThread> b(writerThread("b"));
    // Started before the writers, so it may find no file yet; that counts as 0 keys and is no
    // shrinking.
    reader->start();
    a->start();
    b->start();
    // The writers are waited for first, since the reader stops only after both. The limit is in
    // milliseconds, so a writer that hangs gives a failure after a minute.
    QVERIFY(a->wait(60000));
    QVERIFY(b->wait(60000));
    QVERIFY(reader->wait(60000));

    QCOMPARE(failures.loadRelaxed(), 0);
    QCOMPARE(shrinks.loadRelaxed(), 0);
    const IniFile ini(m_path);
    for (const QString prefix : {"a", "b"}) {
        for (int i = 0; i < kKeys; ++i) {
            const QString section = QStringLiteral("S%1").arg(i % 3);
            // The default "lost" can equal no number, so a vanished key fails with a telling
            // message. The section is worked out as the writers did it: a4 is in S1, as 4 % 3 = 1.
            QCOMPARE(ini.value(section, prefix + QString::number(i), "lost"), QString::number(i));
        }
    }
    // sections lists repeats, so a count of 3 also shows that two writers creating the same
    // section at once did not both add it.
    QCOMPARE(ini.sections().size(), 3);
}

void TestIniFile::resolvesNamesWithoutRegardToCase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("upper-case file") << "veskacc.ini"
                                     << "VESKACC.INI";
    QTest::newRow("mixed case asked") << "VeskAcc.Ini"
                                      << "VESKACC.INI";
    QTest::newRow("folder") << "reports"
                            << "Reports";
    // Each part of the path is matched by itself: reports finds Reports, and VESKRPT.ini is then
    // looked for inside it.
    QTest::newRow("file in a folder") << "reports/VESKRPT.ini"
                                      << "Reports/veskRpt.INI";
    QTest::newRow("exact spelling wins") << "exact.ini"
                                         << "exact.ini";
    // Matches both exact.ini and EXACT.ini but neither exactly. Capitals sort before small
    // letters, so EXACT.ini is taken, and the choice does not hang on the order in which the
    // folder happens to list them.
    QTest::newRow("else first in name order") << "Exact.INI"
                                              << "EXACT.ini";
    // A name without a match comes back as asked, not empty, so the result can still serve as a
    // path.
    QTest::newRow("missing file as asked") << "veskorg.ini"
                                           << "veskorg.ini";
    QTest::newRow("missing folder as asked") << "Admodule/veskApp.ini"
                                             << "Admodule/veskApp.ini";
}

void TestIniFile::resolvesNamesWithoutRegardToCase() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const QDir dir(m_dir->path());
    QVERIFY(dir.mkdir("Reports"));
    // exact.ini and EXACT.ini have to be two files, so these rows need a file system that tells
    // case apart.
    for (const char* file : {"VESKACC.INI", "Reports/veskRpt.INI", "exact.ini", "EXACT.ini"}) {
        writeBytes(dir.filePath(file), "[S]\n");
    }
    QCOMPARE(resolveCaseInsensitive(m_dir->path(), name), m_dir->path() + "/" + expected);
}

// Without a listing, a file can be found only by trying names. The spellings in the folder itself
// are therefore regular ones, such as an ending in capitals, a name all in capitals or a capital
// first letter.
void TestIniFile::resolvesInFolderThatCannotBeListed_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("configuration in capitals") << "veskacc.ini"
                                               << "veskacc.INI";
    QTest::newRow("asked in capitals") << "VESKORG.INI"
                                       << "veskorg.INI";
    QTest::newRow("all capitals") << "ledger-install.ini"
                                  << "LEDGER-INSTALL.INI";
    QTest::newRow("folder") << "reports"
                            << "Reports";
    // Only the outer folder refuses to be listed. Reports can still be, so the irregular spelling
    // veskRpt.INI is found in it.
    QTest::newRow("file in a folder that lists") << "reports/VESKRPT.ini"
                                                 << "Reports/veskRpt.INI";
    QTest::newRow("exact spelling wins") << "exact.ini"
                                         << "exact.ini";
    QTest::newRow("else first in name order, as listed") << "Exact.INI"
                                                         << "EXACT.ini";
    QTest::newRow("missing file as asked") << "veskprt.ini"
                                           << "veskprt.ini";
}

// A folder the user may enter but not list (a shared program folder of mode 711) still finds
// its files under the spellings they have; what a listing would give, where it could list.
void TestIniFile::resolvesInFolderThatCannotBeListed() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // Where the other user reaches it.
    const otheruser::ReachableFolder reachable;
    if (!reachable.isValid())
        QSKIP(qPrintable(reachable.error()));
    const QString folder = reachable.filePath("program");
    const QDir dir(folder);
    QVERIFY(QDir().mkpath(folder + "/Reports"));
    for (const char* file : {"veskacc.INI", "veskorg.INI", "LEDGER-INSTALL.INI",
                             "Reports/veskRpt.INI", "exact.ini", "EXACT.ini"})
        writeBytes(dir.filePath(file), "[S]\n");
    // Asked first while the folder can still be listed, so that the same expected value is held
    // against both ways of finding the name.
    QCOMPARE(resolveCaseInsensitive(folder, name), folder + "/" + expected);
    // Entered by anyone, listed by no one (as root, the work runs as another user).
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0311), 0);
    // Set up right after the mode is changed, because QVERIFY, QCOMPARE and QSKIP all leave by
    // return. It is declared after reachable and so runs before that is destroyed: the folder can
    // be listed again when it is cleared away.
    const auto restore = qScopeGuard([&] { ::chmod(QFile::encodeName(folder).constData(), 0755); });
    // The work hands its answer back as bytes and the checks are made out here, in the test
    // function itself; an empty optional means that there was no answer.
    const std::optional<QByteArray> said = otheruser::run([&] {
        // Tries first whether the mode really keeps this user from listing. If it does not, the
        // lookup could use a listing and the row would prove nothing, so it is skipped below.
        DIR* listing = ::opendir(QFile::encodeName(folder).constData());
        if (listing) {
            ::closedir(listing);
            return QByteArray("listed");
        }
        return resolveCaseInsensitive(folder, name).toUtf8();
    });
    QVERIFY(said);
    if (*said == "listed")
        QSKIP("This user can list any folder (a capability that overrides permissions).");
    QCOMPARE(QString::fromUtf8(*said), folder + "/" + expected);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
