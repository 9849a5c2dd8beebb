/*
 * Builds the salesperson maintenance screen on top of MasterForm, over the employee table. The two
 * column tables tie record columns to boxes: the constructor creates the boxes and gathers them in
 * m_texts, recordLayout takes names and widths from the tables, and filling, clearing and writing
 * loop over m_texts. The commission is the one number among the texts and is handled by itself at
 * every step. The base holds the key and calls postRecord to store the record.
 */
#include "desktop/ar/ar_frmSalesRep.h"

#include <QLineEdit>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "desktop/KeyEntry.h"
#include "desktop/NumberBoxes.h"
#include "desktop/ar/CodeFields.h"
#include "server/clsServer.h"

namespace {

// The text columns of the record after the key, with their boxes and widths, in layout order
// (the commission stands between Zip and Contact).
struct Column {
    // The box name must equal the object name given to addBox, since that is how the two are
    // joined. The width is the record's text length; the constructor repeats it as the last
    // argument of addBox, so a change belongs in both places.
    const char* column;
    const char* box;
    int width;
};
// Kept apart from the second table so that recordLayout can put Commission between them: Uid,
// these 5, Commission and the 9 that follow make 16 fields.
constexpr Column kBeforeCommission[] = {{"Uname", "txtUname", 35},
                                        {"Address", "txtAddress", 30},
                                        {"City", "txtCity", 20},
                                        {"St", "txtSt", 10},
                                        {"Zip", "txtZip", 10}};
constexpr Column kAfterCommission[] = {{"Contact", "txtContact", 20},
                                       {"ssn", "txtSsn", 15},
                                       {"Phone", "txtPhone", 20},
                                       {"Fax", "txtFax", 20},
                                       {"cellular", "txtCellular", 20},
                                       {"Email", "txtEmail", 50},
                                       {"FirstContact", "txtFirstContact", 20},
                                       {"EmergencyContact", "txtEmergencyContact", 20},
                                       {"BirthDate", "txtBirthDate", 20}};

}  // namespace

MasterFormDescriptor ar_frmSalesRep::makeDescriptor() {
    MasterFormDescriptor d;
    d.formName = QStringLiteral("ar_frmSalesRep");
    d.caption = QStringLiteral(" Salesperson Maintenance");
    d.table = QStringLiteral("employee");
    d.keyLabel = QStringLiteral("Salesperson No :");
    d.rightId = 52;
    d.numberSource = QStringLiteral("no_salesperson");
    d.lockKeyCaption = QStringLiteral("Salesperson No");
    d.lockFormCaption = QStringLiteral("Salesperson Maintenance");
    d.requiredKeyLabel = QStringLiteral("Salesperson Code");
    d.notFoundText = QStringLiteral("Salesperson No. : ");
    d.duplicatePrefix = QStringLiteral("Salesperson No. : '");
    d.duplicateSuffix = QStringLiteral("' already exist! Enter a different Salesperson No.!");
    d.deleteQuestion = QStringLiteral("Delete Current Salesperson ?");
    d.browseKeys = {QStringLiteral("Salesperson [Salesperson Code]"),
                    QStringLiteral("Name [Salesperson Name]")};
    // Looks the entry up by formName, so that must be set first. The result is used without a
    // test, so an entry under this name has to exist.
    d.listDefinition = keyentry::member(d.formName)->lookup;
    return d;
}

