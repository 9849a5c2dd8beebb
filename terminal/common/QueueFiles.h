#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// The order queue between the radio terminal host and the remote order program: the three
// folders beside the programs, the names of an order's two files in each state, the order lines
// file and the customer file, and the renames that move a pair from one state to the next.
// Folder and file names are found without regard to case ("OrdQueue" is "ordqueue"). A rename
// never replaces a file: a rename onto a name that exists fails.
namespace queue {

inline constexpr char kQueueFolder[] = "ordqueue";
inline constexpr char kSavedFolder[] = "ordsaved";
inline constexpr char kVoidFolder[] = "ordvoid";

// The largest order lines file that is read: far above what a terminal order holds.
inline constexpr qint64 kMaxOrderFileSize = 1024 * 1024;

// The save stamp: local date and time "yyyyMMdd_HHmmss"; stampNow() of the program's clock.
QString stamp(const QDateTime& when);
QString stampNow();
// The stem of a queued order: stamp, "T", terminal number.
QString stem(const QString& stamp, int terminal);

// Work files in the program folder while an order is entered.
QString workOrderName(int terminal);     // Terminal<n>.txt
QString workCustomerName(int terminal);  // Terminal<n>info.txt
// A queued order.
QString queuedOrderName(const QString& stem);     // <stem>.ord
QString queuedCustomerName(const QString& stem);  // <stem>info.crd
// A posted order in the saved folder.
QString savedOrderName(const QString& stem);     // <stem>.txt
QString savedCustomerName(const QString& stem);  // <stem>info.txt
// A posted order that could not be filed: renamed in the queue folder.
QString backupOrderName(const QString& stem);     // <stem>.bak
QString backupCustomerName(const QString& stem);  // <stem>info.bak
// A voided order in the void folder.
QString voidOrderName(int terminal, const QString& stamp);     // Terminal<n>_<stamp>.txt
QString voidCustomerName(int terminal, const QString& stamp);  // Terminal<n>info_<stamp>.txt

// The stem of a queued order file name (the name without its four-character extension).
QString stemOf(const QString& orderFileName);
// The terminal number text of a queued name: the one character after the first "T"; empty
// when the name has none.
QString terminalOf(const QString& orderFileName);
// Whether a name is an order file's of the queue: "*.ord", the extension in any letter case,
// whatever its stem.
bool isOrderFileName(const QString& fileName);

// A folder of the program folder found without regard to case (the path as named when there
// is none).
QString folderIn(const QString& programFolder, const QString& folderName);

// One line of an order: the item number as written and the quantity (0 when the text after
// the TAB is not a number, or when there is no TAB).
struct OrderLine {
    QString item;
    double quantity = 0;
    bool operator==(const OrderLine&) const = default;
};

// Splits one line at its first TAB.
OrderLine parseOrderLine(QStringView line);
// Every line of an order lines file, in file order; an empty last line (after the last CR LF)
// is not a line. nullopt when the file cannot be read.
std::optional<QList<OrderLine>> readOrderLines(const QString& path);
// The lines of an order lines file's bytes, as readOrderLines reads them.
QList<OrderLine> parseOrderLines(const QByteArray& bytes);

// What tells a file that is still being written from one at rest: its size and its time of
// change.
struct FileStamp {
    qint64 size = -1;  // -1: no file
    qint64 modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of the file at path (a link followed); size -1 when there is none.
FileStamp stampOf(const QString& path);
// The stamp of the regular file at path, not through a link; nullopt when there is none.
std::optional<FileStamp> regularFileStamp(const QString& path);

// A queued order file read once for its posting: opened, its stamp taken from the opened file,
// read whole unless it is larger than maxSize.
struct OrderFileRead {
    int error = 0;                    // errno of what failed (ENOENT: no file), 0 when read
    std::optional<FileStamp> stamp;   // of the opened file; nullopt when it did not open
    std::optional<QByteArray> bytes;  // nullopt when not read
};
OrderFileRead readOrderFile(const QString& path, qint64 maxSize);
// Why a work file could not be written: the text, and the errno (FileMoves::diskFull tells a
// full disk).
struct WriteFailure {
    QString text;
    int cause = 0;
};
// Appends one line (item, TAB, quantity, CR LF) in the Windows ANSI code page, creating the
// file when it is missing. False when it cannot be written whole; the file then ends as before.
bool appendOrderLine(const QString& path, const QString& item, const QString& quantity,
                     WriteFailure* failure = nullptr);

// The customer file: section Customer, keys Number and Name.
struct OrderCustomer {
    QString number;
    QString name;
};
bool writeCustomer(const QString& path, const OrderCustomer& customer,
                   WriteFailure* failure = nullptr);
// nullopt when the file does not exist; a missing key reads as empty text.
std::optional<OrderCustomer> readCustomer(const QString& path);

// Moves a terminal's work files into the queue (save) or the void folder, the customer file
// first; stamp is the save stamp. The error text of the first move that failed, else empty
// (*cause, when given, its errno: diskFull() tells a full disk). A save moves both files or
// neither, and says so only once both are stored whole; a void moves each file it can.
QString queueWorkFiles(const QString& programFolder, int terminal, const QString& stamp,
                       int* cause = nullptr);
QString voidWorkFiles(const QString& programFolder, int terminal, const QString& stamp);
// Completes or undoes a move of a terminal's work files that a program ending part-way left
// (FileMoves::settleMove): for the host's start, before the work files are looked at.
void settleWorkFiles(const QString& programFolder, int terminal);

// Files a posted order's pair away, both files as one (movePair): into the saved folder, else
// (folder missing, a move refused, a full disk) renamed as .bak inside the queue folder, so that
// the order is not listed again; never one file here and the other there. *error (when given
// and not Saved) says why the saved folder did not take it. A filing that its program's end cut
// short is completed or undone by settlePostedPair.
enum class Filing { Saved, Backup, Failed };
Filing filePostedOrder(const QString& programFolder, const QString& stem, QString* error = nullptr);
// The same for a pair whose folders and names are known (a listing found them): the queue and
// saved folders as found, the order file's and the customer file's names in the queue folder.
Filing filePostedPair(const QString& queueFolder, const QString& savedFolder,
                      const QString& orderName, const QString& customerName,
                      QString* error = nullptr);

// A file name of the file system as text: the name itself when it is UTF-8 text, else with each
// byte that is not shown as \xNN (upper-case hex digits), and *exact false.
QString readableName(QByteArrayView name, bool* exact = nullptr);

// The queued order files of a folder that the listing takes, in the folder's own order: every
// regular file with an order file's name, whatever its stem or size (whether it can be posted
// is the poster's to tell); no links or folders.
QStringList listQueuedOrderFiles(const QString& queueFolder);

// One reading of a folder: the names of its entries in the folder's own order, each with
// whether it is a regular file (not a link), read from the folder itself without a look at
// each entry's file. Empty when the folder cannot be read (or does not exist).
class FolderListing {
public:
    static FolderListing read(const QString& folder);

