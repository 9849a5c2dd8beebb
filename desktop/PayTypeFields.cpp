#include "desktop/PayTypeFields.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PayTypeFields::PayTypeFields(QObject* parent, Controls controls, std::function<int()> mode)
    : QObject(parent), m_c(controls), m_mode(std::move(mode)) {
    connect(m_c.payType, &QComboBox::activated, this, &PayTypeFields::payTypeChosen);
}

bool PayTypeFields::isCreditCard() const {
    return m_c.payType->currentText() == QLatin1String("CREDIT CARD");
}

void PayTypeFields::payTypeChosen() {
    const bool adding = m_mode() == 1;
    const bool entering = adding || m_mode() == 2;
    if (adding && m_c.reference->text() == QLatin1String("CASH"))
        m_c.reference->clear();
    const QString type = m_c.payType->currentText();
    struct Arrangement {
        const char* reference;
        const char* subType;
        bool subChosen, card;
    };
    Arrangement a;
    if (type == QLatin1String("CHECK"))
        a = {"Check No. :", "CHECK", false, false};
    else if (type == QLatin1String("CASH"))
        a = {"Reference :", "CASH", false, false};
    else if (type == QLatin1String("CREDIT CARD"))
        a = {"Card No. :", "", true, true};
    else if (type == QLatin1String("OTHER"))
        a = {"Reference :", "", true, false};
    else
        return;
    m_c.referenceLabel->setText(QString::fromLatin1(a.reference));
    m_c.subType->setCurrentText(QString::fromLatin1(a.subType));
    m_c.subType->setEnabled(a.subChosen);
    for (QWidget* w : {static_cast<QWidget*>(m_c.holderLabel), static_cast<QWidget*>(m_c.holder),
                       static_cast<QWidget*>(m_c.expiryLabel), static_cast<QWidget*>(m_c.expiry)})
        w->setVisible(a.card);
    m_c.creditCard->setEnabled(a.card && entering);
    if (type == QLatin1String("CASH") && adding)
        m_c.reference->setText(QStringLiteral("CASH"));
}
