/*
 * Leads each radio terminal through customer, item, stock and save prompts as a state machine,
 * with one slot of state per terminal. IncomingData settles the sequence digit and the special
 * keys, then dispatch chooses the step by the slot's prompt code; a step uses the server and the
 * work files, sets the next code and sends a screen. A screen carries the code the slot has when
 * it is sent, so the order of setCode and sendScreen matters. Customer and item lines are kept in
 * work files per terminal, which saveOrder queues and voidOrder moves away, so an open order can
 * be taken up again at a later login.
 */
#include "terminal/radiolink/TerminalDialogue.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "base/FileMoves.h"
#include "base/Recordset.h"
#include "server/clsServer.h"
#include "terminal/common/Conversions.h"
#include "terminal/common/Pricing.h"
#include "terminal/common/QueueFiles.h"

namespace {

// A step that cannot go on: the answer's handling ends without a screen, the slot keeping what
// was set so far.
struct StepFailed {};

// These are character values compared with the first character of an answer: kCodeYes is the
// character of value 0, not the digit "0".
constexpr int kCodeYes = 0;
constexpr int kCodeCustomerKey = 1;
constexpr int kCodeThree = 3;
constexpr int kCodeFour = 4;
constexpr int kCodeEndKey = 5;

// An empty answer gives -1, which equals none of the key codes.
int firstCode(const QString& data) {
    return data.isEmpty() ? -1 : data[0].unicode();
}

// A quantity answer: a decimal number with an optional sign and point, blanks around it.
bool readsAsQuantity(const QString& answer) {
    // "12", "-3", "5." and ".5" are quantities; "1,5", "1e3", a lone sign and an empty answer are
    // not.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(answer).hasMatch();
}

// A number as plain decimal text: 007 is 7, 2.50 is 2.5.
QString plainNumber(double value) {
    // Writing six decimals first puts a point into every number, and the point stops the removal
    // of zeros: 100 becomes "100.000000", then "100." and "100", not "1". A tiny negative value
    // ends as "-0" and is shown as "0".
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

// Fifteen digits hide the rest of binary fractions: a sum of 0.1 and 0.2 reads "0.3".
QString figureText(const QVariant& v) {
    return QString::number(v.toDouble(), 'g', 15);
}

}  // namespace

TerminalDialogue::TerminalDialogue(const QString& programFolder, clsServer& server, Send send)
    : m_folder(programFolder),
      m_server(server),
      m_prices(std::make_unique<pricing::ServerPriceSource>(server)),
      m_send(std::move(send)) {
    // Done for all terminals before any record can arrive, because Login judges by the work files
    // whether an order is open.
    for (int t = 0; t < kTerminals; ++t)
        queue::settleWorkFiles(m_folder, t);
}

TerminalDialogue::~TerminalDialogue() = default;

QString TerminalDialogue::orderFile(int t) const {
    return QDir(m_folder).filePath(queue::workOrderName(t));
}

QString TerminalDialogue::customerFile(int t) const {
    return QDir(m_folder).filePath(queue::workCustomerName(t));
}

void TerminalDialogue::sendScreen(int t, const char* command, const QString& text) {
    // The prompt code is read at this moment. A step that sets another code after sending has the
    // screen go out with the old one, while the next answer is handled under the new one.
    m_send(t, QString::fromLatin1(command), slot(t).promptId, text);
}

void TerminalDialogue::Login(int terminal) {
    if (terminal < 0 || terminal >= kTerminals)
        return;
    Slot& s = slot(terminal);
    const bool lines = QFileInfo::exists(orderFile(terminal));
    const bool cust = QFileInfo::exists(
        QDir(m_folder).filePath(QStringLiteral("Terminal%1cust.txt").arg(terminal)));
    try {
        // Lines and customer together make an order that can go on, so the terminal goes straight
        // to item entry. If either is missing, it starts at the menu.
        if (lines && cust) {
            setCode(terminal, 1);
            startItemEntry(terminal);
            return;
        }
        // Makes the next item screen read back the last line of an order file that may still be
        // there.
        s.resume = true;
        setCode(terminal, 46);
        s.seq = QStringLiteral("0");
        sendScreen(terminal, screens::kMenuCommand, screens::startMenu(s.seq));
    } catch (...) {
    }
}

void TerminalDialogue::LogOut(int) {}

void TerminalDialogue::IncomingData(int terminal, const QString& data, const QString& kind,
                                    const QString&) {
    if (terminal < 0 || terminal >= kTerminals)
        return;
    Slot& s = slot(terminal);
    try {
        // With "0" in the slot, a "D" record turns it to "1"; a second "D" then counts as
        // repeated. The digit stays and the key checks are passed over, but the answer still goes
        // to dispatch, under the code the slot has by now.
        const bool repeated = (kind == u"D" && s.seq == u"1") || (kind == u"E" && s.seq == u"0");
        if (!repeated) {
            if (s.seq == u"1")
                s.seq = QStringLiteral("0");
            else if (s.seq == u"0")
                s.seq = QStringLiteral("1");
            // The digit has already changed here; an empty answer uses it up without getting a
            // screen.
            if (data.isEmpty())
                return;
            const int first = firstCode(data);
            const int id = code(s);
            if (first == kCodeThree) {
                // Setting the code is enough, as dispatch below runs its step: 10 draws the first
                // page of the stock display again, at its first field.
                if (id >= 10 && id <= 24)
                    setCode(terminal, 10);
                else if (id >= 25 && id <= 27)
                    setCode(terminal, 24);
            }
            // The code is 23 and not 24 because storeAnswer moves on by one. The key is no
            // quantity, so the third line keeps its entry, and the second page opens at its first
            // line.
            if (first == kCodeFour && id >= 10 && id <= 27)
                setCode(terminal, 23);
            // Works at any prompt, as it comes before dispatch.
            if (first == kCodeCustomerKey) {
                showOrderCustomer(terminal);
                return;
            }
            // Opens the price check from any other prompt. Inside it, at code 60, the same word is
            // left to dispatch, where it is the way out.
            if (data == u"PR#1" && code(s) != 60) {
                showPriceCheck(terminal);
                return;
            }
        }
        dispatch(terminal, data);
    } catch (...) {
        // Silent: the terminal sends its answer again from the prompt identifier it has.
    }
}

void TerminalDialogue::dispatch(int t, const QString& data) {
    Slot& s = slot(t);
    const int id = code(s);
    const int first = firstCode(data);
    switch (id) {
        case 46:
            // With a customer on file the terminal is asked to confirm or change that one, which
            // leads to code 49; otherwise it is asked for one, and the answer is read at 47.
            if (QFileInfo::exists(customerFile(t))) {
                showOrderCustomer(t);
            } else {
                sendScreen(t, screens::kScreenCommand, screens::customerPrompt(s.seq));
                setCode(t, 47);
            }
            return;
        case 47:
            lookupCustomer(t, data);
            return;
        case 49:
            // The enter key accepts the customer shown; anything else is looked up as another
            // customer's number or telephone.
            if (first == kCodeYes)
                startItemEntry(t);
            else
                lookupCustomer(t, data);
            return;
        case 2:
            takeItemAnswer(t, data);
            return;
        case 41:
            showSaveQuestion(t);
            return;
        case 42:
            // Only the enter key saves and only a leading point voids the order. A mistyped answer
            // brings the question again, so it can do neither.
            if (first == kCodeYes) {
                saveOrder(t);
            } else if (data.startsWith(u'.')) {
                voidOrder(t);
            } else {
                setCode(t, 41);
                showSaveQuestion(t);
            }
            return;
        case 50:
            // Any answer to the notice leads on to the next customer. The prompt goes out with
            // code 46, and its answer is handled at 47.
            setCode(t, 46);
            sendScreen(t, screens::kScreenCommand, screens::paddedCustomerPrompt(s.seq));
            setCode(t, 47);
            return;
        case 60:
            // Leaving the price check leads back to the order's customer and not to the screen it
            // was called from. The pending item stays in the slot.
            if (data == u"PR#1") {
                if (QFileInfo::exists(customerFile(t))) {
                    showOrderCustomer(t);
                } else {
                    sendScreen(t, screens::kScreenCommand, screens::customerPrompt(s.seq));
                    setCode(t, 47);
                }
            } else if (data.size() < 3) {
                showPriceCheck(t);
            } else {
                priceCheckItem(t, data);
            }
            return;
        case 10:
            showStoreQuantities(t, 0);
            return;
        case 21:
        case 22:
        case 23:
        case 24:
            storeAnswer(t, data);
            return;
        case 1:
            startItemEntry(t);
            return;
        default:
            return;
    }
}

void TerminalDialogue::storeAnswer(int t, const QString& data) {
    Slot& s = slot(t);
    const int k = code(s) - 20;
    // Anything that is no quantity leaves the entry as it was and still moves on, so a line can be
    // passed over.
    if (readsAsQuantity(data))
        s.stores[k - 1].entered = data;
    if (k == kStoreLineCount) {
        startItemEntry(t);
        return;
    }
    setCode(t, code(s) + 1);
    showStoreQuantities(t, k + 1 <= 3 ? 0 : 1);
}

void TerminalDialogue::report(int t, Trouble step, const QString& what, const QString& why,
                              int cause) {
    // A full disk is said first: the paths of the whole sentence run past the status line.
    const QString first =
        FileMoves::diskFull(cause) ? QStringLiteral("the disk is full; ") : QString();
    const QString text = QStringLiteral("  Terminal %1: %2: %3%4").arg(t).arg(what, first, why);
    m_failures[size_t(t)] = {step, text};
    // Each terminal stands in the list once, the latest failure last, which lets worked fall back
    // to the most recent one still open.
    m_failing.removeAll(t);
    m_failing << t;
    if (m_report)
        m_report(text);
}

void TerminalDialogue::worked(int t, Trouble step) {
    Failure& failure = m_failures[size_t(t)];
    // A step clears only its own kind of failure: an item line that was written does not take away
    // the report of a failed save. Trouble::None clears whatever is there.
    if (failure.step == Trouble::None || (step != Trouble::None && failure.step != step))
        return;
    // If terminals 2 and 5 have failed in that order and 5 recovers, the text of 2 is shown again.
    // With none left, the empty text hands the line back to the link's state.
    failure = {};
    m_failing.removeAll(t);
    // What the status line said of this terminal is over: it tells what is not.
    if (m_report)
        m_report(m_failing.isEmpty() ? QString() : m_failures[size_t(m_failing.last())].text);
}

void TerminalDialogue::saveOrder(int t) {
    const QString stamp = queue::stampNow();
    // Both files or neither: the prompt stays at the question when they cannot be moved, and
    // the terminal is told that the order is not saved; its lines stay for the next try.
    int cause = 0;
    // An empty text means that the files were moved.
    if (const QString error = queue::queueWorkFiles(m_folder, t, stamp, &cause); !error.isEmpty()) {
        report(t, Trouble::Save,
               QStringLiteral("the order was not saved (its lines are kept for the next try)"),
               error, cause);
        sendScreen(t, screens::kScreenCommand,
                   screens::orderNotSaved(slot(t).seq, FileMoves::diskFull(cause)));
        return;
    }
    // The whole order has left the work files, so an earlier failure of any step for this terminal
    // is over too.
    worked(t, Trouble::None);
    clearTerminalSlot(t);
    setCode(t, 50);
    sendScreen(t, screens::kScreenCommand, screens::orderNotice(slot(t).seq, false));
}

void TerminalDialogue::voidOrder(int t) {
    // Whatever cannot be moved stays; the notice goes out in any case, and the status line
    // names a work file left behind (its lines would run into the terminal's next order).
    const QString error = queue::voidWorkFiles(m_folder, t, queue::stampNow());
    // An error alone is not reported: when neither work file is left, nothing can get into the
    // next order, and the step counts as done.
    if (!error.isEmpty() && (QFileInfo::exists(orderFile(t)) || QFileInfo::exists(customerFile(t))))
        report(t, Trouble::Void,
               QStringLiteral("the voided order's files are still in the program folder"), error);
    else
        worked(t, Trouble::None);
    clearTerminalSlot(t);
    setCode(t, 50);
    sendScreen(t, screens::kScreenCommand, screens::orderNotice(slot(t).seq, true));
}

void TerminalDialogue::clearTerminalSlot(int t) {
    // Without this the next order would begin with the old item and quantity. The sequence digit
    // stays, since the notice that follows is sent with it.
    Slot& s = slot(t);
    s.item.clear();
    s.quantity.clear();
    s.defaultQuantity.clear();
    s.restoredItem.clear();
    s.resume = false;
}

// ---- item entry

void TerminalDialogue::startItemEntry(int t) {
    // Only what is displayed is emptied. Item and quantity stay, so a line still pending when a
    // customer or price check screen came between is written with the next item.
    Slot& s = slot(t);
    s.itemName.clear();
    for (int i = 0; i < kStoreLineCount; ++i)
        s.stores[i] = {};
    setCode(t, 10);
    showItemScan(t);
}

void TerminalDialogue::showItemScan(int t) {
    Slot& s = slot(t);
    if (s.resume) {
        const QString path = orderFile(t);
        // A file that cannot be read back counts as missing.
        const auto lines = QFileInfo::exists(path) ? queue::readOrderLines(path) : std::nullopt;
        if (!lines) {
            // With no file to compare with, no item may count as already written.
            s.restoredItem.clear();
        } else if (!lines->isEmpty() && !lines->last().item.isEmpty()) {
            const queue::OrderLine last = lines->last();
            Recordset rs = m_server.Get_sqlResult(
                QStringLiteral("SELECT uname FROM item WHERE uid = ?"), {last.item});
            // If the server no longer knows the item, nothing is taken over and the screen starts
            // without it.
            if (rs.fieldCount() > 0 && rs.hasField(u"uname") && !rs.eof()) {
                // Equal values in item and restoredItem mark a line that is already in the file.
                // takeItemAnswer relies on this: it neither changes the quantity of such a line
                // nor appends it a second time.
                s.restoredItem = last.item;
                s.item = last.item;
                s.itemName = terminal::nullToEmpty(rs.value(u"uname")).left(20);
                s.quantity = plainNumber(last.quantity);
                s.defaultQuantity = s.quantity;
            }
        }
        // Reading back happens once. If it were repeated, each new item screen would replace the
        // pending item with the last one in the file.
        s.resume = false;
    }
    // Set after the file and the server have been read, so that a failure there leaves the earlier
    // code in place.
    setCode(t, 2);
    sendScreen(t, screens::kScreenCommand, screens::itemScan(s.seq, s.itemName, s.quantity));
}

void TerminalDialogue::takeItemAnswer(int t, const QString& a) {
    Slot& s = slot(t);
    if (a.isEmpty())
        return;
    const bool endKey = firstCode(a) == kCodeEndKey;
    const QString trimmed = a.trimmed();
    Recordset found;
    bool have = false;
    // Length separates the two kinds of answer: fewer than 5 characters is a quantity for the
    // pending item, or just redraws the screen, and 5 or more is an item code. "12" sets a
    // quantity, "12345" is looked up.
    if (trimmed.size() < 5 && !endKey) {
        if (readsAsQuantity(a)) {
            // The quantity of a restored line is already in the file and is left alone. With no
            // item pending both values are empty, so a quantity is ignored then as well.
            if (s.item != s.restoredItem)
                s.quantity = a;
            setCode(t, 10);
        }
        showItemScan(t);
        return;
    }
    if (!endKey) {
        const QString select =
            QStringLiteral("SELECT uid, uname, stock, m2, m3, m4 FROM item WHERE %1 = ?");
        // The upcno match goes before the uid match. Only the column name is put into the
        // statement text; the answer is passed as a parameter.
        found = m_server.Get_sqlResult(select.arg(QStringLiteral("upcno")), {a});
        have = found.hasField(u"uid") && !found.eof();
        if (!have) {
            found = m_server.Get_sqlResult(select.arg(QStringLiteral("uid")), {a});
            have = found.hasField(u"uid") && !found.eof();
        }
        // Scanning the pending item again only redraws the screen: no second line is written and
        // the quantity is not raised.
        if (have && terminal::nullToEmpty(found.value(u"uid")) == s.item) {
            setCode(t, 10);
            showItemScan(t);
            return;
        }
    }
    // The pending line goes into the file before anything else changes.
    if (!s.quantity.isEmpty() && !s.item.isEmpty()) {
        if (s.item != s.restoredItem) {
            // The quantity becomes the proposal for the next item: after a line with 3, the next
            // scan starts at 3.
            s.defaultQuantity = s.quantity;
            // Not written: said, and the line stays pending for the next answer to write.
            queue::WriteFailure failure;
            if (!queue::appendOrderLine(orderFile(t), s.item, s.quantity, &failure)) {
                report(t, Trouble::Line, QStringLiteral("the item line was not saved"),
                       failure.text, failure.cause);
                sendScreen(t, screens::kScreenCommand,
                           screens::lineNotSaved(s.seq, FileMoves::diskFull(failure.cause)));
                return;
            }
            worked(t, Trouble::Line);
        } else {
            // This line came from the file, so it is only let go and not appended again.
            s.restoredItem.clear();
        }
        // Reached only when the line is in the file; after a failed write both values must stay
        // for the next attempt.
        s.quantity.clear();
        s.item.clear();
    }
    // Comes after the write, so the last line is in the file before the save question is asked,
    // and a line that cannot be written holds up the end of the order.
    if (endKey) {
        s.itemName.clear();
        setCode(t, 41);
        showSaveQuestion(t);
        return;
    }
    if (!have) {
        // The code is unknown, but the line before it has been written by now; the empty screen
        // waits for another scan.
        for (int i = 0; i < kStoreLineCount; ++i)
            s.stores[i] = {};
        s.itemName.clear();
        s.item.clear();
        s.quantity.clear();
        setCode(t, 10);
        showItemScan(t);
        return;
    }
    const QString figures[4] = {QStringLiteral("stock"), QStringLiteral("m2"), QStringLiteral("m3"),
                                QStringLiteral("m4")};
    // All figures are tested before the first is stored, so the slot never holds the stock of two
    // items mixed. The exception ends in IncomingData and no screen is sent.
    for (const QString& f : figures)
        if (found.isNull(f))
            throw StepFailed{};
    for (int i = 0; i < 4; ++i)
        s.stores[i].stock = figureText(found.value(figures[i]));
    for (int i = 0; i < kStoreLineCount; ++i)
        s.stores[i].entered.clear();
    s.itemName = terminal::nullToEmpty(found.value(u"uname")).left(20);
    s.item = terminal::nullToEmpty(found.value(u"uid"));
    // May be empty when no quantity has been given yet; the line is then not written until one is
    // entered.
    s.quantity = s.defaultQuantity;
    setCode(t, 10);
    showItemScan(t);
}

void TerminalDialogue::showSaveQuestion(int t) {
    // Code 42 goes out with the question, so the answer to it decides between saving and voiding.
    setCode(t, 42);
    sendScreen(t, screens::kScreenCommand, screens::saveQuestion(slot(t).seq));
}

// ---- customer

void TerminalDialogue::paddedCustomerPrompt(int t) {
    Slot& s = slot(t);
    // Without a customer in the slot the price check leaves its customer price blank until one is
    // chosen again.
    s.customer.clear();
    s.priceLevel.clear();
    setCode(t, 47);
    sendScreen(t, screens::kScreenCommand, screens::paddedCustomerPrompt(s.seq));
}

void TerminalDialogue::lookupCustomer(int t, const QString& answer) {
    Slot& s = slot(t);
    const QString select =
        QStringLiteral("SELECT uid, uname, tel, pricelevel FROM customer WHERE %1 = ?");
    // The customer number goes before the telephone number, so an answer that fits both finds the
    // customer with that number.
    Recordset rs = m_server.Get_sqlResult(select.arg(QStringLiteral("uid")), {answer});
    bool have = rs.hasField(u"uid") && !rs.eof();
    if (!have) {
        rs = m_server.Get_sqlResult(select.arg(QStringLiteral("tel")), {answer});
        have = rs.hasField(u"uid") && !rs.eof();
    }
    if (!have) {
        paddedCustomerPrompt(t);
        return;
    }
    const QString uid = terminal::nullToEmpty(rs.value(u"uid"));
    const QString name = terminal::nullToEmpty(rs.value(u"uname"));
    // An order whose customer file cannot be written could never be saved: asked again, and
    // told why.
    queue::WriteFailure failure;
    if (!queue::writeCustomer(customerFile(t), {uid, name}, &failure)) {
        report(t, Trouble::Customer, QStringLiteral("the customer was not saved"), failure.text,
               failure.cause);
        sendScreen(t, screens::kScreenCommand,
                   screens::customerNotSaved(s.seq, FileMoves::diskFull(failure.cause)));
        return;
    }
    worked(t, Trouble::Customer);
    // The slot follows the file: after a failed write it keeps the customer it had, and the
    // unchanged code lets the next answer be looked up.
    s.customer = uid;
    s.priceLevel = terminal::nullToEmpty(rs.value(u"pricelevel"));
    setCode(t, 46);
    sendScreen(t, screens::kScreenCommand,
               screens::customerFound(s.seq, name, terminal::nullToEmpty(rs.value(u"tel"))));
    // The screen went out with 46, but it asks for an item, so the next answer must be taken as
    // one.
    setCode(t, 2);
}

void TerminalDialogue::showOrderCustomer(int t) {
    Slot& s = slot(t);
    const auto file =
        QFileInfo::exists(customerFile(t)) ? queue::readCustomer(customerFile(t)) : std::nullopt;
    // A missing file and one that cannot be read are treated alike: the customer is asked for
    // anew.
    if (!file) {
        paddedCustomerPrompt(t);
        return;
    }
    if (!file->number.isEmpty()) {
        s.customer = file->number;
        // The file holds only number and name, so the price level is asked from the server each
        // time; it is empty if the customer is no longer there.
        Recordset rs = m_server.Get_sqlResult(
            QStringLiteral("SELECT uid, pricelevel FROM customer WHERE uid = ?"), {file->number});
        s.priceLevel = rs.hasField(u"pricelevel") && !rs.eof()
                           ? terminal::nullToEmpty(rs.value(u"pricelevel"))
                           : QString();
    }
    setCode(t, 49);
    sendScreen(t, screens::kScreenCommand, screens::orderCustomer(s.seq, file->number, file->name));
}

// ---- stock display and price check

void TerminalDialogue::showStoreQuantities(int t, int page) {
    Slot& s = slot(t);
    const screens::StorePrompt p = screens::storePrompt(code(s));
    // Code 10 turns into 21 here, before sending, so that the answer is stored for the first line
    // and does not open the display again.
    if (p.promptId != code(s))
        setCode(t, p.promptId);
    sendScreen(
        t, screens::kStoreCommand,
        screens::storeQuantities(s.seq, s.itemName, s.stores, kStoreLineCount, page, p.field));
}

void TerminalDialogue::showPriceCheck(int t) {
    // The code stays at 60 after a result too, so item after item can be checked until the price
    // check word is sent again.
    setCode(t, 60);
    sendScreen(t, screens::kScreenCommand, screens::priceCheckPrompt(slot(t).seq));
}

void TerminalDialogue::priceCheckItem(int t, const QString& answer) {
    Slot& s = slot(t);
    if (answer.size() <= 2)
        return;
    const QString select = QStringLiteral(
        "SELECT uid, uname, itemrow, itemcol, pricecode, price FROM item WHERE %1 = ?");
    Recordset rs = m_server.Get_sqlResult(select.arg(QStringLiteral("upcno")), {answer});
    bool have = rs.hasField(u"uid") && !rs.eof();
    if (!have) {
        rs = m_server.Get_sqlResult(select.arg(QStringLiteral("uid")), {answer});
        have = rs.hasField(u"uid") && !rs.eof();
    }
    if (!have) {
        showPriceCheck(t);
        return;
    }
    std::optional<double> customerPrice;
    if (!s.customer.isEmpty())
        customerPrice = pricing::getItemPrice(*m_prices, terminal::nullToEmpty(rs.value(u"uid")),
                                              terminal::nullToEmpty(rs.value(u"itemrow")),
                                              terminal::nullToEmpty(rs.value(u"itemcol")),
                                              QStringLiteral("1"), s.customer, s.priceLevel)
                            .unitPrice;
    setCode(t, 60);
    sendScreen(t, screens::kScreenCommand,
               screens::priceCheckResult(s.seq, terminal::nullToEmpty(rs.value(u"uname")),
                                         terminal::toNumber(rs.value(u"price")), customerPrice));
}
