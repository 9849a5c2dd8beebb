/*
 * Fills the configuration of the dialog in which an invoice style is picked: the style codes with
 * their descriptions, and two extra buttons with the handler that opens their forms. The
 * descriptions are put together from shared texts, by standard for the common four-part form and
 * by lines for the rest.
 */
#include "docprint/soinvprint/mm_InvStyleSetup.h"

#include "common/Module1.h"
#include "docprint/common/PrintDispatch.h"
#include "docprint/common/PrintFrame.h"
#include "docprint/common/StyleTexts.h"
#include "docprint/soinvprint/frm_SizeHeader.h"
#include "docprint/soinvprint/inv_frmSizePos.h"
#include "ui/Dialogs.h"

namespace soinv {

namespace {

// Lines separated by one carriage return; an empty line is a blank line.
QString lines(const QStringList& l) {
    return l.join(u'\r');
}

using styletext::kAllDrivers;
using styletext::kAllItems;

QString standard(const QString& style, const QString& bars) {
    return styletext::spaced({style, bars, kAllDrivers, kAllItems});
}

}  // namespace

// The pointer may be null. It is copied into the click handler, so a database passed here has to
// outlive the returned configuration.
StyleSetupDialog::Config invoiceStyleSetup(DirectTable* database) {
    const QString hv = QStringLiteral("Invoice Style : Standard with Horizontal & Vertical Line");
    const QString& oneBar = styletext::kOneBar;
    StyleSetupDialog::Config c;
    c.objectName = QStringLiteral("mm_InvStyleSetup");
    c.caption = QStringLiteral("Select Invoice Style");
    c.heading = QStringLiteral("Invoice Style :");
    c.section = QStringLiteral("SoInvoice");
    c.key = QStringLiteral("Format");
    c.size = QSize(6600, 4500);
    // Each entry pairs a style code with the text describing it. The codes are the strings the
    // layouts carry themselves, such as REGLINE2BARNOSORT, so one changed here alone would no
    // longer match its layout. An empty entry in lines becomes a blank line. The customer memo
    // named for REGLINEPASTDUE is the one that layout reads for its terms statement.
    c.styles = {
        {QStringLiteral("REGLINE1BAR02"), standard(hv, oneBar)},
        {QStringLiteral("REGLINEPASTDUE"),
         lines({QStringLiteral("Invoice Style : Standard with Boxed Line"),
                QStringLiteral("Terms & Condition : Use Customer Memo ID=ZZZZZZZZZZ"),
                {},
                oneBar,
                {},
                kAllDrivers,
                {},
                kAllItems})},
        {QStringLiteral("REGLINE1BARGENERIC"),
         lines({QStringLiteral("Invoice Style : Standard with Horizontal Line"), oneBar,
                styletext::kGenericDriver,
                QStringLiteral("Printer Setup : Type 'LPT1' for Local Printer"),
                QStringLiteral("Printer Setup : Type '\\\\Computer Name\\Printer Share Name' "
                               "for Network Printer"),
                QStringLiteral("Printer Setup Example: '\\\\OFFICE1\\Epson'"), kAllItems})},
        {QStringLiteral("REGLINE2BARNOSORT"), standard(hv, QStringLiteral("# of Header Bar: 2"))},
        {QStringLiteral("REGLINE1BAR"), standard(hv, oneBar)},
        {QStringLiteral("REGNOLINE1BAR"),
         standard(QStringLiteral("Invoice Style : Standard with Horizontal Line"), oneBar)},
        {QStringLiteral("OSBLINE1BARNOSORT"),
         standard(QStringLiteral("Invoice Style : Order,Ship,Bk Ord Qty with Horizontal Line"),
                  oneBar)},
        {QStringLiteral("OSBREGLINE2BAR"),
         standard(
             QStringLiteral("Invoice Style : Order,Ship,Bk Ord Qty with orizontal & Vertical Line"),
             QStringLiteral("# of Header Bar: 2"))},
        {QStringLiteral("GRPBYITEMGENERIC"),
         lines({QStringLiteral("Invoice Style : Group Qty with Horizontal Line"),
                {},
                oneBar,
                {},
                styletext::kGenericDriver,
                {},
                QStringLiteral("Item Type Support : Group Item Only")})},
        {QStringLiteral("MATRIXLANDSCAPE"),
         lines({QStringLiteral("Invoice Style : Matrix with Boxed Line"), kAllDrivers,
                QStringLiteral("Item Type Support : Matrix")})},
    };
    c.frameCode = QStringLiteral("MATRIXLANDSCAPE");
    // The order matters, as the handler below goes by position: 0 is the position form, 1 the
    // header form. The ampersand makes the next letter the button's shortcut, P and H.
    c.frameButtons = {QStringLiteral("Size &Position Maintenance"),
                      QStringLiteral("Size &Header Workstation Setup")};
    c.frameClicked = [database](int index, QWidget* owner) {
        // The header form works from the configuration path alone, so it is handled before the
        // database check and opens without a company database. Any other index goes on to the
        // position form.
        if (index == 1) {
            frm_SizeHeader form(PrintFrame::configPath(), owner);
            Dialogs::execDialog(form);
            return;
        }
        // Has to come before the form is built, since the form takes the database by reference and
        // the pointer is dereferenced for it.
        if (!database) {
            Module1::showErrorMessage(3, QStringLiteral("The company database is not open."));
            return;
        }
        inv_frmSizePos form(*database, owner);
        Dialogs::execDialog(form);
    };
    return c;
}

}  // namespace soinv