    const QStringList& names() const { return m_names; }
    bool contains(const QString& name) const { return m_exact.contains(name); }
    // The queued order files among them, as listQueuedOrderFiles gives them.
    QStringList orderFiles() const;
    // The order files whose names are not UTF-8 text, which no path of the programs can name:
    // each by its readable name (readableName), for the listing to leave and name them.
    QStringList unreadableOrderFiles() const;
    // The entry named like name, as resolveCaseInsensitive finds it: name itself when it is
    // there, else the first entry spelled like it but for case in code point order; empty when
    // there is none.
    QString entryLike(const QString& name) const;

private:
    QStringList m_names;
    QList<bool> m_regular;
    QList<bool> m_unreadable;
    // By case-folded name: the first of the entries so spelled, in code point order.
    QHash<QString, QString> m_folded;
    QSet<QString> m_exact;
};

// The stems of the orders whose files in the queue folder tell of a move that its program's end
// cut short: a filing's mark, a move's mark of one of its files, or a customer file without its
// order lines file (one that an earlier version left behind a filed order lines file).
QStringList stemsCutShort(const FolderListing& queueListing);
// Completes or undoes what a filing of stem's pair left part-way, the moves of its files cut
// short (their marks and the temporaries of their copies in the saved folder go), and sends a
// customer file left in the queue after its filed order lines file. Only while nobody files the
// order: its claim held.
void settlePostedPair(const QString& queueFolder, const QString& savedFolder, const QString& stem);

}  // namespace queue
