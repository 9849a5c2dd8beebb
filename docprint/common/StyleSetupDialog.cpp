/*
 * Builds the dialog in the constructor, selects the stored code and then lets Combo1_Click bring
 * the description and the optional button frame in line with the selection. The same slot runs at
 * each later change of the list. btnOK_Click is the one place that writes the setting, while the
 * Close button goes straight to reject. The styles, the ini position and the frame's callback come
 * from the configuration the dialog keeps.
 */
#include "docprint/common/StyleSetupDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/IniFile.h"
#include "ui/WindowPlacement.h"

StyleSetupDialog::StyleSetupDialog(Config config, const QString& configPath, QWidget* parent)
    : QDialog(parent), m_config(std::move(config)), m_configPath(configPath) {
    // From here on m_config is read, since the parameter has been moved from.
    setObjectName(m_config.objectName);
    setWindowTitle(m_config.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);

    auto* Label1 = new QLabel(m_config.heading, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    // Plain text keeps Qt from interpreting markup characters in a configured text.
    Label1->setTextFormat(Qt::PlainText);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(bold);
    Label2->setStyleSheet(QStringLiteral("color: blue;"));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setWordWrap(true);
    Label2->setTextFormat(Qt::PlainText);

    auto* btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    auto* Command1 = new QPushButton(QStringLiteral("&Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Combo1);
    layout->addWidget(Label2, 1);
    if (!m_config.frameButtons.isEmpty()) {
        auto* box = new QGroupBox(this);
        box->setObjectName(QStringLiteral("Frame1"));
        auto* row = new QHBoxLayout(box);
        for (int i = 0; i < m_config.frameButtons.size(); ++i) {
            auto* b = new QPushButton(m_config.frameButtons.at(i), box);
            b->setObjectName(QStringLiteral("cmdSizePosition_%1").arg(i));
            row->addWidget(b);
            // The index is captured by value, so each button reports its own position in
            // frameButtons; the dialog goes along as owner.
            connect(b, &QPushButton::clicked, this, [this, i] {
                if (m_config.frameClicked)
                    m_config.frameClicked(i, this);
            });
        }
        // Without frame buttons Frame1 stays null, which is why Combo1_Click tests it.
        Frame1 = box;
        Frame1->hide();
        layout->addWidget(Frame1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(Command1);
    layout->addLayout(buttons);

    setMinimumSize(WindowPlacement::pixels(m_config.size.width(), m_config.size.height()));
    WindowPlacement::centreWhenShown(this);

    connect(btnOK, &QPushButton::clicked, this, &StyleSetupDialog::btnOK_Click);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);

    // Opening: the list, then the stored code selected when it is one of them.
    Label2->clear();
    for (const Style& s : m_config.styles)
        Combo1->addItem(s.code);
    // Adding items to an empty combo box selects the first one, so the selection is cleared before
    // the stored code is looked up. findText gives -1 for an unlisted code, which leaves it
    // cleared.
    Combo1->setCurrentIndex(-1);
    const QString stored = IniFile::read(m_configPath, m_config.section, m_config.key);
    Combo1->setCurrentIndex(Combo1->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Connected after the initial selection, so filling the list does not trigger the slot; the
    // direct call below sets the opening state once, even when nothing is selected.
    connect(Combo1, &QComboBox::currentIndexChanged, this, &StyleSetupDialog::Combo1_Click);
    Combo1_Click();
}

void StyleSetupDialog::Combo1_Click() {
    const QString code = Combo1->currentText();
    m_description.clear();
    for (const Style& s : m_config.styles) {
        // The index test keeps a style with an empty code from matching when nothing is selected.
        // There is no break, so of two styles with the same code the last description counts.
        if (s.code == code && Combo1->currentIndex() >= 0)
            m_description = s.description;
    }
    // The label breaks lines at newlines; the description keeps its carriage returns.
    QString shown = m_description;
    shown.replace(u'\r', u'\n');
    Label2->setText(shown);
    if (Frame1)
        Frame1->setVisible(Combo1->currentIndex() >= 0 && code == m_config.frameCode);
}

void StyleSetupDialog::btnOK_Click() {
    // With no choice the stored code remains as it was, and the dialog still closes as accepted.
    if (Combo1->currentIndex() >= 0 && !Combo1->currentText().isEmpty())
        IniFile::write(m_configPath, m_config.section, m_config.key, Combo1->currentText());
    accept();
}