ar_frmSalesRep::ar_frmSalesRep(QWidget* parent) : MasterForm(makeDescriptor(), parent) {
    // Finds a box by object name, so it gives a null pointer until addBox has created that box.
    auto box = [this](const char* name) {
        return findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    // Rows stand 435 apart starting at 150, so the e-mail row, number 7, lies at 150 + 7 * 435 =
    // 3195, inside the height of 3660 given to finishForm.
    constexpr int kLabel = 120, kBox = 1740, kRight = 5040, kRightBox = 6720, kRow = 435;
    auto label = [this](const char* name, const char* text, int left, int top, int width) {
        addLabel(QString::fromLatin1(name), QString::fromLatin1(text), left, top, width);
    };
    // Left column: name and address; right column: identity and dates.
    label("Label1(1)", "Name :", kLabel, 150, 1560);
    addBox(QStringLiteral("txtUname"), kBox, 150, 3240, 35);
    label("Label1(2)", "Address :", kLabel, 150 + kRow, 1560);
    addBox(QStringLiteral("txtAddress"), kBox, 150 + kRow, 3240, 30);
    label("Label1(3)", "City,St,Zip :", kLabel, 150 + 2 * kRow, 1560);
    // City, state and zip share the width of one full box with gaps of 60: 1560 + 60 + 630 + 60 +
    // 930 = 3240. Widening one of them means narrowing another.
    addBox(QStringLiteral("txtCity"), kBox, 150 + 2 * kRow, 1560, 20);
    addBox(QStringLiteral("txtSt"), kBox + 1620, 150 + 2 * kRow, 630, 10);
    addBox(QStringLiteral("txtZip"), kBox + 2310, 150 + 2 * kRow, 930, 10);
    label("Label1(4)", "Contact :", kLabel, 150 + 3 * kRow, 1560);
    addBox(QStringLiteral("txtContact"), kBox, 150 + 3 * kRow, 3240, 20);
    label("Label1(5)", "Tel :", kLabel, 150 + 4 * kRow, 1560);
    addBox(QStringLiteral("txtPhone"), kBox, 150 + 4 * kRow, 3240, 20);
    label("Label1(6)", "Fax :", kLabel, 150 + 5 * kRow, 1560);
    addBox(QStringLiteral("txtFax"), kBox, 150 + 5 * kRow, 3240, 20);
    label("Label1(7)", "Cellular :", kLabel, 150 + 6 * kRow, 1560);
    addBox(QStringLiteral("txtCellular"), kBox, 150 + 6 * kRow, 3240, 20);
    label("Label1(8)", "E-mail :", kLabel, 150 + 7 * kRow, 1560);
    // Runs on below the right column, whose last box is in row 4, and ends at 1740 + 6660 = 8400
    // of the form's 8580.
    addBox(QStringLiteral("txtEmail"), kBox, 150 + 7 * kRow, 6660, 50);
    label("Label1(9)", "Commission % :", kRight, 150, 1560);
    txtCommission = addBox(QStringLiteral("txtCommission"), kRightBox, 150, 1200, 14);
    label("Label1(10)", "Social Security # :", kRight, 150 + kRow, 1680);
    addBox(QStringLiteral("txtSsn"), kRightBox, 150 + kRow, 1740, 15);
    label("Label1(11)", "Date of Hired :", kRight, 150 + 2 * kRow, 1560);
    addBox(QStringLiteral("txtFirstContact"), kRightBox, 150 + 2 * kRow, 1740, 20);
    label("Label1(12)", "Birth Date :", kRight, 150 + 3 * kRow, 1560);
    addBox(QStringLiteral("txtBirthDate"), kRightBox, 150 + 3 * kRow, 1740, 20);
    // The caption takes two labels, at 1770 and 2040, placed above and below the top of its box at
    // 1890.
    label("Label1(13)", "Emergency", kRight, 150 + 4 * kRow - 120, 1560);
    label("Label1(14)", "Contact :", kRight, 150 + 4 * kRow + 150, 1560);
    addBox(QStringLiteral("txtEmergencyContact"), kRightBox, 150 + 4 * kRow, 1740, 20);
    // The address's city, state and zip, the numbers and names are texts (the state box shows
    // three letters whole, the ten its record holds scroll); the hiring date a date.
    for (const char* name : {"txtCity", "txtSt", "txtZip", "txtSsn", "txtEmergencyContact"})
        desk::fields::mark(box(name), desk::fields::Kind::Text);
    desk::fields::mark(box("txtFirstContact"), desk::fields::Kind::Date);

    // Has to follow the addBox calls, because fillFields, clearFields and writeFields use these
    // pointers without testing them. A new text column needs a row in one of the tables, its box
    // above and a place in the tab order below.
    for (const Column& c : kBeforeCommission)
        m_texts.push_back({c.column, box(c.box)});
    for (const Column& c : kAfterCommission)
        m_texts.push_back({c.column, box(c.box)});
    QLineEdit* st = box("txtSt");
    // Capitals are set when the entry is finished, not at each key: "ca" becomes "CA" on Enter or
    // on leaving the box.
    connect(st, &QLineEdit::editingFinished, this, [st] { st->setText(st->text().toUpper()); });
    // The commission percent is shown in the money format, so typed as money.
    desk::markNumberBox(txtCommission, desk::NumberKind::Amount);
    // A stored salesperson shows the commission as "###.00", after its save too.
    desk::setShownFormat(txtCommission, QStringLiteral("###.00"));
    // Rewrites the box when the entry is finished, so the user sees the amount in its final form
    // before saving.
    connect(txtCommission, &QLineEdit::editingFinished, this,
            [this] { codefields::rewriteAmount(txtCommission); });
    // Tab order as the boxes stand on the screen, left column first.
    static const char* const order[] = {
        "txtUname",      "txtAddress", "txtCity",         "txtSt",        "txtZip",
        "txtContact",    "txtPhone",   "txtFax",          "txtCellular",  "txtEmail",
        "txtCommission", "txtSsn",     "txtFirstContact", "txtBirthDate", "txtEmergencyContact"};
    // Qt links two widgets per call, so the pairs must be made in sequence for the chain to hold:
    // 15 names give 14 links, starting with the second name.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(box(order[i - 1]), box(order[i]));
    finishForm(8580, 3660);
}

// The fields of the record in a fixed order, with the key first. Text fields carry their length;
// the commission is a Double and has 0 there.
FieldList ar_frmSalesRep::recordLayout() const {
    FieldList fields{{QStringLiteral("Uid"), FieldType::Text, 10}};
    for (const Column& c : kBeforeCommission)
        fields.append({QString::fromLatin1(c.column), FieldType::Text, c.width});
    fields.append({QStringLiteral("Commission"), FieldType::Double, 0});
    for (const Column& c : kAfterCommission)
        fields.append({QString::fromLatin1(c.column), FieldType::Text, c.width});
    return fields;
}

// Leaves the key alone, since Uid is not among m_texts. The commission goes through percentText,
// as a stored number needs its display form.
void ar_frmSalesRep::fillFields(const Recordset& row) {
    for (const TextField& f : m_texts)
        f.box->setText(row.text(QString::fromLatin1(f.column)));
    txtCommission->setText(codefields::percentText(row.text(u"commission")));
}

// The commission box is not in m_texts, so it needs its own line here, as it does in fillFields
// and writeFields.
void ar_frmSalesRep::clearFields() {
    for (const TextField& f : m_texts)
        f.box->clear();
    txtCommission->clear();
}

// Copies the boxes into the current record of rs. Texts go in just as typed, without trimming, and
// Uid is not set here.
void ar_frmSalesRep::writeFields(Recordset& rs) {
    for (const TextField& f : m_texts)
        rs.setValue(QString::fromLatin1(f.column), f.box->text());
    // The column is a Double, so the value comes from controlValue instead of the box's plain
    // text.
    rs.setValue(u"Commission", Module1::controlValue(txtCommission));
}

// The key is a non-const reference here, and the server's answer goes back to the base unchanged.
QString ar_frmSalesRep::postRecord(QString& key, int mode, const Recordset& rs) {
    return desk::gServer->Update_Salesperson(key, mode, rs);
}
