#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The pay type of the cash forms and what it switches: the reference caption, the sub type
// and whether it is chosen, the card holder and expiry boxes, the card-on-file button; "CASH"
// fills the reference in add mode, and leaving "CASH" empties it again.
class PayTypeFields : public QObject {
    Q_OBJECT

public:
    struct Controls {
        QComboBox* payType;
        QComboBox* subType;
        QLabel* referenceLabel;
        QLineEdit* reference;
        QLabel *holderLabel, *expiryLabel;
        QLineEdit *holder, *expiry;
        QPushButton* creditCard;
    };
    PayTypeFields(QObject* parent, Controls controls, std::function<int()> mode);

    static QStringList payTypes() {
        return {QStringLiteral("CHECK"), QStringLiteral("CASH"), QStringLiteral("CREDIT CARD"),
                QStringLiteral("OTHER")};
    }
    static QStringList subTypes() {
        return {QStringLiteral("VISA"), QStringLiteral("MASTER"), QStringLiteral("AMEX"),
                QStringLiteral("DISCOVER")};
    }
    bool isCreditCard() const;

public slots:
    // cmbPayType_Click.
    void payTypeChosen();

private:
    Controls m_c;
    std::function<int()> m_mode;
};
