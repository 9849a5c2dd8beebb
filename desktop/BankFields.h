#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "common/lookup/mm_lookup.h"

class QLineEdit;
class QPushButton;
class QWidget;

// The bank account number and name boxes of the forms that pay out of a bank account or take
// money into one: the accounts of glacct with accttype "Bank", typed in upper case, completed
// as typed under the customer search setting, checked when left ("Account No : " from the
// number, "Bank G/L Account No : " from the name), F2 and the two lookups by number and by
// name. Loading an account proposes its next check number (nextno) in the form's check number
// box while the pay type is a check; the postings alone move nextno on. The same pair serves
// the expense accounts of a vendor payment's account lines (no check number there), and the
// bank forms (fund transfer, reconciliation) with their own leave rules (Options).
class BankFields : public QObject {
    Q_OBJECT

public:
    struct Controls {
        QLineEdit* number;
        QLineEdit* name;
        QPushButton* byNumber;
        QPushButton* byName;
    };
    // The check number: proposed only into an empty box, or always replacing what it holds.
    enum class Proposal { WhenEmpty, Always };
    enum class Accounts { Bank, Expense };
    // How leaving the boxes is checked. The refusal texts lead the number in the message box.
    struct LeaveRules {
        QString numberRefusal = QStringLiteral("Account No : ");
        // Empty: "Bank G/L Account No : " for bank accounts, the number's text otherwise.
        QString nameRefusal;
        // Whether a number left as it was when the pair got the focus is checked again.
        bool recheckUnchangedNumber = true;
        bool recheckUnchangedName = false;
        // Read-only boxes take no key work and no leave check, and the lookup opens only
        // while the form edits.
        bool strictEntry = false;
        // A refused number empties the two boxes alone, not all that the clear handler does.
        bool refusalKeepsEntry = false;
    };

    // editing: whether the form adds or edits (F2 and the checks act only then).
    BankFields(QWidget* form, Controls controls, std::function<bool()> editing,
               Accounts accounts = Accounts::Bank);

    QLineEdit* numberBox() const { return m_c.number; }
    QLineEdit* nameBox() const { return m_c.name; }

    // The form's check number box and whether its pay type is now a check.
    void setCheckNumber(QLineEdit* reference, std::function<bool()> isCheck, Proposal proposal);
    // Where the focus goes after a pick in the lookup.
    void setPickFocus(QWidget* focus) { m_pickFocus = focus; }
    // Runs in place of emptying the two boxes (a line entry empties more).
    void setClearHandler(std::function<void()> cleared) { m_cleared = std::move(cleared); }
    // Runs after a leave check refused the number (the boxes emptied, focus in the number box).
    void setRefusedHandler(std::function<void(bool fromName)> refused) {
        m_refused = std::move(refused);
    }
    void setLeaveRules(LeaveRules rules) { m_rules = std::move(rules); }

    // False, after the error box, when the server cannot say.
    bool isNumberOnFile(const QString& number);
    bool isNameOnFile(const QString& name);
    void completeByNumber();
    void completeByName();
    // The leave checks of the two boxes.
    void numberLeft();
    void nameLeft();
    // LoadBankAccount: the bank account into both boxes and its next check number proposed;
    // false (both boxes emptied, focus to the number box) when it is no bank account.
    bool load(const QString& number);
    // The lookup by number (0) or by name (1).
    void btnbrowseBank_Click(int index);
    static lookup::LookupDefinition bankLookup(int index, const QString& number,
                                               const QString& name);
    static lookup::LookupDefinition expenseLookup(int index, const QString& number,
                                                  const QString& name);
    // A stored document's bank: the number with its name, or "** Not Found **" when it is no
    // longer a bank account. Nothing is proposed (the stored check number is shown).
    void showStored(const QString& bankId);
    // The default bank of a pay sub type from a default table ("apcheckdefault" or
    // "bankdepositdefault"): both boxes set from its row; confirm runs the number's leave work
    // (which proposes the check number). False when there is no such row.
    bool takeDefault(const QString& table, const QString& subType, bool confirm);
    void clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyReleased(QLineEdit* box, int key);
    void checkLeft(bool fromName);
    void refuse(const QString& text, bool fromName);

    QWidget* m_form;
    Controls m_c;
    Accounts m_accounts;
    QString m_type;
    std::function<void()> m_cleared;
    std::function<void(bool)> m_refused;
    LeaveRules m_rules;
    std::function<bool()> m_editing;
    QLineEdit* m_reference = nullptr;
    std::function<bool()> m_isCheck;
    Proposal m_proposal = Proposal::WhenEmpty;
    QWidget* m_pickFocus = nullptr;
    QString m_lastNumber;
};
