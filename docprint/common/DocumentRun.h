#pragma once

#include <QPoint>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <exception>
#include <functional>

#include "base/Notifier.h"

class DbError;
class DirectTable;
struct CompanyHeader;

namespace page {
class PageWriter;
}

// What every document run shares: the overlay pass over an ended document, the copies,
// the printed marks, and the messages of its error paths.
namespace docrun {

// What the overlay pass writes on each page: labelText + "n/N" right-aligned at the label
// position in labelPoints (when numbered), then the company block from the head's top: the
// name in namePoints bold, the address lines at 80 % line spacing in addressPoints.
struct Overlay {
    QPoint pageLabel;
    int headerTop = 720;
    bool numbered = true;
    double addressPoints = 12;
    double namePoints = 14;
    bool addressBold = false;  // the address lines bold like the name
    double labelPoints = 10;
    QString labelText = QStringLiteral("Page: ");
    // The company block under the number; off: the page number alone.
    bool companyBlock = true;
};
// The overlay of page n of count, on a page opened for the overlay.
void stampPage(page::PageWriter& w, const CompanyHeader& company, const Overlay& overlay, int n,
               int count, const QString& labelPrefix = {});
// Every page of the ended document. labelPrefix stands before the label text (the print date
// and time of the order layouts).
void finishPages(page::PageWriter& w, const CompanyHeader& company, const Overlay& overlay,
                 const QString& labelPrefix = {});

// Prints the ended document as many times as the copies text asks, one sink call a copy, and
// gives how many were printed: once one print fails (printer not reached, cancelled) the rest
// are not tried.
int printCopies(page::PageWriter& w, const QString& copiesText);

// The printed marks of the document being built. A mark stands only for a document that
// reached the printer: a document that did not gets its marks taken back.
class PrintMarks {
public:
    PrintMarks(DirectTable& db, QString table);

    // ordstatus := 1 with the table's retry policy; throws DbError (Busy once the attempts are
    // spent).
    void mark(const QVariant& key);
    // The document reached the printer: its marks stand.
    void printed() { m_pending.clear(); }
    // The document did not: its marks go back to 0 in one short transaction. Never throws (the
    // run is already ending through a failure); false when the marks could not be taken back.
    bool takeBack() noexcept;
    bool pending() const { return !m_pending.isEmpty(); }

private:
    DirectTable& m_db;
    QString m_table;
    QVariantList m_pending;
};

// The printed mark is tried once while this stands: another workstation that holds the row
// ends the job instead of making it wait.
class OneAttempt {
public:
    explicit OneAttempt(DirectTable& db);
    ~OneAttempt();
    OneAttempt(const OneAttempt&) = delete;
    OneAttempt& operator=(const OneAttempt&) = delete;

private:
    DirectTable& m_db;
    int m_attempts;
    int m_waitMs;
};

// Prints an ended (and stamped) document with its copies: false when the run ends here. A
// document that no printer took gets its marks taken back and is discarded, with its message;
// one printed fewer times than asked keeps its marks and ends the run with the code 3 message.
bool printEnded(page::PageWriter& w, const QString& copiesText, PrintMarks& marks,
                const QString& document);

// The run's error path message: showErrorMessage code 3 with the failure's description.
void reportFailure(const std::exception& e);
// The marking path: the description + " Couldn't complete print job ! ..." under "Tovan".
void reportMarkFailure(const DbError& e);
// A document the printer did not take (or whose printing was cancelled), and whether its
// marks were taken back.
void reportNotPrinted(const QString& document, bool marksTakenBack = true);

// While one stands, the messages of the runs (the three above and a layout's own, through
// tell) go to it instead of a box: a caller that prints unattended lists them and goes on. The
// failure path gives the failure's description alone. The one made last receives; on the
// window thread only.
class MessageReceiver {
public:
    explicit MessageReceiver(std::function<void(const QString&)> receive);
    ~MessageReceiver();
    MessageReceiver(const MessageReceiver&) = delete;
    MessageReceiver& operator=(const MessageReceiver&) = delete;

private:
    MessageReceiver* m_outer;
    std::function<void(const QString&)> m_receive;
    friend void tell(const QString&, const QString&, MsgIcon);
    friend void reportFailure(const std::exception&);
};
// A run's message: to the receiver that stands, else a box.
void tell(const QString& text, const QString& title, MsgIcon icon);

}  // namespace docrun
