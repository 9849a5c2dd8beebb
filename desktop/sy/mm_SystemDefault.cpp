/*
 * Shows the program options on four tabs. The sales, purchase and item tabs each keep their
 * choices in one set_default row, as a text of fields separated by bars in setting01; the fourth
 * tab only has buttons that open other setups. Changing to one of the first three tabs moves the
 * shared Save and Exit panel there and reads the row again, and Save writes the tab that is
 * current. The load functions and the functions that build the setting text must agree on the
 * order of the fields. After a save some options take effect at once through the desk globals,
 * while others bring up a notice that a restart is needed.
 */
#include "desktop/sy/mm_SystemDefault.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/Options.h"
#include "desktop/Screens.h"
#include "desktop/sy/CommandRow.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"

namespace {

// The form_name keys of the three rows; loading and saving use the same constants, so a tab reads
// back the row it wrote.
const QString kSales = QStringLiteral("sodefault");
const QString kPurchase = QStringLiteral("podefault");
const QString kItem = QStringLiteral("itemdefault");

// A row with fewer fields than expected gives empty text for the rest instead of an index out of
// range. The loaders take that as the first option or an unchecked box.
QString field(const QStringList& fields, int i) {
    return i < fields.size() ? fields.at(i) : QString();
}

QString flagOf(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The item row's usage and its row and column descriptions; the captions of the document forms
// and lookups take the descriptions at the program's start. No row is no usage.
QStringList itemStartValues(const std::optional<QString>& setting) {
    if (!setting)
        return {QStringLiteral("0"), QString(), QString()};
    // A usage other than 1 or 2 becomes 0, but the descriptions are kept: "7|Color|Size" gives 0,
    // Color and Size.
    const QStringList f = setting->split(u'|');
    const QString usage = field(f, 0);
    return {usage == u"1" || usage == u"2" ? usage : QStringLiteral("0"), field(f, 1), field(f, 2)};
}

// The decimals of unit costs the money formats take at the program's start from the purchase
// row: 3 or 4 as stored, 2 for anything else; 0 without a row (amounts in the general format).
int startDecimals(const std::optional<QString>& setting) {
    if (!setting)
        return 0;
    bool ok = false;
    // Empty or non-numeric text leaves ok false and so ends up as 2, like an unsupported number.
    const int decimals = desk::decimalsField(*setting).trimmed().toInt(&ok);
    return ok && (decimals == 3 || decimals == 4) ? decimals : 2;
}

QString nextStartNotice(const QString& change) {
    return QStringLiteral("The change ") + change +
           QStringLiteral(" takes effect the next time the program starts.");
}

}  // namespace

mm_SystemDefault::mm_SystemDefault(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mm_SystemDefault"));
    setWindowTitle(QStringLiteral(" Program Options"));
    bkTab = new QTabWidget(this);
    bkTab->setObjectName(QStringLiteral("bkTab"));
    const char* const captions[] = {"Sales Related", "Purchase Related", "Item Related",
                                    "General Defaults"};
    for (int i = 0; i < 4; ++i) {
        // The pages have no parent here; addTab hands them to the tab widget. The layout set on
        // each page is the one the build functions fetch again with qobject_cast, so it has to
        // exist before they run.
        bkFrame[i] = new QWidget;
        bkFrame[i]->setObjectName(QStringLiteral("bkFrame%1").arg(i + 1));
        new QVBoxLayout(bkFrame[i]);
        bkTab->addTab(bkFrame[i], QString::fromLatin1(captions[i]));
    }
    buildSales(bkFrame[0]);
    buildPurchase(bkFrame[1]);
    buildItem(bkFrame[2]);
    buildGeneral(bkFrame[3]);

    // One panel serves three tabs. It belongs to no page until bkTab_Click puts it into a layout,
    // which also gives it its parent.
    bkSavePanel = new QWidget;
    bkSavePanel->setObjectName(QStringLiteral("bkSavePanel"));
    btnSave = setupform::commandButton(QStringLiteral("btnSave"), QStringLiteral("&Save"));
    btnExit = setupform::commandButton(QStringLiteral("btnExit"), QStringLiteral("E&xit"));
    auto* panel = setupform::commandRow({btnSave, btnExit});
    panel->setContentsMargins(0, 0, 0, 0);
    bkSavePanel->setLayout(panel);
    connect(btnSave, &QPushButton::clicked, this, &mm_SystemDefault::btnSave_Click);
    connect(btnExit, &QPushButton::clicked, this, &mm_SystemDefault::btnExit_Click);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(bkTab);
    Focus::install(this, Focus::Behaviour::HighlightOnFocus);
    WindowPlacement::centreWhenShown(this);
    // Connected only now because adding the first page already makes it current and sends
    // currentChanged, at a time when the panel and the options did not exist yet. The direct call
    // then does for the first tab what the signal would have done.
    connect(bkTab, &QTabWidget::currentChanged, this, &mm_SystemDefault::bkTab_Click);
    bkTab_Click(0);
}

// Makes a group of two exclusive buttons. The index of a button is the value stored for it, 0 or
// 1, so swapping the two captions would reverse the meaning of saved rows. The group box as parent
// keeps the pair independent of the other pairs on the page.
mm_SystemDefault::Pair mm_SystemDefault::addPair(QVBoxLayout* into, const QString& name,
                                                 const QString& caption, const QString& caption0,
                                                 const QString& caption1) {
    auto* frame = new QGroupBox(caption);
    auto* lines = new QVBoxLayout(frame);
    Pair p;
    const QString captions[] = {caption0, caption1};
    for (int i = 0; i < 2; ++i) {
        p.option[i] = new QRadioButton(captions[i], frame);
        p.option[i]->setObjectName(name + QStringLiteral("(%1)").arg(i));
        lines->addWidget(p.option[i]);
    }
    into->addWidget(frame);
    return p;
}

// Where each pair stands on the page does not matter for storage; the order of the stored fields
// is set by salesSetting and loadSoDefault.
void mm_SystemDefault::buildSales(QWidget* frame) {
    auto* v = qobject_cast<QVBoxLayout*>(frame->layout());
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    v->addLayout(columns);
    const QString defaultEntry = QStringLiteral(" Use Default Entry");
    const QString group = QStringLiteral(" Use Group Input Entry");
    optInventoryInput = addPair(left, QStringLiteral("optInventoryInput"),
                                QStringLiteral("Inventory Item Input Entry"), defaultEntry,
                                QStringLiteral(" Use Group Input Entry\n if the item being entered "
                                               "is a member of a Item Group"));
    optGroupInput = addPair(left, QStringLiteral("optGroupInput"),
                            QStringLiteral("Group Item Input Entry"), defaultEntry, group);
    optMatrixInput =
        addPair(left, QStringLiteral("optMatrixInput"), QStringLiteral("Matrix Item Input Entry"),
                QStringLiteral(" Use Matrix Input Entry"), group);
    optGroupPrice =
        addPair(right, QStringLiteral("optGroupPrice"), QStringLiteral("Item Group Unit Price "),
                QStringLiteral(" Do not update Unit Price"),
                QStringLiteral("Update all other members Unit price in the\nGroup "
                               "Input Entry if one of members\nUnit price changes"));
    optInvoiceInput =
        addPair(right, QStringLiteral("optInvoiceInput"), QStringLiteral("Invoice No. Format"),
                QStringLiteral(" Use 1 Invoice # Style"),
                QStringLiteral(" Select from 3 Invoice No. Style"));
    optUpsInput = addPair(right, QStringLiteral("optUpsInput"),
                          QStringLiteral(" Invoice UPS Freight Charge Option "),
                          QStringLiteral(" I will type in the Freight Charge"),
                          QStringLiteral(" Let system calculate UPS charge"));
    // Stored as S or 0, unlike the other choices on this tab, which are stored as 1 or 0.
    ckServerAgent = new QCheckBox(QStringLiteral("Check Here if Server Agent is Running"), frame);
    ckServerAgent->setObjectName(QStringLiteral("ckServerAgent"));
    right->addWidget(ckServerAgent);
    // Shown, neither loaded nor stored.
    auto* inquiry = new QGroupBox(QStringLiteral(" Customer Invoice && Payment Inquiry"), frame);
    auto* line = new QHBoxLayout(inquiry);
    line->addWidget(new QLabel(QStringLiteral("Show transactions for last"), inquiry));
    auto* years = new QLineEdit(QStringLiteral("2"), inquiry);
    years->setObjectName(QStringLiteral("Text1"));
    years->setFixedWidth(WindowPlacement::pixels(600));
    line->addWidget(years);
    line->addWidget(new QLabel(QStringLiteral("years"), inquiry));
    line->addStretch(1);
    right->addWidget(inquiry);
    left->addStretch(1);
    right->addStretch(1);
}

void mm_SystemDefault::buildPurchase(QWidget* frame) {
    auto* v = qobject_cast<QVBoxLayout*>(frame->layout());
    auto* title = new QLabel(
        QStringLiteral("Purchase Order, Receive Items, Debit Memo --> Data Input Entry Setup"),
        frame);
    v->addWidget(title);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    v->addLayout(columns);
    const QString defaultEntry = QStringLiteral(" Use Default Entry");
    const QString group = QStringLiteral(" Use Group Input Entry");
    optInventoryInputPo =
        addPair(left, QStringLiteral("optInventoryInputPo"),
                QStringLiteral("Inventory Item Input Entry"), defaultEntry,
                QStringLiteral(" Use Group Input Entry\n if the item being entered is a member of "
                               "a Item Group"));
    optGroupInputPo = addPair(left, QStringLiteral("optGroupInputPo"),
                              QStringLiteral("Group Item Input Entry"), defaultEntry, group);
    optMatrixInputPo = addPair(right, QStringLiteral("optMatrixInputPo"),
                               QStringLiteral("Matrix Item Input Entry"),
                               QStringLiteral(" Use Matrix Input Entry"), group);
    optGroupPricePo =
        addPair(right, QStringLiteral("optGroupPricePo"), QStringLiteral("Item Group Unit Price "),
                QStringLiteral(" Do not update Unit Price"),
                QStringLiteral("Update all other members Unit price in the\nGroup "
                               "Input Entry if one of members\nUnit price changes"));
    auto* decimals = new QHBoxLayout;
    decimals->addWidget(new QLabel(QStringLiteral("# Of Decimal Pointes"), frame));
    poDecimalPoints = new QComboBox(frame);
    poDecimalPoints->setObjectName(QStringLiteral("poDecimalPoints"));
    // An entry's position plus 2 is its number of decimals, and loading and saving both count on
    // that. Filling the list selects the first entry, so the selection is cleared to show that
    // nothing has been loaded.
    poDecimalPoints->addItems({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    poDecimalPoints->setCurrentIndex(-1);
    decimals->addWidget(poDecimalPoints);
    decimals->addStretch(1);
    right->addLayout(decimals);
    left->addStretch(1);
    right->addStretch(1);
}

void mm_SystemDefault::buildItem(QWidget* frame) {
    auto* v = qobject_cast<QVBoxLayout*>(frame->layout());
    v->addWidget(new QLabel(QStringLiteral(" Matrix Items and Group Items' Row, Column Usage & "
                                           "Row, Column Description Setup"),
                            frame));
    auto* usage = new QGroupBox(QStringLiteral("Item Row,Column Usage"), frame);
    auto* lines = new QVBoxLayout(usage);
    const char* const captions[] = {" Do not Carry Matrix Items    && Group Items",
                                    " Use Row && Column", " Use Column Only"};
    for (int i = 0; i < 3; ++i) {
        optRowColumn[i] = new QRadioButton(QString::fromLatin1(captions[i]), usage);
        optRowColumn[i]->setObjectName(QStringLiteral("optRowColumn(%1)").arg(i));
        lines->addWidget(optRowColumn[i]);
        // clicked is sent for a user's click but not for setChecked, so loading a row does not
        // replace its descriptions with the suggested ones.
        connect(optRowColumn[i], &QRadioButton::clicked, this,
                [this, i] { optRowColumn_Click(i); });
    }
    auto* descriptions = new QGridLayout;
    lblRowDesc = new QLabel(QStringLiteral("Row Description"), usage);
    lblRowDesc->setObjectName(QStringLiteral("lblRowDesc"));
    txtRowDesc = new QLineEdit(usage);
    txtRowDesc->setObjectName(QStringLiteral("txtRowDesc"));
    lblColDesc = new QLabel(QStringLiteral("Column Description"), usage);
    lblColDesc->setObjectName(QStringLiteral("lblColDesc"));
    txtColDesc = new QLineEdit(usage);
    txtColDesc->setObjectName(QStringLiteral("txtColDesc"));
    // With at most 20 characters each, the two descriptions stay well within the 200 characters of
    // setting01.
    for (QLineEdit* box : {txtRowDesc, txtColDesc})
        box->setMaxLength(20);
    descriptions->addWidget(lblRowDesc, 0, 0);
    descriptions->addWidget(txtRowDesc, 0, 1);
    descriptions->addWidget(lblColDesc, 1, 0);
    descriptions->addWidget(txtColDesc, 1, 1);
    lines->addLayout(descriptions);
    v->addWidget(usage);
    optGroupItemNo = addPair(
        v, QStringLiteral("optGroupItemNo"), QStringLiteral(" Item # Skim for Group Items "),
        QStringLiteral(" Keep Same Item No. for Group Items"),
        QStringLiteral(" Assgin differenct Item No. for each Group Item by following skim"));
    ckDash = new QCheckBox(QStringLiteral("Turn On Auto-detect Dash"), frame);
    ckDash->setObjectName(QStringLiteral("ckDash"));
    v->addWidget(ckDash);
    v->addStretch(1);
    // Hides both descriptions until a row is loaded or a usage is clicked; no usage button is
    // checked by this.
    showUsage(0);
}

void mm_SystemDefault::buildGeneral(QWidget* frame) {
    auto* v = qobject_cast<QVBoxLayout*>(frame->layout());
    const char* const buttons[][2] = {{"Command1", "Override Password Setup"},
                                      {"Command7", "Grid Width Setup"},
                                      {"Command10", "Tab Stop Setup"},
                                      {"Command3", "Number Methold Setup"}};
    // Paired with the buttons above by position, so an entry added to or moved in one array needs
    // the same change in the other.
    void (mm_SystemDefault::*handlers[])() = {
        &mm_SystemDefault::Command1_Click, &mm_SystemDefault::Command7_Click,
        &mm_SystemDefault::Command10_Click, &mm_SystemDefault::Command3_Click};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(buttons[i][1]), frame);
        b->setObjectName(QString::fromLatin1(buttons[i][0]));
        b->setAutoDefault(false);
        b->setFixedWidth(WindowPlacement::pixels(3000));
        connect(b, &QPushButton::clicked, this, handlers[i]);
        v->addWidget(b);
    }
    v->addStretch(1);
}

// Tabs are counted from 1 here, and a number outside 1 to 4 is ignored. It has to be called before
// the form is first shown, as showEvent looks at the value only once.
void mm_SystemDefault::setStartTab(int argTabNo) {
    if (argTabNo >= 1 && argTabNo <= 4)
        m_startTab = argTabNo;
}

void mm_SystemDefault::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Showing the form again later must not throw the user back to the start tab, so this part
    // runs on the first show only.
    if (m_activated)
        return;
    m_activated = true;
    if (m_startTab >= 1) {
        // setCurrentIndex sends no signal when the tab is already current, so the handler is
        // called directly in that case. Start tab 3, for example, is index 2: it differs from the
        // initial index 0 and is loaded through the signal.
        if (bkTab->currentIndex() == m_startTab - 1)
            bkTab_Click(m_startTab - 1);
        else
            bkTab->setCurrentIndex(m_startTab - 1);
    }
}

