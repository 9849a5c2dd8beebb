#pragma once

#include <QDialog>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

class Connection;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class clsServer;

// The trade-show merge: brings the customers (with their memos), ship-to addresses, items and
// sales orders marked as entered at the show from the show database into the company
// database, renumbering those whose numbers the company database holds already, then
// recomputes the company's on-order quantities. Each step copies its rows in one transaction of the
// company database and then unmarks them in one transaction of the show database. Every copy
// carries this show file's mark (its identity, ShowIdentity.h) until the step ends; a company row
// with this show file's mark is one an interrupted run of this show file copied, so a rerun copies
// every row exactly once, while a row another show file's merge copied counts as the company's
// own. The show's own entries
// never carry a mark; a marked row in the show database came with the company database it was made
// from.
class sh_migrate : public QDialog {
    Q_OBJECT

public:
    explicit sh_migrate(QWidget* parent = nullptr);
    ~sh_migrate() override;

    // Opens both databases from [Access] DBNameShow and DBName; false when the merge cannot
    // start (told already, or the user quit choosing the company database).
    bool load();
    // True once all five steps completed.
    bool completed() const { return m_completed; }

    bool mergeCustomers();
    bool mergeShipTos();
    bool mergeItems();
    bool mergeSalesOrders();
    void rebuildOnSalesOrder();

    // Runs after a step's rows are committed to the company database and before they are
    // unmarked in the show database (tests break the merge there).
    void setAfterCopyHook(std::function<void(const QString& step)> hook) {
        m_afterCopy = std::move(hook);
    }

public slots:
    void btnStart_Click();
    void btnExit_Click();

private:
    Connection& company();
    std::optional<QString> askNumber(const QString& prompt, const QString& cancelQuestion);
    // The company's answer for a number: none, a row copied by an interrupted run of this show
    // (still carrying its mark), or a row of its own.
    enum class Found { None, Copied, Own };
    Found inCompany(const QString& table, const QString& column, const QString& value);
    bool inShow(const QString& table, const QString& column, const QString& value);
    // Copies the show rows whose column holds value, in key order, marked as this show's.
    void copyRows(const QString& table, const QString& column, const QVariant& value);
    // The memo typed for a customer at the show goes with it; a company memo row left behind
    // by a deleted customer of the number is reused.
    void copyMemo(const QString& custNo);
    // Ends this show's marks in the company table, and no other show's.
    void clearMarks(const QString& table);
    void afterCopy(const QString& step);
    // A show order number that neither database holds, drawn from the show's order numbering
    // inside the caller's transaction of the show database.
    QString freeOrderNumber();
    // Asks for a new number while the show row's number is taken; the number to copy under,
    // empty when the user chose not to copy the row, nullopt when the user cancelled.
    std::optional<QString> freeNumber(const QString& table, const QString& number,
                                      const QString& question, const QString& prompt);

    std::unique_ptr<Connection> m_show;
    std::unique_ptr<clsServer> m_companyServer;
    QString m_showPath;
    QString m_companyPath;
    QString m_mark;
    bool m_completed = false;
    std::function<void(const QString&)> m_afterCopy;

    QLineEdit* txtFrom;
    QLineEdit* txtTo;
    QProgressBar* ProgressBar1;
    QLabel* lblStatus;
    QPushButton* btnStart;
    QPushButton* btnExit;
};
