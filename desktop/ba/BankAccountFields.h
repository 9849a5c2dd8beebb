#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

// A bank account's number and name boxes with their lookups by number and by name: only
// accounts of type "Bank" are taken. The number is typed in upper case; with the workstation's
// search as typed, both boxes complete to the first bank account at or after the text; leaving
// either box leaves it holding nothing or a bank account's number and name. F2 and the two
// buttons open the lookup while the form takes entries. Every value reaches the database bound.
class BankAccountFields : public QObject {
    Q_OBJECT

public:
    BankAccountFields(QWidget* form, QLineEdit* number, QLineEdit* name, QPushButton* byNumber,
                      QPushButton* byName, std::function<bool()> editing);

    QLineEdit* numberBox() const { return m_number; }
    QLineEdit* nameBox() const { return m_name; }

    // Where the focus goes after a pick from the lookup.
    void setNextField(QWidget* next) { m_next = next; }
    // A number left as it was when the pair got the focus is not checked again.
    void setSkipUnchanged(bool skip) { m_skipUnchanged = skip; }
    // Runs after a leave check refused the number (the boxes emptied, focus in the number box).
    void setRefusedHandler(std::function<void(bool fromName)> refused) {
        m_refused = std::move(refused);
    }

    // Fills both boxes from the bank account; false (both emptied, focus to the number box)
    // when there is none.
    bool loadBankAccount(const QString& number);
    void completeAccountNo();
    void completeAccountName();
    void numberLeft();
    void nameLeft();
    // The lookup by number (0) or by name (1).
    void btnbrowseAcct_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyReleased(QLineEdit* box, int key);
    void checkLeft(bool fromName);
    void clearBoxes();

    QWidget* m_form;
    QLineEdit* m_number;
    QLineEdit* m_name;
    std::function<bool()> m_editing;
    std::function<void(bool)> m_refused;
    QWidget* m_next = nullptr;
    bool m_skipUnchanged = false;
    QString m_atFocus;
};