// Index 3, the general tab, has nothing to save, and -1 means no tab at all; both hide the panel.
// For the others the stored row is read on every change of tab, so edits not yet saved are
// replaced by the stored values when the user comes back to a tab that has a row.
void mm_SystemDefault::bkTab_Click(int index) {
    if (index < 0 || index > 2) {
        bkSavePanel->hide();
        return;
    }
    // Adding the panel to this page's layout takes it away from the page it was on before.
    qobject_cast<QVBoxLayout*>(bkFrame[index]->layout())->addWidget(bkSavePanel);
    bkSavePanel->show();
    if (index == 0)
        loadSoDefault();
    else if (index == 1)
        loadPoDefault();
    else
        loadItemDefault();
}

// No value means that there is no row, which callers treat differently from a row with an empty
// setting: the loaders leave the controls alone, and the start values have a separate case for it.
// Query errors are thrown on to the caller.
std::optional<QString> mm_SystemDefault::storedSetting(const QString& formName) {
    const Recordset row = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT setting01 FROM set_default WHERE form_name = ?"), {formName});
    if (!row.hasField(u"setting01") || row.eof())
        return std::nullopt;
    return row.text(u"setting01");
}

void mm_SystemDefault::loadSoDefault() {
    try {
        const auto stored = storedSetting(kSales);
        if (!stored)
            return;
        const QStringList f = stored->split(u'|');
        // The same order as in salesSetting. For example, "1|0|0|1|0|S|1" selects group entry for
        // inventory items, the price update for group members, a running server agent and
        // calculated UPS charges; the other pairs get their first option.
        const Pair* pairs[] = {&optInventoryInput, &optGroupInput, &optMatrixInput, &optGroupPrice,
                               &optInvoiceInput};
        for (int i = 0; i < 5; ++i)
            pairs[i]->option[field(f, i) == u"1" ? 1 : 0]->setChecked(true);
        ckServerAgent->setChecked(field(f, 5) == u"S");
        optUpsInput.option[field(f, 6) == u"1" ? 1 : 0]->setChecked(true);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}

void mm_SystemDefault::loadPoDefault() {
    try {
        const auto stored = storedSetting(kPurchase);
        if (!stored)
            return;
        const QStringList f = stored->split(u'|');
        // Only the first three pairs are set without a condition; the price option and the
        // decimals follow below.
        const Pair* pairs[] = {&optInventoryInputPo, &optGroupInputPo, &optMatrixInputPo};
        for (int i = 0; i < 3; ++i)
            pairs[i]->option[field(f, i) == u"1" ? 1 : 0]->setChecked(true);
        // Field 4 counts only with a field 5 after it.
        QString decimals;
        if (f.size() > 4) {
            optGroupPricePo.option[field(f, 3) == u"1" ? 1 : 0]->setChecked(true);
            // Everything after the fourth bar is taken as one text, so extra fields are not
            // dropped but become part of the value that is converted.
            decimals = f.mid(4).join(u'|');
        }
        const double value = Module1::toNumber(decimals);
        // Turns the number of decimals into a list position: 3 gives position 1, and a value that
        // is not positive gives position 0, the entry 2. A stored 1 gives -1 and 7 gives 5; both
        // are outside the list and leave it without a selection.
        const int position = value > 0 ? int(value) - 2 : 0;
        poDecimalPoints->setCurrentIndex(position >= 0 && position <= 2 ? position : -1);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}

// Usage 1 shows both descriptions, 2 only the column description and 0 neither. Only the
// visibility changes; a hidden box keeps its text, and itemSetting still stores it.
void mm_SystemDefault::showUsage(int usage) {
    lblRowDesc->setVisible(usage == 1);
    txtRowDesc->setVisible(usage == 1);
    lblColDesc->setVisible(usage == 1 || usage == 2);
    txtColDesc->setVisible(usage == 1 || usage == 2);
}

void mm_SystemDefault::loadItemDefault() {
    // Makes optRowColumn_Click ignore anything that reaches it while the row is being shown;
    // otherwise it would overwrite the loaded descriptions. It is reset after the catch, so a
    // failed read does not leave the buttons without effect.
    m_loadingItem = true;
    try {
        const auto stored = storedSetting(kItem);
        if (stored) {
            const QStringList f = stored->split(u'|');
            const QString usage = field(f, 0);
            // For example, "2||Color|0|1" selects column only, shows Color as the column
            // description, keeps the same item number for group items and turns the dash detection
            // on. An unknown usage is shown as 0.
            const int shown = usage == u"1" ? 1 : usage == u"2" ? 2 : 0;
            optRowColumn[shown]->setChecked(true);
            showUsage(shown);
            txtRowDesc->setText(field(f, 1));
            txtColDesc->setText(field(f, 2));
            optGroupItemNo.option[field(f, 3) == u"1" ? 1 : 0]->setChecked(true);
            // The whole rest after the fourth bar must be exactly 1, so "1|0" counts as off.
            ckDash->setChecked((f.size() > 4 ? f.mid(4).join(u'|') : QString()) == u"1");
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
    m_loadingItem = false;
}

// Suggests descriptions for the usage just clicked: Color and Size for rows and columns, Color for
// columns only, none otherwise. It replaces what was typed, and it also does so when the usage
// already selected is clicked again.
void mm_SystemDefault::optRowColumn_Click(int index) {
    if (m_loadingItem)
        return;
    showUsage(index);
    if (index == 0) {
        txtRowDesc->clear();
        txtColDesc->clear();
    } else if (index == 1) {
        txtRowDesc->setText(QStringLiteral("Color"));
        txtColDesc->setText(QStringLiteral("Size"));
    } else {
        txtRowDesc->clear();
        txtColDesc->setText(QStringLiteral("Color"));
    }
}

bool mm_SystemDefault::mf_CreateNewField(Recordset& rs) {
    try {
        FieldList fields{{QStringLiteral("form_name"), FieldType::Text, 20}};
        // The number is padded to two digits, giving setting01 to setting05, the names that
        // btnSave_Click fills.
        for (int i = 1; i <= 5; ++i)
            fields.append({QStringLiteral("setting%1").arg(i, 2, 10, QLatin1Char('0')),
                           FieldType::Text, 200});
        rs = Recordset::inMemory(fields);
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return false;
    }
}

// Writes seven fields: the five pairs, the server agent and the UPS option. If neither button of a
// pair is checked, as can happen without a stored row, the pair is stored as 0.
QString mm_SystemDefault::salesSetting() {
    QStringList f;
    for (const Pair* p :
         {&optInventoryInput, &optGroupInput, &optMatrixInput, &optGroupPrice, &optInvoiceInput})
        f << flagOf(p->option[1]->isChecked());
    f << (ckServerAgent->isChecked() ? QStringLiteral("S") : QStringLiteral("0"));
    f << flagOf(optUpsInput.option[1]->isChecked());
    return f.join(u'|');
}

// Writes the four pairs and the decimals: with the second options for the first and last pair and
// the entry 3 chosen, the text is "1|0|0|1|3". loadPoDefault reads the fields in this order.
QString mm_SystemDefault::purchaseSetting() {
    QStringList f;
    for (const Pair* p :
         {&optInventoryInputPo, &optGroupInputPo, &optMatrixInputPo, &optGroupPricePo})
        f << flagOf(p->option[1]->isChecked());
    // No decimals chosen gives 1, which the start-up reads as two.
    f << QString::number(poDecimalPoints->currentIndex() + 2);
    return f.join(u'|');
}

// Usage stays 0 when no button is checked. Row and column usage with the suggested descriptions,
// the same item number and the dash detection on gives "1|Color|Size|0|1".
QString mm_SystemDefault::itemSetting() {
    int usage = 0;
    for (int i = 0; i < 3; ++i) {
        if (optRowColumn[i]->isChecked())
            usage = i;
    }
    return QStringList{QString::number(usage), txtRowDesc->text(), txtColDesc->text(),
                       flagOf(optGroupItemNo.option[1]->isChecked()), flagOf(ckDash->isChecked())}
        .join(u'|');
}

// Compares what the program start would make of the old and the new text, not the texts
// themselves. Decimals going from 1 to 2 both count as two and give no notice, while a first row
// saved where there was none goes from 0 to at least 2 and does. The sales tab never gives one.
QString mm_SystemDefault::restartNotice(int tab, const std::optional<QString>& before,
                                        const QString& after) {
    if (tab == 1) {
        const int decimals = startDecimals(after);
        if (decimals == startDecimals(before))
            return {};
        return nextStartNotice(
            QStringLiteral("to %1 decimal places of unit prices and costs").arg(decimals));
    }
    if (tab != 2)
        return {};
    const QStringList was = itemStartValues(before);
    const QStringList now = itemStartValues(after);
    // A changed usage is named first and hides a change of the descriptions, so at most one notice
    // results.
    if (now.at(0) != was.at(0)) {
        QString caption = optRowColumn[now.at(0).toInt()]->text();
        // The button text doubles the ampersand to show a single one and carries extra spaces for
        // its layout. For the notice, " Use Row && Column" becomes "Use Row & Column".
        caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
        return nextStartNotice(QStringLiteral("to ") + caption.simplified());
    }
    // Reached only with an unchanged usage, so the difference lies in the descriptions. Saving
    // usage 0 with empty descriptions where there was no row counts as no change.
    if (now != was)
        return nextStartNotice(QStringLiteral("of the Row and Column Descriptions"));
    return {};
}

// Saves the current tab only: builds the one-row recordset, sends it, then updates the running
// program and tells the user. If the server refuses or an error is thrown before the update
// returns, the globals keep their values and the entries stay on the form.
void mm_SystemDefault::btnSave_Click() {
    const int tab = bkTab->currentIndex();
    if (tab < 0 || tab > 2)
        return;
    BusyCursor busy;
    Recordset rs;
    if (!mf_CreateNewField(rs))
        return;
    try {
        const QString name = tab == 0 ? kSales : tab == 1 ? kPurchase : kItem;
        const QString setting = tab == 0   ? salesSetting()
                                : tab == 1 ? purchaseSetting()
                                           : itemSetting();
        rs.addNew();
        rs.setValue(u"form_name", name);
        rs.setValue(u"setting01", setting);
        // The options use setting01 alone; the other four fields are filled with empty text so
        // that none is left unset.
        for (int i = 2; i <= 5; ++i)
            rs.setValue(QStringLiteral("setting%1").arg(i, 2, 10, QLatin1Char('0')), QString());
        rs.update();
        // Has to be read before the update. Afterwards it would return the new text, and
        // restartNotice would find no difference.
        const std::optional<QString> before = storedSetting(name);
        // The item row switches the item lookups and the document grids' widths with it.
        const QString answer =
            tab == 2 ? desk::gServer->Update_ItemDefault(setting.section(u'|', 0, 0), rs)
                     : desk::gServer->Update_DefaultSetting(name, rs);
        if (!answer.isEmpty()) {
            Dialogs::message(answer, QString(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
            return;
        }
        // The running session takes this option over at once; restartNotice accordingly has
        // nothing to say for this tab.
        if (tab == 0)
            desk::gServerAgent = ckServerAgent->isChecked();
        if (tab == 2) {
            // itemSetting has just written five fields, so positions 3 and 4 exist. The usage and
            // the descriptions are not taken over here; restartNotice tells the user about those.
            const QStringList f = setting.split(u'|');
            desk::gKeepGroupItemNo = f.at(3) == u"1";
            desk::gAutoDash = f.at(4) == u"1";
            // Either option alone is enough for the dash; with both off the separator is empty.
            desk::gItemNoSeparator =
                (desk::gKeepGroupItemNo || desk::gAutoDash) ? QStringLiteral("-") : QString();
        }
        Dialogs::message(QStringLiteral("System Default Setting saved successfully."),
                         QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
        // Shown as a second message, after the one confirming the save, and only for a change that
        // waits for the next start.
        const QString notice = restartNotice(tab, before, setting);
        if (!notice.isEmpty())
            Dialogs::message(notice, QString::fromLatin1(Module1::kDesktopTitle),
                             MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}

void mm_SystemDefault::btnExit_Click() {
    close();
}

void mm_SystemDefault::Command1_Click() {
    try {
        // The level is read from the table at each click, so a change of rights counts without a
        // new login. A user without a row is treated like one without the ADMIN level, and the
        // comparison is case-sensitive.
        const Recordset user = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT slevel FROM userinfo WHERE uid = ?"), {desk::gUserId});
        if (!user.hasField(u"slevel") || user.eof() || user.text(u"slevel") != u"ADMIN") {
            Dialogs::message(
                QStringLiteral("Only User(s) with ADMIN right can change the override password!"),
                QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information, MsgButtons::Ok,
                MsgAnswer::Ok, this);
            return;
        }
        const std::optional<QString> typed =
            Dialogs::input(QStringLiteral("Enter New Override Password .. "),
                           QString::fromLatin1(Module1::kDesktopTitle), {}, 0, true, this);
        // Cancel and an empty entry both leave the override password unchanged, without a message.
        if (!typed || typed->isEmpty())
            return;
        // The user id goes along with the new password. A text in answer means it was not
        // accepted, and the confirmation below is then skipped.
        const QString answer = desk::gServer->Update_OverridePassword(desk::gUserId, *typed);
        if (!answer.isEmpty()) {
            Dialogs::message(answer, QString(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
            return;
        }
        Dialogs::message(QStringLiteral("Override password is updated!"),
                         QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void mm_SystemDefault::Command7_Click() {
    desk::showScreen(QStringLiteral("mm_setGridWidth"), window());
}

void mm_SystemDefault::Command10_Click() {
    desk::showScreen(QStringLiteral("mm_setTabStop"), window());
}

// Opens the number setup with the source no_pricecode. The slot SetSourceTable is named here as
// text, so renaming it in mm_NextNoSetup needs the same change in this call, which the compiler
// will not point out.
void mm_SystemDefault::Command3_Click() {
    desk::showScreen(QStringLiteral("mm_NextNoSetup"), window(),
                     {"SetSourceTable", QStringLiteral("no_pricecode")});
}
