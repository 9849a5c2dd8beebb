/*
 * Edits the size heads and the return policy that one ini section holds. The constructor builds
 * the window, connects it and ends with Form_Load, which fills the grid and the policy box from
 * the file at m_configPath. From then on the widgets hold the working values, and cmdSave_Click is
 * the step that writes them back. The policy box has a second copy in m_typed, which the typing
 * limit restores from, so code that sets the box must set m_typed too.
 */
#include "docprint/soinvprint/frm_SizeHeader.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/IniFile.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/ReportServer.h"
#include "common/lookup/mm_lookup.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

const QString kSection = QStringLiteral("Matrix Setup");
constexpr int kColumns = 13;

// The column number follows the prefix without padding: Up with 3 gives Up3.
QString key(QStringView prefix, int column) {
    return prefix.toString() + QString::number(column);
}

}  // namespace

frm_SizeHeader::frm_SizeHeader(const QString& configPath, QWidget* parent)
    : QDialog(parent), m_configPath(configPath) {
    setObjectName(QStringLiteral("frm_SizeHeader"));
    setWindowTitle(QStringLiteral("Matrix Invoice Workstation Setup"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);

    auto* Label1 = new QLabel(QStringLiteral("Matrix Invoice Workstation Setting"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    Label1->setFont(big);
    Label1->setAlignment(Qt::AlignCenter);

    auto* Frame1 = new QGroupBox(QStringLiteral(" 1. Size Header Setup"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    fGrid = new grid::SpreadGrid(Frame1);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setMaxCols(kColumns);
    fGrid->setMaxRows(2);
    // Row 0 and column 0 are the grid's headings, so the size heads lie in columns 1 to 13 of rows
    // 1 and 2, the numbering that Form_Load and cmdSave_Click rely on.
    for (int c = 1; c <= kColumns; ++c) {
        fGrid->setColWidthChars(c, 5);
        fGrid->setText(c, 0, QString::number(c));
    }
    fGrid->setText(0, 1, QStringLiteral("Upper"));
    fGrid->setText(0, 2, QStringLiteral("Lower"));
    fGrid->setFixedHeight(WindowPlacement::pixels(1260));
    auto* f1 = new QVBoxLayout(Frame1);
    f1->addWidget(fGrid);

    auto* Frame2 = new QGroupBox(QStringLiteral(" 2. Return Policy "), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    txtDunMessage = new QLineEdit(Frame2);
    txtDunMessage->setObjectName(QStringLiteral("txtDunMessage"));
    auto* btnRemark = new QPushButton(QStringLiteral(".."), Frame2);
    btnRemark->setObjectName(QStringLiteral("btnRemark"));
    btnRemark->setFixedWidth(WindowPlacement::pixels(400));
    auto* f2 = new QHBoxLayout(Frame2);
    f2->addWidget(txtDunMessage, 1);
    f2->addWidget(btnRemark);

    auto* cmdSave = new QPushButton(QStringLiteral("&Save Setting"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    auto* cmdExit = new QPushButton(QStringLiteral("&Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addLayout(buttons);
    setMinimumSize(WindowPlacement::pixels(9600, 4200));
    Module1::centerForm(this);

    // Typing stops at 100 characters; a remark code set by the lookup is not held to it.
    connect(txtDunMessage, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A text above the limit still passes when it is no longer than the last accepted one, so
        // that a long policy from the file or the lookup can be shortened: at 120 characters, 119
        // pass and 121 are put back.
        if (text.size() <= kPolicyTyping || text.size() <= m_typed.size()) {
            m_typed = text;
            return;
        }
        // Read before setText, which moves the cursor to the end, and held within the shorter
        // restored text. setText emits no textEdited, so this handler is not entered again.
        const int cursor = qMin(txtDunMessage->cursorPosition(), int(m_typed.size()));
        txtDunMessage->setText(m_typed);
        txtDunMessage->setCursorPosition(cursor);
    });
    connect(btnRemark, &QPushButton::clicked, this, &frm_SizeHeader::btnRemark_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frm_SizeHeader::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    Form_Load();
}

void frm_SizeHeader::Form_Load() {
    for (int i = 1; i <= kColumns; ++i) {
        fGrid->setText(i, 1, Module1::readIniValue(kSection, key(u"Up", i), m_configPath));
        fGrid->setText(i, 2, Module1::readIniValue(kSection, key(u"Un", i), m_configPath));
    }
    txtDunMessage->setText(
        Module1::readIniValue(kSection, QStringLiteral("tmpReturn"), m_configPath));
    // setText emits no textEdited, so the copy is taken here; without it the first edit of a
    // loaded policy above the limit would be replaced by an empty text.
    m_typed = txtDunMessage->text();
}

void frm_SizeHeader::btnRemark_Click() {
    try {
        // Without a report server gCreationError is thrown and shown by the handler at the end;
        // the policy stays as it was.
        if (!report::gReportServer)
            throw std::runtime_error(report::gCreationError.toStdString());
        lookup::mm_lookup dlg(lookup::sourceOf(*report::gReportServer), this);
        lookup::LookupDefinition d;
        d.argHeaderPanelText = QStringLiteral("Select a Return Policy");
        d.argSelectStr = QStringLiteral("select top 15");
        d.argTableName = QStringLiteral("soremark");
        d.argOrderBy = QStringLiteral("order by uid ");
        d.argUniqueField = QStringLiteral("uid");
        d.argUniqueFieldOp = QStringLiteral(">=");
        d.argUniqueFieldPos = QStringLiteral("1");
        d.argSelectFieldPos = QStringLiteral("1");
        d.argSelectedField = QStringLiteral("uid,uname");
        d.argDisplayingField = QStringLiteral("uid,uname");
        d.argSearchableCol = QStringLiteral("|1|2|");
        d.argFieldTitle = QStringLiteral("Remark Code|Remark");
        d.argFieldWidth = QStringLiteral("10,45");
        d.argFieldAlign = QStringLiteral("0,0");
        dlg.set_InitialArgument(d);
        txtDunMessage->setFocus();
        Dialogs::execDialog(dlg);
        if (dlg.dialogOK()) {
            // The box gets a reference and not the remark's wording: a dialog text of R1 becomes
            // CODENAME&=R1. It replaces whatever was typed.
            txtDunMessage->setText(QStringLiteral("CODENAME&=") + dlg.dialogText());
            // Taken as accepted whatever its length, so that later edits are measured against it.
            m_typed = txtDunMessage->text();
            Module1::sendTabKey(txtDunMessage);
        } else {
            txtDunMessage->setFocus();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Reads the cells and the box as they stand and passes on empty ones too. Nothing here closes the
// window, so editing can go on after the message.
void frm_SizeHeader::cmdSave_Click() {
    // A key that cannot be written is passed over; the others are still written.
    for (int i = 1; i <= kColumns; ++i) {
        IniFile::write(m_configPath, kSection, key(u"Up", i), fGrid->getText(i, 1));
        IniFile::write(m_configPath, kSection, key(u"Un", i), fGrid->getText(i, 2));
    }
    IniFile::write(m_configPath, kSection, QStringLiteral("tmpReturn"), txtDunMessage->text());
    Dialogs::message(QStringLiteral("Saved Successfully ! "), QStringLiteral("Tovan"),
                     MsgIcon::None);
}
