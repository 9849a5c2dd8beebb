/*
 * Offers up to five captions as radio buttons and returns the pick through the shared desk state.
 * The caller fills the captions with setChoice first and then passes its current label to
 * setBrowseBy, because the label is matched against the captions already set. The checked button
 * is the only record of the selection: browseOption_Click writes it and btnOK_Click reads it back.
 */
#include "desktop/mm_BrowseOption.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/DesktopState.h"

mm_BrowseOption::mm_BrowseOption(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mm_BrowseOption"));
    setWindowTitle(QStringLiteral(" Select a Browse Option"));
    // Cleared here as well as in btnCancel_Click: Escape or the window's close button rejects the
    // dialog without passing through that slot, and the caller must still find no choice.
    desk::gDialogText.clear();
    desk::gDialogOK = false;
    auto* layout = new QVBoxLayout(this);
    headerPanel = new QLabel(QStringLiteral("Select a browse option .."), this);
    headerPanel->setObjectName(QStringLiteral("headerPanel"));
    layout->addWidget(headerPanel);
    auto* bkPanel = new QFrame(this);
    bkPanel->setObjectName(QStringLiteral("bkPanel"));
    auto* options = new QVBoxLayout(bkPanel);
    for (int i = 0; i < kOptions; ++i) {
        browseOption[i] = new QRadioButton(QStringLiteral("Browse Option"), bkPanel);
        browseOption[i]->setObjectName(QStringLiteral("browseOption_%1").arg(i));
        // Selection is set by browseOption_Click alone, one option at a time.
        browseOption[i]->setAutoExclusive(false);
        browseOption[i]->setVisible(false);
        options->addWidget(browseOption[i]);
        connect(browseOption[i], &QRadioButton::clicked, this,
                [this, i] { browseOption_Click(i); });
    }
    layout->addWidget(bkPanel);
    lblBrowseBy = new QLabel(QStringLiteral("S/O No"), this);
    lblBrowseBy->setObjectName(QStringLiteral("lblBrowseBy"));
    layout->addWidget(lblBrowseBy);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(btnOK);
    layout->addWidget(btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &mm_BrowseOption::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &mm_BrowseOption::btnCancel_Click);
}

void mm_BrowseOption::setChoice(int index, const QString& caption) {
    if (index < 0 || index >= kOptions)
        return;
    browseOption[index]->setText(caption);
    browseOption[index]->setVisible(true);
}

void mm_BrowseOption::setBrowseBy(const QString& label) {
    lblBrowseBy->setText(label);
    Form_Activate();
}

void mm_BrowseOption::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

// Selects the first option whose caption starts with the current label, so "S/O No" finds "S/O No
// [Sales Order No.]". An empty or unmatched label selects option 0. It runs again at each show,
// which drops a selection made before that.
void mm_BrowseOption::Form_Activate() {
    const QString label = lblBrowseBy->text();
    int chosen = 0;
    if (!label.isEmpty()) {
        for (int i = 0; i < kOptions; ++i) {
            if (browseOption[i]->text().startsWith(label)) {
                chosen = i;
                break;
            }
        }
    }
    browseOption_Click(chosen);
}

// With auto-exclusion off, a click on the option already checked unchecks it; the loop checks it
// again, so one option stays selected. Bold type follows the checked state.
void mm_BrowseOption::browseOption_Click(int index) {
    if (m_busy)
        return;
    m_busy = true;
    for (int i = 0; i < kOptions; ++i) {
        browseOption[i]->setChecked(i == index);
        QFont f = browseOption[i]->font();
        f.setBold(i == index);
        browseOption[i]->setFont(f);
    }
    m_busy = false;
}

void mm_BrowseOption::btnOK_Click() {
    QString caption;
    for (QRadioButton* option : browseOption) {
        if (option->isChecked()) {
            caption = option->text();
            break;
        }
    }
    // For "S/O No [Sales Order No.]" the bracket is at 7; truncating leaves "S/O No " and the loop
    // drops the trailing space. A caption without a bracket is returned whole.
    const int bracket = caption.indexOf(u'[');
    if (bracket >= 0) {
        caption.truncate(bracket);
        while (caption.endsWith(u' '))
            caption.chop(1);
    }
    desk::gDialogText = caption;
    desk::gDialogOK = true;
    accept();
}

void mm_BrowseOption::btnCancel_Click() {
    desk::gDialogText.clear();
    desk::gDialogOK = false;
    reject();
}
