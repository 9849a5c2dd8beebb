/*
 * Edits the settings of one workstation, which live in an INI file and partly in program-wide
 * variables. The constructor builds four tab pages and then loads them; each control's object name
 * is also the name under which keyOf finds its section, key, default and list values. Loading
 * writes defaults for some missing keys, so opening the form can already change the INI file.
 * Saving writes the controls to the file first and copies them to the program-wide variables only
 * when no write failed, then closes the form.
 */
#include "desktop/sy/mm_workstationSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "base/IniFile.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "desktop/LookupPick.h"
#include "desktop/sy/CommandRow.h"
#include "desktop/sy/mm_workstationSetupKeys.h"
#include "server/clsServer.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"
#include "ui/page/PrinterBox.h"
#include "ui/page/PrinterCatalog.h"

using workstation::keyOf;

namespace {

// Stands before the pick from the remark lookup in the Dun Msg box; the box's text, marker
// included, is what gets saved.
const QString kCodeMarker = QStringLiteral("CODENAME&=");

// load() takes an empty result as a missing key.
QString read(const workstation::Key& k) {
    return IniFile::read(desk::gIniPath, k.section, k.key);
}

// A number typed as text: its value, 0 when it is none.
double numericValue(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // The conversion accepts "inf" and "nan" as numbers, so they are turned into 0 here; the day
    // limit and the conversion to a whole number on save need a finite value.
    return ok && std::isfinite(v) ? v : 0;
}

// A whole number is printed directly, because the trimming below would leave its decimal point
// behind: 30 would come out as "30.". A fraction loses its closing zeros, so 7.5 goes from
// "7.500000" to "7.5". The 1e15 bound keeps the value well within a 64-bit integer.
QString plainDecimal(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'f', 6).remove(QRegularExpression(QStringLiteral("0+$")));
}

// The writes of one save: the first failure is kept and ends the writing.
class Writer {
public:
    // Once an error is kept, later calls return at once, so the caller can put a long run of
    // values and look at error() a single time at the end. Values put before the failure stay in
    // the file.
    bool put(const workstation::Key& k, const QString& value) {
        if (!m_error.isEmpty())
            return false;
        IniFile file(desk::gIniPath);
        // The kept text must not be empty, since an empty error means success; a failure without a
        // text of its own therefore gets one naming the INI path.
        if (!file.setValue(k.section, k.key, value))
            m_error = file.errorString().isEmpty()
                          ? QStringLiteral("Cannot write ") + desk::gIniPath
                          : file.errorString();
        return m_error.isEmpty();
    }
    const QString& error() const { return m_error; }

private:
    QString m_error;
};

}  // namespace

mm_workstationSetup::mm_workstationSetup(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mm_workstationSetup"));
    setWindowTitle(QStringLiteral(" WorkStation Setup"));
    bkTab = new QTabWidget(this);
    bkTab->setObjectName(QStringLiteral("bkTab"));
    const char* const captions[] = {"General Workstation Options", "System Auto Search Options",
                                    "Auto Popup Options", "Report Options"};
    QWidget* pages[4];
    for (int i = 0; i < 4; ++i) {
        pages[i] = new QWidget;
        bkTab->addTab(pages[i], QString::fromLatin1(captions[i]));
    }
    // Each builder fills one page and sets the member pointers of its controls. All four must have
    // run before load(), which uses those pointers and finds the other controls by name.
    buildGeneral(pages[0]);
    buildSearch(pages[1]);
    buildPopup(pages[2]);
    buildReport(pages[3]);

    auto* note = new QLabel(QStringLiteral("These settings are apply to this workstation only. "));
    note->setObjectName(QStringLiteral("lblNote"));
    btnSave = setupform::commandButton(QStringLiteral("btnSave"), QStringLiteral("&Save"));
    btnCancel = setupform::commandButton(QStringLiteral("btnCancel"), QStringLiteral("&Cancel"));
    auto* buttons = setupform::commandRow({btnSave, btnCancel}, note);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(bkTab);
    outer->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, &mm_workstationSetup::btnSave_Click);
    connect(btnCancel, &QPushButton::clicked, this, &mm_workstationSetup::btnCancel_Click);
    Focus::install(this, Focus::Behaviour::HighlightOnFocus);
    WindowPlacement::centreWhenShown(this);
    load();
}

