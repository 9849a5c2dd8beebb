#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

// The customer number and name boxes of the forms that take a customer (credit cards, memos):
// typed in upper case, completed as typed when the workstation searches customers as typed, a
// number that is not on file reported (or the customer lookup opened) when the box is left, F2
// and the two lookup buttons by number and by name. Every value reaches the database bound.
class CustomerFields : public QObject {
    Q_OBJECT

public:
    // editing: whether the boxes take entries (F2, the type-ahead and the leave checks act only
    // then): while adding or editing on the card forms, in view mode where the pair is the
    // form's own key.
    CustomerFields(QWidget* form, QLineEdit* number, QLineEdit* name, QPushButton* byNumber,
                   QPushButton* byName, std::function<bool()> editing);

    QLineEdit* numberBox() const { return m_number; }
    QLineEdit* nameBox() const { return m_name; }

    // The type-ahead after a key: the first customer at or after the typed text fills both
    // boxes when it begins with the text before the caret, the completed tail selected.
    void completeByNumber();
    void completeByName();
    // False, after the error box, when the server cannot say.
    bool isNumberOnFile(const QString& number);
    bool isNameOnFile(const QString& name);
    // The leave checks of the two boxes.
    void numberLeft();
    void nameLeft();
    // The customer lookup by number (0) or by name (1); a pick goes into the number box and
    // its leave check fills the name.
    void btnbrowseCust_Click(int index);
    // Forms whose number box is their own key box: the two buttons and F2 run the form's
    // lookup, and the form checks the boxes when they are left.
    void setLookupHandler(std::function<void(int index)> lookup) { m_lookup = std::move(lookup); }
    // The vendor pair: the same rules on the vendors; an unknown vendor number is only said
    // ("Vendor No : "), never looked up at once.
    void setVendors(bool vendors) { m_vendors = vendors; }
    // The unknown number's message begins with the form's own caption ("Vendor No. : ") and
    // may carry the information icon; empty: "Customer No : " or "Vendor No : ", no icon.
    void setNotFoundCaption(const QString& caption, bool informationIcon) {
        m_notFoundCaption = caption;
        m_notFoundInformation = informationIcon;
    }
    // The workstation switch that turns the type-ahead on (the customer search's by default;
    // the purchase forms' and the cash windows' vendor search).
    void setTypeAheadFlag(const bool* flag) { m_typeAhead = flag; }
    // Runs after a pick in the lookup has been checked (the forms move the focus on).
    void setPickHandler(std::function<void()> picked) { m_picked = std::move(picked); }
    // Forms that take the customer's open items when a number on file is left: accept gets
    // the number as stored and answers false (after its own message) to refuse the customer;
    // cleared runs whenever the leave check empties the boxes, refused or blank (the name box
    // left without a number included).
    void setAcceptHandler(std::function<bool(const QString& number)> accept) {
        m_accept = std::move(accept);
    }
    void setClearHandler(std::function<void()> cleared) { m_cleared = std::move(cleared); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyReleased(QLineEdit* box, int key);
    void clearBoxes();

    QWidget* m_form;
    QLineEdit* m_number;
    QLineEdit* m_name;
    std::function<bool()> m_editing;
    std::function<void(int)> m_lookup;
    std::function<bool(const QString&)> m_accept;
    std::function<void()> m_cleared;
    std::function<void()> m_picked;
    const bool* m_typeAhead = nullptr;
    bool m_vendors = false;
    QString m_notFoundCaption;
    bool m_notFoundInformation = false;
};

namespace custfields {

// F4 of the forms that show a customer: the customer status inquiry for the number, shown
// modally over the form.
void showCustomerInquiry(QWidget* owner, const QString& custNo);
// Installs F4 on the form for the number box's text.
void installInquiryKey(QWidget* form, QLineEdit* number);
// A customer box of a document's customer panel: white on the first page; grey elsewhere, where
// the panel is disabled, with its text kept readable.
void paintPanelBox(QLineEdit* box, int page);

}  // namespace custfields
