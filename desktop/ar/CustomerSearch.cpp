/*
 * Runs the popup that finds a customer or a ship-to address by one of five attributes. An option
 * button or its function key sets m_option. Enter in the text box then sends that option and the
 * trimmed text to custsearch::search(), and the rows returned fill the grid. Accepting a row
 * writes its key to desk::gDialogText, which is how the choice reaches the opener.
 * desk::gSearchOpen is set by the constructor and reset by done(), or by the destructor if done()
 * did not run.
 */
#include "desktop/ar/CustomerSearch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

// Twips, like the other measures in the constructor; pixels() converts them where they are used.
constexpr int kWidth = 11640;
constexpr int kHeight = 5700;

// caption goes on the option button and label stands before the text box once that option is
// chosen.
struct OptionTexts {
    const char* caption;
    const char* label;
    int width;  // twips
};
// The position in the table is the option number that custsearch::search() receives, so these
// entries must stay in the order its column tables use, with the invoice number last at index 4.
// Reordering the captions alone would search a different column from the one shown.
constexpr OptionTexts kCustomerOptions[] = {
    {" Bill (Ship) To Name", "Bill (Ship) To Name :", 2160},
    {" Telephone #", "Telephone # :", 1440},
    {" Bill (Ship) To Contact", "Bill (Ship) To Contact :", 2400},
    {"Zip Code", "Zip Code :", 1200},
    {" Invoice No", "Invoice No :", 1440}};
constexpr OptionTexts kShipToOptions[] = {{"Ship To Name", "Ship To Name :", 1560},
                                          {"Ship To Tel. #", "Ship To Telephone # :", 1680},
                                          {"Ship To Contact", "Ship To Contact :", 1800},
                                          {"Ship To Zip", "Ship To Zip Code :", 1440},
                                          {"Customer No.", "Customer No :", 1560}};

const OptionTexts* optionsOf(custsearch::Kind kind) {
    return kind == custsearch::Kind::Customer ? kCustomerOptions : kShipToOptions;
}

}  // namespace