// The name passed as control ties the box to its INI key, and load and save find the box by it.
// Renaming it here alone breaks both.
QCheckBox* mm_workstationSetup::flagBox(const QString& control, const QString& caption,
                                        QWidget* page) {
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(control);
    return box;
}

// Takes the choices from the key's own entry, so control must be a name that keyOf knows.
QComboBox* mm_workstationSetup::listBox(const QString& control, QWidget* page) {
    auto* list = new QComboBox(page);
    list->setObjectName(control);
    list->addItems(keyOf(control).values);
    // Filling an empty combo box selects its first entry. Clearing that keeps "nothing chosen"
    // apart from a real choice, and the save skips a list with nothing chosen.
    list->setCurrentIndex(-1);
    return list;
}

// Lays the page out on six grid columns, with row as the next free line. The controls that get the
// event filter here treat Enter as Tab.
void mm_workstationSetup::buildGeneral(QWidget* page) {
    auto* grid = new QGridLayout(page);
    int row = 0;
    auto label = [&](const char* text, int r, int c = 0) {
        grid->addWidget(new QLabel(QString::fromLatin1(text), page), r, c);
    };
    const char* const printerCaptions[] = {"Print Invoice To :", "Print Picking Sheet To :"};
    const char* const copyLists[] = {"cmbInvCopies", "cmbPoCopies"};
    const char* const copyCaptions[] = {"Invoice Copies :", "P/O Copies :"};
    for (int i = 0; i < 2; ++i) {
        // Left empty here; load() fills both boxes with the installed printers and picks the
        // current ones.
        cmb_printers[i] = new QComboBox(page);
        cmb_printers[i]->setObjectName(QStringLiteral("cmb_printers(%1)").arg(i));
        cmb_printers[i]->installEventFilter(this);
        label(printerCaptions[i], row);
        grid->addWidget(cmb_printers[i], row, 1, 1, 3);
        label(copyCaptions[i], row, 4);
        QComboBox* copies = listBox(QString::fromLatin1(copyLists[i]), page);
        copies->installEventFilter(this);
        grid->addWidget(copies, row, 5);
        ++row;
    }
    label("Dun Msg :", row);
    txtDunMessage = new QLineEdit(page);
    txtDunMessage->setObjectName(QStringLiteral("txtDunMessage"));
    txtDunMessage->installEventFilter(this);
    grid->addWidget(txtDunMessage, row, 1, 1, 4);
    btnRemark = new QPushButton(QStringLiteral(".."), page);
    btnRemark->setObjectName(QStringLiteral("btnRemark"));
    btnRemark->setAutoDefault(false);
    connect(btnRemark, &QPushButton::clicked, this, &mm_workstationSetup::btnRemark_Click);
    grid->addWidget(btnRemark, row, 5);
    ++row;
    for (int i = 0; i < 3; ++i) {
        if (i == 0)
            label("Default Remark :", row);
        txtDefaultRemark[i] = new QLineEdit(page);
        txtDefaultRemark[i]->setObjectName(QStringLiteral("txtDefaultRemark(%1)").arg(i));
        txtDefaultRemark[i]->installEventFilter(this);
        grid->addWidget(txtDefaultRemark[i], row++, 1, 1, 5);
    }
    const char* const styles[][2] = {
        {"cmbInvStyle", "Invoice Style  :"},       {"cmbSoStyle", "Sales Order Style  :"},
        {"cmbPkStyle", "Picking Sheet :"},         {"cmbPoStyle", "P/O Style  :"},
        {"CmbPoInvStyle", "P/O Invoice Style  :"}, {"CmbCmStyle", "C/M Style    :"},
        {"cmbStmStyle", "AR Statement :"}};
    // Two styles share a line, each pair taking three columns: i = 5 lands on row + 2, column 3,
    // and i = 6 on row + 3, column 0. Seven styles therefore use four lines, which is what row is
    // moved on by afterwards.
    for (int i = 0; i < 7; ++i) {
        const int r = row + i / 2, c = (i % 2) * 3;
        label(styles[i][1], r, c);
        QComboBox* list = listBox(QString::fromLatin1(styles[i][0]), page);
        if (i == 0)
            list->installEventFilter(this);
        grid->addWidget(list, r, c + 1, 1, 2);
    }
    row += 4;
    QCheckBox* popup =
        flagBox(QStringLiteral("ckautoInvPopup"),
                QStringLiteral("Show the invoice print window after each invoice"), page);
    popup->installEventFilter(this);
    grid->addWidget(popup, row++, 0, 1, 6);
    grid->setRowStretch(row, 1);
}

