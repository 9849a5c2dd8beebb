#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <memory>
#include <optional>

// The claim of one queued order by one remote order program, so that programs sharing a queue
// folder (two workstations, or one program started twice) post each order once: the file
// <stem>.claim beside the order in the queue folder. It is made under a name of its own and
// then renamed (or, where the file system cannot rename without replacing, linked) to the claim
// name, which only one program can do while the name exists, and its maker holds a lock on it
// that the system drops when the program ends, however it ends. A claim file that nobody holds
// was left by a program that ended; another takes it over and reads how far it got: claimed
// (naming the order, so that a file used again is never read as another order's), posting
// (the order's token, under which the posting stores its row in table queueclaim with the
// order's number, written just before the posting) or posted (the new order number, written
// before the files are moved). None of it is forced to the disk: the claim only keeps live
// programs apart. What survives a power cut is the posting's commit, and its row is found again
// from the order file alone (tokenOf), claim or no claim. A finished claim's file, still held,
// goes back under a name of its own for the program's next claim, which writes over its records
// with its own and NULs, so that a pass makes and removes no file per order and the file keeps
// its length; releaseSpare removes it. A filed order's claim keeps its name, held and marked
// filed, until the next claim renames it to its own.
namespace handorder {

class QueueClaim {
public:
    // The order being posted: its header's customer, user, input date and time, and total,
    // and the token of its row in table queueclaim. A claim of the earliest version has no
    // token; the other fields are then all that tells its order among the rows of table so. One
    // of the version before holds a random token, written to the disk before its posting.
    struct Posting {
        QString customer;
        QString userId;
        QDate inputDate;
        QTime inputTime;
        QString total;       // the header's total, as plain text with two decimals
        QString token = {};  // empty in a claim of the earlier version
        bool operator==(const Posting&) const = default;
    };

    // The token of a queued order: 128 bits in hex made from its stem (in any case of letters)
    // and the bytes of its order file, the same in every program and at every start, so that
    // the row its posting stored is found from the queued files alone.
    static QString tokenOf(const QString& stem, const QByteArray& orderFile);
    // The token of the order file at path; nullopt when the file cannot be read.
    static std::optional<QString> tokenOfFile(const QString& stem, const QString& path);

    ~QueueClaim();  // drops the lock; the file stays for a take-over
    QueueClaim(const QueueClaim&) = delete;
    QueueClaim& operator=(const QueueClaim&) = delete;

    // The claim of stem's order. Null when a claim of it exists (error left empty) or when
    // none can be made (error says why).
    static std::unique_ptr<QueueClaim> make(const QString& queueFolder, const QString& stem,
                                            QString* error);
    // The claim file of stem taken over from a program that ended. Null when none exists or
    // its holder still runs (this program's own claims included).
    static std::unique_ptr<QueueClaim> takeOver(const QString& queueFolder, const QString& stem);
    // The stems of the claim files in a folder, or among the names of its entries (a listing
    // of it read already).
    static QStringList stemsIn(const QString& queueFolder);
    static QStringList stemsAmong(const QStringList& entryNames);
    static bool exists(const QString& queueFolder, const QString& stem);
    static QString fileName(const QString& stem);  // <stem>.claim
    // Removes the files of claims that were being made when their program ended (never
    // renamed to a claim name) and the files programs that ended kept for their next claim.
    static void removeUnfinished(const QString& queueFolder);
    static void removeUnfinished(const QString& queueFolder, const QStringList& entryNames);
    // Removes the file this program keeps for its next claim (a pass is over).
    static void releaseSpare();

    QString stem() const { return m_stem; }
    // Whether this object still holds the claim's file (neither finished nor retired).
    bool held() const { return m_fd >= 0; }
    std::optional<Posting> posting() const { return m_posting; }
    QString number() const { return m_number; }  // empty until posted

    // False when the record could not be written.
    bool recordPosting(const Posting& posting);
    bool recordPosted(const QString& number);
    // The order is filed, or back in the queue: the claim name goes.
    void finish();
    // The order is filed: the claim is marked so and its file, still held under the claim name,
    // serves the next claim, which renames it to its own name (one rename per order, not one
    // each way), or goes when the pass is over (releaseSpare). Should its program end first,
    // the next start that takes it over finds it filed.
    void retire();
    // Marked filed (retire), or written over for the next claim: nothing is left to do but to
    // remove it.
    bool filed() const { return m_filed; }

private:
    QueueClaim(int fd, QString folder, QString path, QString stem, bool made);
    bool append(const QByteArray& line);
    void read();

    int m_fd = -1;
    QString m_folder;
    QString m_path;
    QString m_stem;
    bool m_made = false;  // made here, not taken over: its file serves the next claim
    qint64 m_end = 0;     // the length of the file
    std::optional<Posting> m_posting;
    QString m_number;
    bool m_filed = false;
};

}  // namespace handorder