CustomerSearchPopup::CustomerSearchPopup(custsearch::Kind kind, QWidget* parent)
    : QDialog(parent), m_kind(kind) {
    const bool customer = kind == custsearch::Kind::Customer;
    setObjectName(customer ? QStringLiteral("ar_frmCustSearch")
                           : QStringLiteral("ar_frmShipToSearch"));
    setWindowTitle(customer ? QStringLiteral(" Customer Search")
                            : QStringLiteral(" ShipTo Address Search"));
    const OptionTexts* texts = optionsOf(kind);
    // left runs along the option row in twips. For the customer search, F1's label is at 120 and
    // its button at 480; the next pair then starts at 120 + 360 + 2160 + 120 = 2760.
    int left = 120;
    for (int i = 0; i < custsearch::kOptions; ++i) {
        auto* key = new QLabel(QStringLiteral("F%1.").arg(i + 1), this);
        key->setObjectName(QStringLiteral("lblKey%1").arg(i));
        key->setGeometry(pixels(left), pixels(150), pixels(360), pixels(285));
        Option1[i] = new QRadioButton(QString::fromLatin1(texts[i].caption), this);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        Option1[i]->setGeometry(pixels(left + 360), pixels(120), pixels(texts[i].width),
                                pixels(315));
        // A click on an option leaves the keyboard focus where it is; Option1_Click() decides
        // where it goes.
        Option1[i]->setFocusPolicy(Qt::NoFocus);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        left += 360 + texts[i].width + 120;
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1 + i), this);
        shortcut->setContext(Qt::WindowShortcut);
        // setChecked() does not emit clicked(), so the shortcut has to call Option1_Click() itself
        // to change the label and m_option.
        connect(shortcut, &QShortcut::activated, this, [this, i] {
            Option1[i]->setChecked(true);
            Option1_Click(i);
        });
    }
    Option1[0]->setChecked(true);
    Label1 = new QLabel(
        customer ? QStringLiteral("Bill (Ship) To Name : ") : QStringLiteral("Ship To Name : "),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setGeometry(pixels(120), pixels(570), pixels(2520), pixels(315));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(50);
    Text1->setGeometry(pixels(2700), pixels(570), pixels(3300), pixels(315));
    Text1->installEventFilter(this);
    auto* hint = new QLabel(QStringLiteral(" <-- Type few letters and press Enter"), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    hint->setGeometry(pixels(6060), pixels(570), pixels(4200), pixels(315));

    fGrid = new grid::SpreadGrid(this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    // The eleventh column exists just for the ship-to search and holds the ship-to key that
    // madeselect() returns.
    const int cols = customer ? 10 : 11;
    fGrid->setMaxCols(cols);
    const char* const headings[] = {"Customer No.", customer ? "Customer Name" : "Ship To Name",
                                    "Source",       "Telephone #",
                                    "Address 1",    "Zip Code",
                                    "City",         "State",
                                    "Contact",      "Address 2",
                                    "Reg. No."};
    const double widths[] = {12, 24, 8, 13, 20, 9, 13, 6, 14, 18, 9};
    for (int c = 1; c <= cols; ++c) {
        fGrid->setText(c, 0, QString::fromLatin1(headings[c - 1]));
        fGrid->setColWidthChars(c, widths[c - 1]);
    }
    fGrid->setMode(grid::SpreadGrid::Mode::SingleSelect);
    fGrid->setHighlight(grid::SpreadGrid::Highlight::Row);
    fGrid->setGeometry(pixels(120), pixels(1020), pixels(kWidth - 240), pixels(3960));
    // Row 0 holds the headings, so a double click there chooses nothing.
    connect(fGrid, &grid::SpreadGrid::cellDoubleClicked, this, [this](int, int row) {
        if (row > 0)
            madeselect();
    });
    connect(fGrid, &grid::SpreadGrid::keyDown, this, [this](int* key, Qt::KeyboardModifiers) {
        if (*key == Qt::Key_Return || *key == Qt::Key_Enter) {
            *key = 0;
            madeselect();
        }
    });

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("&Close"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Push buttons in a QDialog are auto-default, and Enter would press one of them. Enter belongs
    // here to the text box (search) and to the grid (choose).
    for (QPushButton* b : {btnOK, btnCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    btnOK->setGeometry(pixels(kWidth - 3000), pixels(5100), pixels(1380), pixels(435));
    btnCancel->setGeometry(pixels(kWidth - 1500), pixels(5100), pixels(1380), pixels(435));
    connect(btnOK, &QPushButton::clicked, this, &CustomerSearchPopup::madeselect);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(pixels(kWidth), pixels(kHeight));
    WindowPlacement::centreWhenShown(this);
    // Load: the search is open and nothing is chosen yet.
    desk::gSearchOpen = true;
    desk::gDialogText.clear();
}

// After done() the flag is already reset. Leaving it alone then keeps a popup that is destroyed
// late from clearing the flag of another one opened in the meantime.
CustomerSearchPopup::~CustomerSearchPopup() {
    if (!m_closed)
        desk::gSearchOpen = false;
}

// accept(), reject() and Escape come through here. The flag falls before QDialog::done() emits its
// signals, so slots connected to them already see the search as closed.
void CustomerSearchPopup::done(int result) {
    m_closed = true;
    desk::gSearchOpen = false;
    QDialog::done(result);
}

void CustomerSearchPopup::Option1_Click(int index) {
    if (index < 0 || index >= custsearch::kOptions)
        return;
    m_option = index;
    Label1->setText(QString::fromLatin1(optionsOf(m_kind)[index].label));
    // Every return to the box starts a new text.
    Text1->clear();
    Text1->setFocus();
}

// Enter is consumed here, so it reaches neither the line edit nor the dialog. The text is cleared
// on FocusIn, so a return to the box from the grid or from another window starts empty.
bool CustomerSearchPopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1) {
        switch (event->type()) {
            case QEvent::FocusIn:
                Text1->clear();
                Module1::highlightField(Text1);
                break;
            case QEvent::FocusOut:
                Module1::unhighlightField(Text1);
                break;
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    search();
                    return true;
                }
                break;
            }
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CustomerSearchPopup::search() {
    // The test is on the untrimmed text. Blanks alone get past it, are trimmed to an empty string
    // and come back from custsearch::search() with no rows, which ends in the beep and the
    // highlighted box.
    if (Text1->text().isEmpty())
        return;
    BusyCursor busy;
    const QString typed = Text1->text().trimmed();
    // The old rows go before the query, so after an unknown invoice number the grid is empty and
    // OK returns no choice.
    fGrid->setMaxRows(0);
    const custsearch::Result found = custsearch::search(*desk::gServer, m_kind, m_option, typed);
    if (found.invoiceNotFound) {
        Dialogs::message(
            QStringLiteral("Invoice No: ") + Text1->text() + QStringLiteral(" not found!"),
            QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::None, MsgButtons::Ok,
            MsgAnswer::Ok, this);
        Text1->clear();
        Text1->setFocus();
        return;
    }
    fGrid->sheet().setRedraw(false);
    fGrid->setMaxRows(int(found.rows.size()));
    // Result rows and cells count from 0 and the grid from 1, with the headings in row 0:
    // rows[0][0] goes to column 1, row 1. Cells beyond the grid's columns are dropped.
    for (int r = 0; r < found.rows.size(); ++r)
        for (int c = 0; c < found.rows[r].size() && c < fGrid->maxCols(); ++c)
            fGrid->setText(c + 1, r + 1, found.rows[r][c]);
    fGrid->sheet().setRedraw(true);
    Dialogs::beep();
    if (!found.rows.isEmpty()) {
        Text1->clear();
        // With the first row active and the grid focused, a second Enter takes the first match.
        fGrid->setActiveCell(1, 1);
        fGrid->setFocus();
    } else {
        // When Enter was pressed in the box it still has the focus, so setFocus() sends no FocusIn
        // and the typed text stays there to be corrected.
        Module1::highlightField(Text1);
        Text1->setFocus();
    }
}

// An empty grid also ends in accept(), with gDialogText cleared. The opener must therefore judge
// by the text and not by the dialog's result code. If no row is active, the first one is taken.
void CustomerSearchPopup::madeselect() {
    if (fGrid->maxRows() == 0) {
        desk::gDialogText.clear();
    } else {
        hide();
        QApplication::processEvents();
        const int row = std::max(1, fGrid->activeRow());
        desk::gDialogText = fGrid->getText(m_kind == custsearch::Kind::Customer ? 1 : 11, row);
        // In the customer search, column 3 tells the two sources apart. For a "Ship To" row,
        // column 1 gives the customer number and the address's name is kept for chosenShipTo().
        if (m_kind == custsearch::Kind::Customer && fGrid->getText(3, row) == u"Ship To")
            m_chosenShipTo = fGrid->getText(2, row);
    }
    accept();
}