void mm_workstationSetup::buildSearch(QWidget* page) {
    auto* grid = new QGridLayout(page);
    const char* const flags[][2] = {
        {"ckItemAutoSearch", "Item No. Auto Search"},
        {"ckDescAutoSearch", "Item Description Auto Search"},
        {"ckItemAutoPopup", "Item Search Window Auto Popup"},
        {"ckItemGroupSort", "Sort Group Items by Column No. in the Item Search"},
        {"ckCustAutoSearch", "Customer No. / Name Auto Search"},
        {"ckCustAutoPopup", "Customer Search Window Auto Popup"},
        {"ckVendAutoSearch", "Vendor No. / Name Auto Search"},
        {"ckUpcAutoSearch", "UPC No. Auto Search"},
        {"ckDupItemAutoSearch", "Search the Customer's Open Sales Orders for the Same Item"},
        {"ckDupEntryAutoSearch", "Search for Duplicate Line Entries"}};
    int row = 0;
    for (const auto& f : flags) {
        QCheckBox* box = flagBox(QString::fromLatin1(f[0]), QString::fromLatin1(f[1]), page);
        // This box alone needs a pointer out of the loop, because load() hides it for some
        // databases and the save looks at whether it is hidden.
        if (box->objectName() == u"ckItemGroupSort")
            ckItemGroupSort = box;
        grid->addWidget(box, row++, 0, 1, 2);
    }
    ckMultiInvoice = flagBox(QStringLiteral("ckMultiInvoice"),
                             QStringLiteral("Check Here to use Multi Invoice # Header"), page);
    // The clicked signal comes from the user and not from setChecked, so load() has to call
    // showMultiInvoice itself after setting the box.
    connect(ckMultiInvoice, &QCheckBox::clicked, this, &mm_workstationSetup::showMultiInvoice);
    grid->addWidget(ckMultiInvoice, row++, 0, 1, 2);
    lblInvStyle1 = new QLabel(QStringLiteral("Invoice Style for Invoice Type 1 :"), page);
    lblInvStyle1->setObjectName(QStringLiteral("lblInvStyle1"));
    grid->addWidget(lblInvStyle1, row, 0);
    grid->addWidget(listBox(QStringLiteral("cmbInvStyle1"), page), row++, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
}

void mm_workstationSetup::buildPopup(QWidget* page) {
    auto* grid = new QGridLayout(page);
    int row = 0;
    grid->addWidget(flagBox(QStringLiteral("ckPostdateCheck"),
                            QStringLiteral("Alert Post-dated Checks due at Start-up"), page),
                    row++, 0, 1, 3);
    auto* inquiry =
        new QLabel(QStringLiteral("Customer & Sales History Popup when there is any :"), page);
    grid->addWidget(inquiry, row++, 0, 1, 3);
    const char* const conditions[][2] = {{"ckCM", "Unprocessed Credit Memo"},
                                         {"ckInv", "Unpaid Invoice"},
                                         {"ckPDC", "Unprocessed Post-dated Check"},
                                         {"ckSO", "Open Sales Order"},
                                         {"ckMEMO", "Customer Memo"}};
    for (const auto& c : conditions)
        grid->addWidget(flagBox(QString::fromLatin1(c[0]), QString::fromLatin1(c[1]), page), row++,
                        1, 1, 2);
    auto* comment =
        new QCheckBox(QStringLiteral("Not setup yet .. if thers is any customer comment"), page);
    comment->setObjectName(QStringLiteral("ckCOMMENT"));
    grid->addWidget(comment, row++, 1, 1, 2);
    ckCustomerStatusInquiry =
        flagBox(QStringLiteral("ckCustomerStatusInquiry"),
                QStringLiteral("Always Popup the Customer Status Inquiry"), page);
    ckCustomerStatusInquiryCM =
        flagBox(QStringLiteral("ckCustomerStatusInquiryCM"),
                QStringLiteral("Popup the Customer Status Inquiry only with Open Credit"), page);
    // The two exclude each other: checking one clears the other.
    connect(ckCustomerStatusInquiry, &QCheckBox::clicked, this, [this](bool on) {
        // Because setChecked does not emit clicked, clearing the other box does not call back into
        // its handler. Both may be clear at once; load() applies the same exclusion on its own.
        if (on)
            ckCustomerStatusInquiryCM->setChecked(false);
    });
    connect(ckCustomerStatusInquiryCM, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            ckCustomerStatusInquiry->setChecked(false);
    });
    grid->addWidget(ckCustomerStatusInquiry, row++, 0, 1, 3);
    grid->addWidget(ckCustomerStatusInquiryCM, row++, 0, 1, 3);
    ckOverDue = flagBox(QStringLiteral("ckOverDue"),
                        QStringLiteral("Popup Invoices Over Due more than"), page);
    txtOverDue = new QLineEdit(page);
    txtOverDue->setObjectName(QStringLiteral("txtOverDue"));
    txtOverDue->setMaxLength(10);
    // A number of days, as many digits as the box takes.
    desk::fields::mark(txtOverDue, desk::fields::Kind::Number);
    txtOverDue->setFixedWidth(WindowPlacement::pixels(1260));
    grid->addWidget(ckOverDue, row, 0, 1, 2);
    auto* days = new QHBoxLayout;
    days->addWidget(txtOverDue);
    days->addWidget(new QLabel(QStringLiteral("days"), page));
    days->addStretch(1);
    grid->addLayout(days, row++, 2);
    grid->setColumnMinimumWidth(0, WindowPlacement::pixels(300));
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
}

