/*
 * Extends the page preview form with a print range and a Print button, and keeps one shared
 * instance of itself. The constructor rearranges the command bar taken over from the base form;
 * instance() creates the form while s_check is null, and the end of the dialog clears that pointer
 * and queues the deletion. CheckPrint() draws on the form's writer, the "Pages" choice takes its
 * upper bound from that writer's page count, and cmdPrint_Click() checks the range before
 * printing. A finished print unloads the form and then signals printed(); a failed one leaves it
 * open.
 */
#include "docprint/checkprint/fvantorcheck.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <optional>

#include "common/Module1.h"
#include "docprint/checkprint/RangeBox.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

// Null while no form is loaded. Both the finished() handler and the destructor clear it, so that
// it does not outlive the form it points to.
fvantorcheck* s_check = nullptr;

using WindowPlacement::pixels;

// The value of the number a text starts with (blanks before it skipped); 0 when it starts
// with none.
double leadingNumber(const QString& text) {
    // Whatever follows the number is ignored: "12abc" gives 12, "2.5" gives 2.5, and "1,200" gives
    // 1 because the comma ends the match. An empty box gives 0, which rangeFails() turns down as a
    // From below 1.
    static const QRegularExpression number(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)))"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

}  // namespace

// Top 100, the page control 1400 twips shorter than the window, the control's zoom as it is.
fvantorcheck::fvantorcheck(QWidget* parent)
    : fVantorPrint(Load{.top = 100, .viewHeightLess = 1400, .zoom100 = false}, parent) {
    setObjectName(QStringLiteral("fvantorcheck"));
    setWindowTitle(QStringLiteral(" Print Check Preview"));

    const BarControls bar = takeOverBar();
    // Left to right as designed: the page and zoom commands in two rows of the same columns
    // (the display between the second and the third button), the print range, Print and
    // Close. Laid out at the widths our fonts and buttons take, which are wider than the
    // design's.
    auto* commands = new QGridLayout;
    commands->setSpacing(2);
    const auto commandRow = [commands](int row, QLabel* caption, QPushButton* const* buttons,
                                       QLabel* display) {
        commands->addWidget(caption, row, 0);
        commands->addWidget(buttons[0], row, 1);
        commands->addWidget(buttons[1], row, 2);
        commands->addWidget(display, row, 3);
        commands->addWidget(buttons[2], row, 4);
        commands->addWidget(buttons[3], row, 5);
    };
    commandRow(0, bar.pageCaption, bar.cmdPage, bar.lblPage);
    commandRow(1, bar.zoomCaption, bar.cmdZoom, bar.lblZoom);

    Frame1 = new QGroupBox(QStringLiteral(" Print Range "), bar.bar);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Option1[0] = new QRadioButton(QStringLiteral("All"), Frame1);
    Option1[1] = new QRadioButton(QStringLiteral("Pages"), Frame1);
    Label2[0] = new QLabel(QStringLiteral("From :"), Frame1);
    Label2[1] = new QLabel(QStringLiteral("To :"), Frame1);
    auto* range = new QGridLayout(Frame1);
    range->setContentsMargins(8, 2, 8, 4);
    range->setVerticalSpacing(0);
    range->addWidget(Option1[0], 0, 0);
    range->addWidget(Option1[1], 1, 0);
    for (int i = 0; i < 2; ++i) {
        prange[i] = new RangeBox(Frame1);
        prange[i]->setFixedWidth(pixels(600));
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Label2[i]->setObjectName(QStringLiteral("Label2_%1").arg(i));
        prange[i]->setObjectName(QStringLiteral("prange_%1").arg(i));
        // Both pairs share row 1 with "Pages": i = 0 takes columns 1 and 2, i = 1 takes columns 3
        // and 4.
        range->addWidget(Label2[i], 1, 1 + 2 * i, Qt::AlignRight);
        range->addWidget(prange[i], 1, 2 + 2 * i);
        // setChecked() does not emit clicked(), so checking "All" further down does not run
        // Option1_Click().
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    cmdPrint0 = new QPushButton(QStringLiteral("&Print"), bar.bar);
    cmdPrint0->setObjectName(QStringLiteral("cmdPrint_0"));
    // Enter in a dialog can press an auto-default button; without this, Enter in a range box could
    // start the print.
    cmdPrint0->setAutoDefault(false);
    connect(cmdPrint0, &QPushButton::clicked, this, [this] { cmdPrint_Click(0); });
    cmdPrint0->setMinimumWidth(pixels(1455));
    bar.close->setMinimumWidth(pixels(1275));

    // The bar must have no layout left when this runs, since Qt does not install a second one on a
    // widget.
    auto* row = new QHBoxLayout(bar.bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->addLayout(commands);
    row->addSpacing(16);
    row->addWidget(Frame1);
    row->addSpacing(16);
    row->addWidget(cmdPrint0);
    row->addWidget(bar.close);
    row->addStretch();
    row->setAlignment(Qt::AlignTop);

    Option1[0]->setChecked(true);
    for (int i = 0; i < 2; ++i)
        setRangeBox(i, QString(), kGrey, true);

    // Each call puts its second widget right after its first, so the chain is built from front to
    // back.
    setTabOrder(Option1[0], Option1[1]);
    setTabOrder(Option1[1], prange[0]);
    setTabOrder(prange[0], prange[1]);
    setTabOrder(prange[1], cmdPrint0);
    setTabOrder(cmdPrint0, bar.close);

    // The form and the program's instance go together at the unload.
    connect(this, &QDialog::finished, this, [this] {
        if (s_check == this) {
            // Cleared before the deletion is queued: an instance() call in between then builds a
            // fresh form instead of handing out this one. deleteLater() keeps the object valid for
            // handlers still running on it.
            s_check = nullptr;
            deleteLater();
        }
    });
}

fvantorcheck::~fvantorcheck() {
    // Covers a form destroyed without finished(). The test keeps the end of an older form from
    // clearing the pointer to a newer one.
    if (s_check == this)
        s_check = nullptr;
}

fvantorcheck& fvantorcheck::instance() {
    if (!s_check)
        s_check = new fvantorcheck;
    return *s_check;
}

bool fvantorcheck::isLoaded() {
    return s_check != nullptr;
}

checkprint::CheckOutcome fvantorcheck::CheckPrint(DirectTable& db, const QString& number,
                                                  const QDateTime& now, const QString& userId) {
    return checkprint::CheckPrint({db, vsPrinter(), now, userId}, number);
}

void fvantorcheck::setRangeBox(int index, const QString& text, QRgb background, bool enabled) {
    RangeBox* box = prange[index];
    box->setText(text);
    QPalette p = box->palette();
    // A QColor made from a QRgb ignores the alpha byte, so the colour constants can leave it at
    // zero and still paint opaque.
    p.setColor(QPalette::Base, QColor(background));
    box->setPalette(p);
    box->setEnabled(enabled);
}

void fvantorcheck::Option1_Click(int index) {
    if (index == 0) {
        setRangeBox(0, QString(), kGrey, false);
        setRangeBox(1, QString(), kGrey, false);
        return;
    }
    setRangeBox(0, QStringLiteral("1"), kWhite, true);
    // The count is read at the click, so the check must be drawn before "Pages" is chosen. A
    // two-page document gives 1 to 2.
    setRangeBox(1, QString::number(vsPrinter().pageCount()), kWhite, true);
    prange[0]->setFocus(Qt::OtherFocusReason);
}

bool fvantorcheck::rangeFails(double from, double to, int pages) {
    struct Check {
        bool fails;
        const char* message;
        int focus;
    };
    // The order decides which message appears, as only the first failure is reported. With 3
    // pages, From 5 and To 2 fail the second and third checks, and the second one's message is
    // shown. With 0 pages no range passes.
    const Check checks[] = {
        {from < 1, "From Page number should be bigger than 0!", 0},
        {from > pages, "From Page number should be smaller than total pages!", 0},
        {to < from, "To Page number should be bigger than From Page number!", 0},
        {to > pages, "To Page number should be smaller than total pages!", 1},
    };
    for (const Check& c : checks) {
        if (!c.fails)
            continue;
        Dialogs::message(QString::fromLatin1(c.message), Module1::messageTitle(), MsgIcon::None,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
        // Set after the message has closed; taking the focus selects the box's whole text, so the
        // next key typed replaces the wrong number.
        prange[c.focus]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

void fvantorcheck::cmdPrint_Click(int index) {
    if (index != 0)
        return;
    const bool pages = Option1[1]->isChecked();
    const double from = leadingNumber(prange[0]->text());
    const double to = leadingNumber(prange[1]->text());
    // The boxes count only under "Pages"; with "All" their numbers are read but not used.
    if (pages && rangeFails(from, to, vsPrinter().pageCount()))
        return;
    bool done = false;
    {
        // The block ends the busy cursor before a failure message can open.
        const BusyCursor busy(this);
        // Fractions are cut only after the range check: 1.5 to 2.7 of 3 pages passes and prints
        // pages 1 to 2.
        done = pages ? vsPrinter().printDoc(int(from), int(to)) : vsPrinter().printDoc();
    }
    if (!done) {
        // The form stays, so that the check can be printed again.
        const QString printer = vsPrinter().device();
        const QString why = vsPrinter().printError();
        Dialogs::message(
            QStringLiteral("The check could not be printed on %1.")
                    .arg(printer.isEmpty() ? QStringLiteral("the default printer") : printer) +
                (why.isEmpty() ? QString() : QLatin1Char(' ') + why),
            Module1::messageTitle(), MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok, this);
        return;
    }
    // The deletion is only queued by the finished() handler, so the object can still emit
    // printed() after the unload.
    unload();
    emit printed();
}