void mm_workstationSetup::buildReport(QWidget* page) {
    auto* grid = new QGridLayout(page);
    const char* const lists[][2] = {
        {"CboSize", "Fontsize :"}, {"CboLspace", "Line space (%) :"}, {"CboFont", "Fontname :"}};
    int row = 0;
    for (const auto& l : lists) {
        grid->addWidget(new QLabel(QString::fromLatin1(l[1]), page), row, 0);
        grid->addWidget(listBox(QString::fromLatin1(l[0]), page), row++, 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Inventory Report Type :"), page), row, 0);
    // The captions come from the key's values and are also the text saved, so their order must
    // match load(), which picks button 1 for "Matrix", 2 for "Group" and 0 for anything else. At
    // least three values are needed.
    const QStringList types = keyOf(QStringLiteral("OptInvtype")).values;
    for (int i = 0; i < 3; ++i) {
        OptInvtype[i] = new QRadioButton(types.at(i), page);
        OptInvtype[i]->setObjectName(QStringLiteral("OptInvtype(%1)").arg(i));
        grid->addWidget(OptInvtype[i], row++, 1);
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
}

// Shows the style for invoice type 1 only while multiple invoice headers are in use. The list is
// found by name, which works for hidden controls too.
void mm_workstationSetup::showMultiInvoice() {
    const bool on = ckMultiInvoice->isChecked();
    lblInvStyle1->setVisible(on);
    findChild<QComboBox*>(QStringLiteral("cmbInvStyle1"))->setVisible(on);
}

// Goes group by group, since the groups treat a missing key differently: some write the default to
// the file, others just show an empty or unchecked control. It expects freshly built pages, as the
// printer names are added to the boxes without clearing them.
void mm_workstationSetup::load() {
    const QString& path = desk::gIniPath;
    // The result of findChild is used without a test, so each name in the load orders must belong
    // to a check box built above.
    auto check = [&](const QString& control, bool on) {
        findChild<QCheckBox*>(control)->setChecked(on);
    };
    // Popup and alert flags: a missing key is written "N".
    for (const QString& control : workstation::popupLoadOrder()) {
        // The try block sits inside the loop so that a failure with one flag is reported and the
        // remaining flags still load.
        try {
            const workstation::Key& k = keyOf(control);
            QString v = read(k);
            if (v.isEmpty()) {
                IniFile::write(path, k.section, k.key, k.loadDefault);
                v = k.loadDefault;
            }
            if (v == u"Y") {
                check(control, true);
                // If the file holds "Y" for both inquiry flags, the one later in the load order
                // wins, since each clears the other.
                if (control == u"ckCustomerStatusInquiryCM")
                    ckCustomerStatusInquiry->setChecked(false);
                if (control == u"ckCustomerStatusInquiry")
                    ckCustomerStatusInquiryCM->setChecked(false);
            }
        } catch (const std::exception& e) {
            Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        }
    }
    {
        const workstation::Key& popup = keyOf(QStringLiteral("ckOverDue"));
        const QString v = read(popup);
        if (v.isEmpty())
            IniFile::write(path, popup.section, popup.key, popup.loadDefault);
        // Uses the value as it was read, so a missing key leaves the box clear.
        ckOverDue->setChecked(v == u"Y");
        const workstation::Key& days = keyOf(QStringLiteral("txtOverDue"));
        QString d = read(days);
        if (d.isEmpty()) {
            IniFile::write(path, days.section, days.key, days.loadDefault);
            d = days.loadDefault;
        }
        txtOverDue->setText(d);
    }
    // Anything but "Y" counts as off here, and a missing key is not written until the user saves.
    for (const QString& control : workstation::searchLoadOrder())
        check(control, read(keyOf(control)) == u"Y");

    // From here on a step that cannot be done is skipped without a message.
    const QStringList printers = page::PrinterCatalog::names();
    // The program-wide names take the file's text even when no such printer is installed; only the
    // boxes fall back to another printer.
    desk::gInvoicePrinter = read(keyOf(QStringLiteral("cmb_printers(0)")));
    desk::gPickingPrinter = read(keyOf(QStringLiteral("cmb_printers(1)")));
    for (QComboBox* list : cmb_printers) {
        list->addItems(printers);
        page::PrinterBox::showWholeNames(list);
    }
    if (!printers.isEmpty()) {
        // An unknown invoice printer gives index -1, which is raised to 0, the first printer. An
        // unknown picking printer follows the invoice printer instead: with the invoice at index
        // 2, both boxes show entry 2. With no printers at all, both boxes stay without a choice.
        const int invoice = qMax(0, int(printers.indexOf(desk::gInvoicePrinter)));
        cmb_printers[0]->setCurrentIndex(invoice);
        const int picking = printers.indexOf(desk::gPickingPrinter);
        cmb_printers[1]->setCurrentIndex(picking >= 0 ? picking : invoice);
    }
    for (const char* control : {"cmbInvCopies", "cmbPoCopies"}) {
        auto* list = findChild<QComboBox*>(QString::fromLatin1(control));
        // Starts at the first entry and moves only for a whole number from 1 to 9: "3" selects
        // index 2, while "", "2.5" and "12" stay on the first. This relies on the list running 1,
        // 2, 3 and so on.
        list->setCurrentIndex(0);
        bool ok = false;
        const double n = read(keyOf(QString::fromLatin1(control))).trimmed().toDouble(&ok);
        if (ok && n >= 1 && n <= 9 && n == std::floor(n))
            list->setCurrentIndex(int(n) - 1);
    }
    txtDunMessage->setText(read(keyOf(QStringLiteral("txtDunMessage"))));
    for (int i = 0; i < 3; ++i)
        txtDefaultRemark[i]->setText(read(keyOf(txtDefaultRemark[i]->objectName())));
    for (const QString& control : workstation::styleLoadOrder()) {
        const workstation::Key& k = keyOf(control);
        auto* list = findChild<QComboBox*>(control);
        QString v = read(k);
        if (v.isEmpty()) {
            IniFile::write(path, k.section, k.key, k.loadDefault);
            v = k.loadDefault;
        }
        // A code the list does not know stays in the file; the list shows it without offering
        // it, and a save writes only a style picked from the list.
        list->setCurrentIndex(list->findText(v));
        list->setPlaceholderText(v);
    }
    // The report settings are shown from the program-wide values and not read from the file again.
    // A value that the list lacks leaves it without a choice, and the save then leaves both the
    // key and the value alone.
    auto showNumber = [&](const char* control, const QString& value) {
        auto* list = findChild<QComboBox*>(QString::fromLatin1(control));
        list->setCurrentIndex(list->findText(value));
    };
    showNumber("CboSize", QString::number(desk::gReportFontSize));
    showNumber("CboLspace", QString::number(desk::gReportLineSpace));
    showNumber("CboFont", desk::gReportFont);
    {
        const workstation::Key& k = keyOf(QStringLiteral("OptInvtype"));
        QString v = read(k);
        if (v.isEmpty()) {
            IniFile::write(path, k.section, k.key, k.loadDefault);
            v = k.loadDefault;
        }
        OptInvtype[v == u"Matrix" ? 1 : v == u"Group" ? 2 : 0]->setChecked(true);
    }
    // Only a database whose items have a column number sorts group items by it.
    const Recordset probe =
        desk::gServer->Get_sqlResult(QStringLiteral("SELECT colnum FROM item WHERE 1 = 0"));
    // The query returns no rows on purpose; only its field list matters. Without the column the
    // box is hidden and stays unchecked.
    if (probe.hasField(u"colnum"))
        ckItemGroupSort->setChecked(read(keyOf(QStringLiteral("ckItemGroupSort"))) == u"Y");
    else
        ckItemGroupSort->setVisible(false);
    // Comes last, when the box has its loaded state, so that the dependent style list starts out
    // shown or hidden to match.
    showMultiInvoice();
}

// Writes group after group through one Writer and ignores the single results, because the first
// error stops the rest and is looked at once, before any program-wide value changes.
void mm_workstationSetup::btnSave_Click() {
    Writer w;
    auto checked = [&](const QString& control) {
        return findChild<QCheckBox*>(control)->isChecked();
    };
    for (const QString& control : workstation::saveFlagOrder()) {
        bool on = checked(control);
        // isHidden tells only whether the box itself was hidden, while isVisible would also be
        // false whenever another tab is in front and would turn a checked flag into "N". A hidden
        // box is saved as "N".
        if (control == u"ckItemGroupSort")
            on = on && !ckItemGroupSort->isHidden();
        w.put(keyOf(control), on ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    // Text that is no number counts as 0. The file gets the number as typed, whether or not the
    // popup is checked, while the program-wide value below is 0 without the check and otherwise
    // cut to a whole number within 9999 either way: 12000 is stored as "12000" but used as 9999,
    // and 7.5 is used as 7.
    const double days = numericValue(txtOverDue->text());
    w.put(keyOf(QStringLiteral("txtOverDue")), plainDecimal(days));
    w.put(keyOf(QStringLiteral("ckMultiInvoice")),
          checked(QStringLiteral("ckMultiInvoice")) ? QStringLiteral("Y") : QStringLiteral("N"));
    for (QComboBox* list : cmb_printers) {
        // With no printer to choose from, the key is left alone, so a printer name already in the
        // file survives.
        if (list->currentIndex() >= 0)
            w.put(keyOf(list->objectName()), list->currentText());
    }
    for (const char* control : {"cmbInvCopies", "cmbPoCopies"}) {
        auto* list = findChild<QComboBox*>(QString::fromLatin1(control));
        if (list->currentIndex() >= 0)
            w.put(keyOf(list->objectName()), list->currentText());
    }
    w.put(keyOf(QStringLiteral("txtDunMessage")), txtDunMessage->text());
    for (QLineEdit* line : txtDefaultRemark)
        w.put(keyOf(line->objectName()), line->text());
    for (const QString& control : workstation::styleSaveOrder()) {
        auto* list = findChild<QComboBox*>(control);
        // A style shown only as placeholder text has index -1 and is passed over, which keeps the
        // unknown code in the file.
        if (list->currentIndex() >= 0 && !list->currentText().trimmed().isEmpty())
            w.put(keyOf(control), list->currentText());
    }
    for (const char* control : {"CboSize", "CboLspace", "CboFont"}) {
        auto* list = findChild<QComboBox*>(QString::fromLatin1(control));
        if (list->currentIndex() >= 0)
            w.put(keyOf(list->objectName()), list->currentText());
    }
    for (int i = 0; i < 3; ++i) {
        // Radio buttons of one page exclude each other, so a single type is written.
        if (OptInvtype[i]->isChecked())
            w.put(keyOf(QStringLiteral("OptInvtype")), OptInvtype[i]->text());
    }
    if (!w.error().isEmpty()) {
        // Nothing counts as saved: the program-wide values stay and the form stays open.
        Module1::showErrorMessage(1, w.error());
        return;
    }

    // Brings the running program in line with the file, so the new flags apply without a restart.
    // Only keys that carry a flag pointer take part, and each of them must name a check box.
    for (const workstation::Key& k : workstation::keys()) {
        if (k.flag)
            *k.flag = checked(k.control);
    }
    // The start-up's own limit on the days.
    desk::gOverDueDays = ckOverDue->isChecked() ? int(qBound(-9999.0, days, 9999.0)) : 0;
    // As in the file, an empty printer box leaves the earlier name in place.
    if (cmb_printers[0]->currentIndex() >= 0)
        desk::gInvoicePrinter = cmb_printers[0]->currentText();
    if (cmb_printers[1]->currentIndex() >= 0)
        desk::gPickingPrinter = cmb_printers[1]->currentText();
    // An empty result means that nothing is chosen, and the caller then keeps the current value;
    // otherwise an empty list would set the font size or line space to 0.
    auto chosen = [&](const char* control) {
        auto* list = findChild<QComboBox*>(QString::fromLatin1(control));
        return list->currentIndex() >= 0 ? std::optional<QString>(list->currentText())
                                         : std::nullopt;
    };
    if (const auto size = chosen("CboSize"))
        desk::gReportFontSize = size->toInt();
    if (const auto space = chosen("CboLspace"))
        desk::gReportLineSpace = space->toInt();
    if (const auto font = chosen("CboFont"))
        desk::gReportFont = *font;
    close();
}

// Drops the edits without asking. Defaults that load() wrote for missing keys remain in the file.
void mm_workstationSetup::btnCancel_Click() {
    close();
}

// Lets the user pick a row of soremark instead of typing the message.
void mm_workstationSetup::btnRemark_Click() {
    try {
        lookup::LookupDefinition d;
        d.argHeaderPanelText = QStringLiteral("Select a DunMessage");
        d.argSelectStr = QStringLiteral("select top 15");
        d.argTableName = QStringLiteral("soremark");
        d.argOrderBy = QStringLiteral("order by uid ");
        d.argUniqueField = QStringLiteral("uid");
        d.argUniqueFieldOp = QStringLiteral(">=");
        d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
        // The lookup has two columns, and its texts are parallel: the field names, titles, widths
        // and alignments each hold two entries, and the searchable columns are given by number. A
        // further column needs an entry in each.
        d.argSelectedField = d.argDisplayingField = QStringLiteral("uid,uname");
        d.argSearchableCol = QStringLiteral("|1|2|");
        d.argFieldTitle = QStringLiteral("Remark Code|Remark");
        d.argFieldWidth = QStringLiteral("10,45");
        d.argFieldAlign = QStringLiteral("0,0");
        txtDunMessage->setFocus();
        // A pick replaces the whole text of the box and moves on to the next control, as if it had
        // been typed and left with Enter. Without a pick the text stays and the focus goes back to
        // the box.
        if (const auto pick = desk::pickFromLookup(this, d)) {
            txtDunMessage->setText(kCodeMarker + *pick);
            Module1::sendTabKey(txtDunMessage);
        } else {
            txtDunMessage->setFocus();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Sees the events of the controls that installed this form as their filter, so Enter can walk
// through the entry fields.
bool mm_workstationSetup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad; both must be tested.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Module1::sendTabKey(qobject_cast<QWidget*>(watched));
            // True swallows the key press, so the control itself does not act on Enter as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
