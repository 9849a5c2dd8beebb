/*
 * Edits a security level, which is a header row in usersecuritytable and a set of userright rows,
 * one for each right. The ticks of the desktop rights live in m_ticks and the check boxes mirror
 * them through refreshTicks, whereas the ticks of report and add-on programs live in the items of
 * the grids fs and fP. The constructor builds the pages, lists the programs and only then
 * completes the rows of ADMIN, which needs those lists. fillFields spreads the stored rows over
 * both places, and rightEntries gathers them again for the collision check and the save. ADMIN can
 * be shown, but entry, edit and deletion of it are refused.
 */
#include "desktop/sy/mm_frmUserRight.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Clock.h"
#include "base/ConfigPaths.h"
#include "base/DbError.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "desktop/DesktopState.h"
#include "desktop/KeyEntry.h"
#include "server/ProtectedRows.h"
#include "server/clsServer.h"
#include "server/schema/Schema.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

using rights::Tick;

namespace {

const QString kAdmin = QStringLiteral("ADMIN");
// Columns of the report and add-on grids.
enum GridColumn { ColModule = 0, ColName, ColView, ColAfp, ColUid };

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// The query is the same for both callers; only the header and the column titles differ, as the key
// entry and the list of the form word them differently.
lookup::LookupDefinition levelLookup(const char* header, const char* titles) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QString::fromLatin1(header);
    d.argSelectStr = QStringLiteral("select");
    d.argTableName = QStringLiteral("usersecuritytable");
    d.argOrderBy = QStringLiteral("order by uid");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = d.argDisplayingField = QStringLiteral("uid,uname");
    d.argSearchableCol = QStringLiteral("|1|2|");
    d.argFieldTitle = QString::fromLatin1(titles);
    d.argFieldWidth = QStringLiteral("20,35");
    d.argFieldAlign = QStringLiteral("0,0");
    d.argFieldColor = QStringLiteral(",2,");
    return d;
}

// Table, key column and number source repeat those of makeDescriptor and have to agree with them.
void addKeyEntry() {
    keyentry::Member m;
    m.form = QStringLiteral("mm_frmUserRight");
    m.table = QStringLiteral("usersecuritytable");
    m.keyColumn = QStringLiteral("uid");
    m.numberSource = QStringLiteral("no_userright");
    m.messageLabel = QStringLiteral("User Security : ");
    m.lookup = levelLookup("Select a user security", "User Security|Description");
    m.skipWhileSearchOpen = m.skipUnchangedShown = true;
    keyentry::addMember(m);
}

// A desktop right id: the row number (0 to kDesktopRights - 1) written without leading zeros.
int desktopRow(const QString& uid) {
    bool ok = false;
    const int n = uid.toInt(&ok);
    // Writing the number back and comparing it rejects other spellings: "7" gives row 7, while
    // "007" and "+7" give -1 and can be looked for among the programs.
    if (!ok || n < 0 || n >= rights::kDesktopRights || QString::number(n) != uid)
        return -1;
    return n;
}

// Null counts as not granted, and so does any number other than 1.
bool isOne(const Recordset& rs, QStringView field) {
    return !rs.isNull(field) && rs.toInt(field) == 1;
}

// These three arrays are indexed by Tick, in the order Edit, Add, View, AFP, Void. The column
// names in addLines and the initial ticks in rightEntries follow the same order, so a change of
// Tick has to reach all of them.
const char* const kTickNames[rights::kTicks] = {"ckedit", "ckadd", "ckview", "ckafp", "ckvoid"};
const char* const kTickTitles[rights::kTicks] = {"Edit", "Add", "View", "AFP", "Void"};
const char* const kTickTips[rights::kTicks] = {
    "Grant right to modify transactions", "Grant right to add transactions",
    "Grant right to view transactions",
    "Grant right to modify transaction if User ID & Password of the user who has the right to "
    "modify transactions is provided",
    "Grant right to void or delete transactions"};

}  // namespace

MasterFormDescriptor mm_frmUserRight::makeDescriptor() {
    MasterFormDescriptor d;
    d.formName = QStringLiteral("mm_frmUserRight");
    d.caption = QStringLiteral(" User Right Maintenance");
    d.table = QStringLiteral("usersecuritytable");
    d.keyLabel = QStringLiteral("Security Level :");
    d.rightId = 46;
    d.numberSource = QStringLiteral("no_userright");
    d.lockKeyCaption = QStringLiteral("Security Level");
    d.lockFormCaption = QStringLiteral("User Right Maintenance");
    d.requiredKeyLabel = QStringLiteral("User Right");
    d.notFoundText = QStringLiteral("Security Level : ");
    d.duplicatePrefix = QStringLiteral("Security Level : '");
    d.duplicateSuffix = QStringLiteral("' already exist! Enter a different Security Level.!");
    d.deleteQuestion = QStringLiteral("Delete Current Security Level Info ?");
    d.browseKeys = {QStringLiteral("S. Level [Security Level]"),
                    QStringLiteral("Description [Security Description]")};
    d.listDefinition = levelLookup("Select a User Right", "Security Level|Description");
    return d;
}

// The comma expression registers the key entry before the base constructor runs. The add-on list
// is handed in by the caller, while the report programs are looked up here.
mm_frmUserRight::mm_frmUserRight(QWidget* parent, QList<desk::AddOnRow> addOns)
    : MasterForm((addKeyEntry(), makeDescriptor()), parent) {
    using WindowPlacement::pixels;
    btnList->setText(QStringLiteral("&List S.level .."));
    ribbonMenu->hide();
    ribbonIn->hide();

    constexpr int kFrameWidth = 14400, kFrameHeight = 6000;
    addLabel(QStringLiteral("Label1(1)"), QStringLiteral("Descrption :"), 120, 120, 1620);
    txtUname = addBox(QStringLiteral("txtUname"), 1740, 120, 4500, 30);
    // Needed for eventFilter, which handles clicks into the description and the loss of its focus
    // in view mode.
    txtUname->installEventFilter(this);

    Tab1 = new QTabWidget(bkFrame);
    Tab1->setObjectName(QStringLiteral("Tab1"));
    // The page tabs are clicked or reached by their access keys: Tab goes from the
    // description straight into the rights of the page.
    Tab1->tabBar()->setFocusPolicy(Qt::ClickFocus);
    // Leaves a margin of 120 on the sides and below: the width is 14400 - 240 = 14160, and the
    // height 6000 - 675 = 5325 reaches from 555 to 5880.
    Tab1->setGeometry(pixels(120), pixels(555), pixels(kFrameWidth - 240),
                      pixels(kFrameHeight - 675));
    // Pages of tick boxes: each a row of columns, each column a stack of groups.
    const QList<QList<QList<rights::Group>>> pages = {
        {{rights::Group::AR}, {rights::Group::AP}},
        {{rights::Group::SO}, {rights::Group::PO}},
        {{rights::Group::INV, rights::Group::BA}, {rights::Group::CO}}};
    const char* const captions[] = {"&1. AR / AP", "&2. SO / PO", "&3. INV / BA / CO"};
    for (int p = 0; p < pages.size(); ++p) {
        auto* page = new QWidget(Tab1);
        auto* row = new QHBoxLayout(page);
        // On the third page, for instance, the first column stacks INV above BA and the second
        // holds CO alone.
        for (const QList<rights::Group>& column : pages[p]) {
            auto* stack = new QVBoxLayout;
            for (rights::Group g : column)
                stack->addWidget(buildGroup(g, page));
            // The stretch takes up the spare height, so a short column keeps its groups at the top
            // beside a taller one.
            stack->addStretch(1);
            row->addLayout(stack, 1);
        }
        Tab1->addTab(page, QString::fromLatin1(captions[p]));
    }
    auto* reportPage = new QWidget(Tab1);
    fs = buildGrid("fs", QStringLiteral("Report Name"), reportPage);
    Tab1->addTab(reportPage, QStringLiteral("&4. Report"));
    auto* addOnPage = new QWidget(Tab1);
    fP = buildGrid("fP", QStringLiteral("Program Name"), addOnPage);
    Tab1->addTab(addOnPage, QStringLiteral("&5. Addt'l Programs"));

    // Both grids have to exist before the lists fill them, and both lists have to be filled before
    // completeAdminRights reads their rows.
    listReports();
    listAddOns(addOns);
    completeAdminRights();
    finishForm(kFrameWidth, kFrameHeight);
}

// Lays out the rights of one group, with the caption in column 0 and the ticks in columns 1 to 5,
// and enters each box in m_boxes under its right id. refreshTicks walks every id without testing
// for a missing box, so each desktop right must belong to a group placed on one of the pages.
QGroupBox* mm_frmUserRight::buildGroup(rights::Group group, QWidget* page) {
    auto* box = new QGroupBox(rights::groupCaption(group), page);
    box->setObjectName(QStringLiteral("Frame_%1").arg(rights::groupCaption(group).trimmed()));
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(0, 1);
    for (int t = 0; t < rights::kTicks; ++t) {
        auto* head = new QLabel(QString::fromLatin1(kTickTitles[t]), box);
        head->setToolTip(QString::fromLatin1(kTickTips[t]));
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, t + 1);
        grid->setColumnMinimumWidth(t + 1, 44);
    }
    int line = 1;
    for (const rights::DesktopRight& r : rights::desktopRights()) {
        if (r.group != group)
            continue;
        auto* caption = new QLabel(QString::fromLatin1(r.caption), box);
        caption->setObjectName(QStringLiteral("Label2(%1)").arg(r.id));
        // Plain text keeps a caption with markup characters from being read as rich text.
        caption->setTextFormat(Qt::PlainText);
        grid->addWidget(caption, line, 0);
        for (int t = 0; t < rights::kTicks; ++t) {
            auto* ck = new QCheckBox(box);
            ck->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(kTickNames[t])).arg(r.id));
            // A box is made even for a tick that the right does not offer, so m_boxes has no gaps
            // in the row. It is only hidden, and keeping its size holds the grid in line.
            QSizePolicy keep = ck->sizePolicy();
            keep.setRetainSizeWhenHidden(true);
            ck->setSizePolicy(keep);
            ck->setVisible(r.shows(Tick(t)));
            grid->addWidget(ck, line, t + 1, Qt::AlignCenter);
            const int id = r.id;
            // clicked reports the user alone; the setChecked calls of refreshTicks do not come
            // back through it. The id is a copy because the lambda outlives the loop.
            connect(ck, &QCheckBox::clicked, this,
                    [this, id, t](bool on) { tickClicked(id, Tick(t), on); });
            m_boxes[r.id][t] = ck;
        }
        ++line;
    }
    // The two buttons sit below the AP rights but act on the desktop rights of all groups and on
    // the report grid. A doubled ampersand shows as one.
    if (group == rights::Group::AP) {
        btnMarkAll = new QPushButton(QStringLiteral("Mark All Edit && View"), box);
        btnMarkAll->setObjectName(QStringLiteral("btnMarkAll"));
        btnUnmarkAll = new QPushButton(QStringLiteral("Un Mark All Edit && View"), box);
        btnUnmarkAll->setObjectName(QStringLiteral("btnUnmarkAll"));
        for (QPushButton* b : {btnMarkAll, btnUnmarkAll})
            b->setAutoDefault(false);
        // line now points below the last right, and the span of 6 covers the caption and the five
        // tick columns.
        grid->addWidget(btnMarkAll, line, 0, 1, 6);
        grid->addWidget(btnUnmarkAll, line + 1, 0, 1, 6);
        connect(btnMarkAll, &QPushButton::clicked, this, &mm_frmUserRight::btnMarkAll_Click);
        connect(btnUnmarkAll, &QPushButton::clicked, this, &mm_frmUserRight::btnUnmarkAll_Click);
    }
    // entryEnabled switches the groups on and off through this list.
    m_groups.append(box);
    return box;
}

// Both grids share one layout, so the code that reads them can use the same column numbers. The
// uid column holds the id by which rows are matched with stored rights.
QTableWidget* mm_frmUserRight::buildGrid(const char* name, const QString& nameTitle,
                                         QWidget* page) {
    auto* grid = new QTableWidget(0, 5, page);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels({QStringLiteral("Module"), nameTitle, QStringLiteral("View"),
                                     QStringLiteral("AFP"), QStringLiteral("uid")});
    grid->verticalHeader()->setDefaultSectionSize(22);
    // Stops typing into the cells. Check boxes do not depend on edit triggers but on the flag that
    // setGridEditable sets.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView* h = grid->horizontalHeader();
    h->setSectionResizeMode(ColName, QHeaderView::Stretch);
    grid->setColumnWidth(ColModule, 80);
    grid->setColumnWidth(ColView, 60);
    grid->setColumnWidth(ColAfp, 60);
    grid->setColumnWidth(ColUid, 160);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(grid);
    // itemChanged is raised by program changes as well as by clicks, which is why the methods that
    // write to a grid block its signals.
    connect(grid, &QTableWidget::itemChanged, this, &mm_frmUserRight::gridItemChanged);
    return grid;
}

void mm_frmUserRight::addGridRow(QTableWidget* grid, const QString& module, const QString& name,
                                 const QString& uid) {
    // setItem raises itemChanged too. Without the blocker gridItemChanged would run for the View
    // cell of a report row while its AFP item does not exist yet.
    const QSignalBlocker quiet(grid);
    const int row = grid->rowCount();
    grid->insertRow(row);
    const QString texts[] = {module, name, QString(), QString(), uid};
    for (int c = 0; c < 5; ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        // Rows start without the flag for user checking; setGridEditable adds it during an entry.
        // Every cell gets an item, so other methods can read them without a null test.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (c == ColView || c == ColAfp)
            item->setCheckState(Qt::Unchecked);
        grid->setItem(row, c, item);
    }
}

void mm_frmUserRight::listReports() {
    QStringList messages;
    const QString folder =
        resolveCaseInsensitive(desk::programFolder().chopped(1), QStringLiteral("Reports"));
    // Problems met while reading the folder are collected and shown one after another, and the
    // programs that could be read are still listed.
    QList<desk::ReportRow> reports = desk::listReportPrograms(folder, &messages);
    for (const QString& m : std::as_const(messages))
        Dialogs::message(m, Module1::programTitle(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok,
                         this);
    // A program without its version record is no report; each program keeps its own row,
    // known by its file name, with which it checks its own right.
    reports.removeIf([](const desk::ReportRow& r) {
        // A row goes only if title, module and number are all empty; any one of them is enough to
        // keep it.
        return r.title.isEmpty() && r.module.isEmpty() && r.number.isEmpty();
    });
    // Sorted by right id, then module, then title. Programs that share an id therefore stand next
    // to each other, and the stable sort keeps the folder listing's order for full ties.
    std::stable_sort(reports.begin(), reports.end(),
                     [](const desk::ReportRow& a, const desk::ReportRow& b) {
                         const QString ia = report::rightIdOf(a.fileName);
                         const QString ib = report::rightIdOf(b.fileName);
                         if (ia != ib)
                             return ia < ib;
                         if (a.module != b.module)
                             return a.module < b.module;
                         return a.title < b.title;
                     });
    for (const desk::ReportRow& r : std::as_const(reports))
        addGridRow(fs, r.module, r.title, report::rightIdOf(r.fileName));
}

// The product name serves as the id and is shown at full length; rightEntries and gridRowOf
// shorten it when they use it.
void mm_frmUserRight::listAddOns(const QList<desk::AddOnRow>& addOns) {
    for (const desk::AddOnRow& a : addOns)
        addGridRow(fP, a.folder, a.description, a.productName);
}

void mm_frmUserRight::completeAdminRights() {
    // ADMIN passes every check by its name; its rows record every right of every program too,
    // so that the level shows what it may do. Programs come and go with the folders, so the
    // ones listed here that ADMIN has no row of get theirs now.
    if (!desk::gServer)
        return;
    // Only the id and name of each report and add-on program are passed on; the ticks in the
    // entries play no part here.
    QList<schema::ProgramRight> programs;
    for (const RightEntry& e : rightEntries())
        if (e.kind != RightEntry::Desktop)
            programs.append({e.uid, e.name});
    try {
        // Comes before connection(), which is then used directly. A database error is shown and
        // the form still opens.
        desk::gServer->prepare(clsServer::CursorGroup::Detached);
        schema::addAdminRights(desk::gServer->connection(), programs);
    } catch (const DbError& e) {
        Module1::showErrorMessage(1, e.shownText());
    }
}

// Collects the rights in a fixed order: desktop rights by the list, then the report grid, then the
// add-on grid. The desktop ticks come from m_ticks and not from the check boxes.
QList<mm_frmUserRight::RightEntry> mm_frmUserRight::rightEntries() const {
    QList<RightEntry> entries;
    for (const rights::DesktopRight& r : rights::desktopRights()) {
        RightEntry e{RightEntry::Desktop, QString::number(r.id), QString::fromLatin1(r.caption)};
        for (int i = 0; i < rights::kTicks; ++i)
            e.ticks[i] = m_ticks.tick(r.id, Tick(i));
        entries.append(e);
    }
    // Programs store Edit, Add and Void granted; View and AFP decide.
    for (QTableWidget* grid : {fs, fP})
        for (int row = 0; row < grid->rowCount(); ++row) {
            RightEntry e{grid == fs ? RightEntry::Report : RightEntry::AddOn,
                         grid->item(row, ColUid)->text(), grid->item(row, ColName)->text()};
            // Add-on ids are cut to 10 characters, so INVENTORY2024 is stored as INVENTORY2.
            // gridRowOf cuts in the same way, otherwise a stored row would not find its program
            // again.
            if (grid == fP)
                e.uid = e.uid.left(10);
            e.ticks = {true, true, false, false, true};
            e.ticks[rights::View] = grid->item(row, ColView)->checkState() == Qt::Checked;
            e.ticks[rights::Afp] = grid->item(row, ColAfp)->checkState() == Qt::Checked;
            entries.append(e);
        }
    return entries;
}

// Returns the message for the first pair of rights that share an id, or an empty text. The wording
// array is indexed by kind, so it has to follow the order Desktop, Report, AddOn.
QString mm_frmUserRight::collidingRights() const {
    auto named = [](const RightEntry& e) {
        const char* const kinds[] = {"the desktop right '", "the report program '",
                                     "the add-on program '"};
        return QString::fromLatin1(kinds[e.kind]) + e.name + u'\'';
    };
    // Right ids compare as the database compares its keys, without regard to case.
    QHash<QString, RightEntry> seen;
    for (const RightEntry& e : rightEntries()) {
        // Two kinds can meet here: a report program with the id 7 collides with desktop right 7,
        // and two add-on names that differ only after the tenth character collide with each other.
        const QString key = e.uid.toCaseFolded();
        const auto first = seen.constFind(key);
        if (first == seen.cend()) {
            seen.insert(key, e);
            continue;
        }
        return QStringLiteral("Cannot save this Security Level: ") + named(*first) +
               QStringLiteral(" and ") + named(e) + QStringLiteral(" have the same right ID '") +
               e.uid + QStringLiteral("'. Nothing is saved.");
    }
    return {};
}

// --- ticks ------------------------------------------------------------------------------------

void mm_frmUserRight::tickClicked(int row, Tick t, bool on) {
    // The rule for a click lies in m_ticks. Redrawing all boxes afterwards also shows whatever
    // else set has changed, and takes back a tick it did not accept.
    m_ticks.set(row, t, on);
    refreshTicks();
}

// Copies in one direction, from m_ticks to the boxes; a box set without m_ticks would lose its
// state here.
void mm_frmUserRight::refreshTicks() {
    for (int row = 0; row < rights::kDesktopRights; ++row)
        for (int t = 0; t < rights::kTicks; ++t) {
            QCheckBox* ck = m_boxes[row][t];
            const QSignalBlocker quiet(ck);
            ck->setChecked(m_ticks.tick(row, Tick(t)));
        }
}

void mm_frmUserRight::gridItemChanged(QTableWidgetItem* item) {
    // Changes made while fillFields loads, and changes in columns without a tick, are none of the
    // user's ticks.
    if (m_filling || item->column() < ColView || item->column() > ColAfp)
        return;
    QTableWidget* grid = item->tableWidget();
    const int row = item->row();
    // The report grid's View and AFP exclude each other; the add-on grid keeps both.
    if (grid != fs)
        return;
    // The clicked item already carries its new state. With View on and AFP just ticked, both read
    // as true here, and setReportTick settles the pair by the column that was clicked.
    bool view = grid->item(row, ColView)->checkState() == Qt::Checked;
    bool afp = grid->item(row, ColAfp)->checkState() == Qt::Checked;
    const bool on = item->checkState() == Qt::Checked;
    rights::RightTicks::setReportTick(view, afp,
                                      item->column() == ColView ? rights::View : rights::Afp, on);
    setGridTicks(grid, row, view, afp);
}

// Sets both ticks of a row as given and applies no exclusion of its own. The blocker keeps
// gridItemChanged from answering, which would otherwise call back into this method.
void mm_frmUserRight::setGridTicks(QTableWidget* grid, int row, bool view, bool afp) {
    const QSignalBlocker quiet(grid);
    grid->item(row, ColView)->setCheckState(view ? Qt::Checked : Qt::Unchecked);
    grid->item(row, ColAfp)->setCheckState(afp ? Qt::Checked : Qt::Unchecked);
}

void mm_frmUserRight::clearGridTicks(QTableWidget* grid) {
    for (int row = 0; row < grid->rowCount(); ++row)
        setGridTicks(grid, row, false, false);
}

void mm_frmUserRight::setGridEditable(QTableWidget* grid, bool editable) {
    // A change of flags raises itemChanged as well, although no tick has changed.
    const QSignalBlocker quiet(grid);
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int c : {ColView, ColAfp}) {
            QTableWidgetItem* item = grid->item(row, c);
            // Without the checkable flag the ticks stay visible but no longer react to a click.
            item->setFlags(editable
                               ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                               : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
}

// Returns the first row with this id, without regard to case, or -1. Add-on ids are compared by
// their first 10 characters, the length in which rightEntries stores them.
int mm_frmUserRight::gridRowOf(const QTableWidget* grid, const QString& uid) const {
    for (int row = 0; row < grid->rowCount(); ++row) {
        QString id = grid->item(row, ColUid)->text();
        if (grid == fP)
            id = id.left(10);
        if (id.compare(uid, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

// Report rows get View while their AFP tick stays as it is. The add-on grid is left alone here and
// in btnUnmarkAll_Click.
void mm_frmUserRight::btnMarkAll_Click() {
    m_ticks.markAll();
    refreshTicks();
    for (int row = 0; row < fs->rowCount(); ++row)
        setGridTicks(fs, row, true, fs->item(row, ColAfp)->checkState() == Qt::Checked);
}

void mm_frmUserRight::btnUnmarkAll_Click() {
    m_ticks.clearAll();
    refreshTicks();
    clearGridTicks(fs);
}

// --- modes ------------------------------------------------------------------------------------

void mm_frmUserRight::entryEnabled(bool editing) {
    // View mode pages through the tabs and scrolls the report list; only an entry changes ticks.
    bkFrame->setEnabled(true);
    txtUname->setReadOnly(!editing);
    for (QGroupBox* g : std::as_const(m_groups))
        g->setEnabled(editing);
    // The add-on grid is switched off as a whole outside an entry, whereas the report grid only
    // loses its clickable ticks.
    fP->setEnabled(editing);
    setGridEditable(fs, editing);
    setGridEditable(fP, editing);
}

bool mm_frmUserRight::eventFilter(QObject* watched, QEvent* event) {
    // A click into the description in view mode starts again, as one into the key box does.
    if (watched == txtUname && event->type() == QEvent::MouseButtonPress && mode() == View)
        txtUid_Click();
    // Leaving the description in view mode looks up a level typed into the key box meanwhile.
    if (watched == txtUname && event->type() == QEvent::FocusOut && mode() == View &&
        !desk::gSearchOpen) {
        // Changing to another window or opening a popup menu also takes the focus, but the user
        // has not left the field then.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (!recordShown())
                txtUname->clear();
            // The lookup is skipped when the key box still holds the key of the record on display.
            // The zero timer lets the change of focus finish first.
            if (!recordShown() || txtUid->text() != shownKey())
                QTimer::singleShot(0, this, &MasterForm::txtUid_LostFocus);
        }
    }
    return MasterForm::eventFilter(watched, event);
}

// --- record -----------------------------------------------------------------------------------

FieldList mm_frmUserRight::recordLayout() const {
    // The header row only; the rights travel separately as the lines built in postRecord. Date and
    // time are kept as text.
    return {{QStringLiteral("uid"), FieldType::Text, 10},
            {QStringLiteral("uname"), FieldType::Text, 30},
            {QStringLiteral("inputdate"), FieldType::Text, 30},
            {QStringLiteral("inputtime"), FieldType::Text, 30},
            {QStringLiteral("userid"), FieldType::Text, 10}};
}

void mm_frmUserRight::clearFields() {
    txtUname->clear();
    m_ticks.clearAll();
    refreshTicks();
    clearGridTicks(fs);
    clearGridTicks(fP);
}

void mm_frmUserRight::fillFields(const Recordset& row) {
    const QString level = row.text(u"uid");
    txtUname->setText(row.text(u"uname"));
    // The old ticks go first, because stored rows set only the rights they name and others would
    // keep the state of the level shown before.
    m_ticks.clearAll();
    clearGridTicks(fs);
    clearGridTicks(fP);
    // Marking comes before the stored rows are read, so a desktop or report right of ADMIN that
    // has no row still shows as granted, while the rows found set theirs.
    if (level == kAdmin)
        btnMarkAll_Click();
    m_filling = true;
    // Stored rows are told apart by the lists: a desktop id, a report program, an add-on
    // program; rows of programs no longer listed are passed over.
    for (Recordset r = desk::gServer->Get_sqlResult(
             QStringLiteral("SELECT * FROM userright WHERE slevel = ? ORDER BY uid"), {level});
         !r.eof() && r.hasField(u"uid"); r.moveNext()) {
        const QString uid = r.text(u"uid");
        // The id alone decides where a row belongs. "12" within the range of the desktop rights
        // goes to row 12 of m_ticks and is never looked for in the grids; any other text is
        // searched in the report grid first and then in the add-on grid.
        const int desktop = desktopRow(uid);
        if (desktop >= 0) {
            m_ticks.load(desktop, isOne(r, u"edr"), isOne(r, u"adr"), isOne(r, u"vwr"),
                         isOne(r, u"pwr"), isOne(r, u"vdr"));
            continue;
        }
        for (QTableWidget* grid : {fs, fP}) {
            const int at = gridRowOf(grid, uid);
            if (at >= 0) {
                // Only View and AFP are read back for a program, since its other three ticks are
                // stored as granted whatever the user does.
                setGridTicks(grid, at, isOne(r, u"vwr"), isOne(r, u"pwr"));
                break;
            }
        }
    }
    m_filling = false;
    // m_ticks.load leaves the check boxes as they were, so one refresh after the last row brings
    // them all up to date.
    refreshTicks();
}

bool mm_frmUserRight::checkFields() {
    // The marker of a number the server draws stays as it stands.
    if (txtUid->text() != QLatin1String(kAutoNo))
        txtUid->setText(txtUid->text().trimmed().toUpper());
    // Read after the key has been trimmed and put in capitals, so " admin " is caught by the test
    // for ADMIN as well.
    const QString level = txtUid->text();
    // For refusals caused by the key: shows the text, puts the focus in the key box and returns
    // the false that checkFields passes on.
    auto refuse = [this](const QString& text) {
        Dialogs::message(text, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
        txtUid->setFocus();
        return false;
    };
    if (level == kAdmin)
        return refuse(
            QStringLiteral("Cannot use 'ADMIN' Security Level. Enter a different Security Level."));
    // A number still to be drawn cannot be looked up, so the marker skips this test.
    if (mode() == Add && level != QLatin1String(kAutoNo)) {
        // Rights rows left of a level make it taken, as its header row does.
        const QString found = desk::gServer->Gets_FindRecord(
            QStringLiteral("SELECT uid FROM userright WHERE slevel = ?"), {level});
        // An empty answer means that a row was found and the level is taken; a text other than Not
        // Found is shown as it is.
        if (found != QLatin1String("Not Found"))
            return refuse(found.isEmpty() ? QStringLiteral("Security Level : '") + level +
                                                QStringLiteral("' already exist! Enter a "
                                                               "different Security Level.!")
                                          : found);
    }
    // Every right needs an id of its own: of two rows under one id only one could be stored.
    const QString collision = collidingRights();
    // Does not go through refuse, because the clash lies between programs and another key would
    // not cure it.
    if (!collision.isEmpty()) {
        Dialogs::message(collision, title(), MsgIcon::Critical, MsgButtons::Ok, MsgAnswer::Ok,
                         this);
        return false;
    }
    return true;
}

void mm_frmUserRight::writeFields(Recordset& rs) {
    // One reading of the clock serves both fields, so a save at midnight cannot pair the date of
    // one day with the time of the next.
    const QDateTime now = Clock::now();
    rs.setValue(u"uname", txtUname->text());
    rs.setValue(u"inputdate", now.date().toString(QStringLiteral("MM/dd/yyyy")));
    rs.setValue(u"inputtime", now.time().toString(QStringLiteral("hh:mm:ss AP")));
    rs.setValue(u"userid", desk::gUserId);
}

// Adds one line for every right, with 0 for each tick not granted, so a saved level holds a
// complete set of rows. All of them carry the same time stamp and level.
void mm_frmUserRight::addLines(Recordset& lines, const QString& level) const {
    const QString now = Clock::now().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    auto add = [&](const std::array<bool, rights::kTicks>& t, const QString& uid,
                   const QString& name) {
        lines.addNew();
        // In the order of Tick, so pwr takes the AFP tick.
        const char* const columns[rights::kTicks] = {"edr", "adr", "vwr", "pwr", "vdr"};
        for (int i = 0; i < rights::kTicks; ++i)
            lines.setValue(QString::fromLatin1(columns[i]), t[i] ? 1 : 0);
        lines.setValue(u"uid", uid);
        // Cut to the 50 characters that postRecord gives the column; longer program names lose
        // their end.
        lines.setValue(u"uname", name.left(50));
        lines.setValue(u"slevel", level);
        lines.setValue(u"lastmodified", now);
        lines.setValue(u"userid", desk::gUserId);
        lines.update();
    };
    for (const RightEntry& e : rightEntries())
        add(e.ticks, e.uid, e.name);
}

QString mm_frmUserRight::postRecord(QString& key, int mode, const Recordset& rs) {
    Recordset lines = Recordset::inMemory({{QStringLiteral("edr"), FieldType::Integer, 0},
                                           {QStringLiteral("adr"), FieldType::Integer, 0},
                                           {QStringLiteral("vwr"), FieldType::Integer, 0},
                                           {QStringLiteral("pwr"), FieldType::Integer, 0},
                                           {QStringLiteral("vdr"), FieldType::Integer, 0},
                                           {QStringLiteral("uid"), FieldType::Text, 20},
                                           {QStringLiteral("uname"), FieldType::Text, 50},
                                           {QStringLiteral("slevel"), FieldType::Text, 10},
                                           {QStringLiteral("lastmodified"), FieldType::Text, 30},
                                           {QStringLiteral("userid"), FieldType::Text, 10}});
    // The lines are built with the key as it stands before the server call, then go to the server
    // together with the header row in one call.
    addLines(lines, key);
    return desk::gServer->Update_UserRight(key, mode, rs, lines);
}

// True means that the edit is refused and the user has been told. The comparison ignores case, so
// a key typed as admin is held back too.
bool mm_frmUserRight::refuseEditAtOnce(const QString& key) {
    if (key.compare(kAdmin, Qt::CaseInsensitive) != 0)
        return false;
    Dialogs::message(QStringLiteral("Cannot edit 'ADMIN' user right!"), title(), MsgIcon::Critical,
                     MsgButtons::Ok, MsgAnswer::Ok, this);
    return true;
}

// Works like refuseEditAtOnce, but takes its text from ProtectedRows.
bool mm_frmUserRight::refuseDelete(const QString& key) {
    if (key.compare(kAdmin, Qt::CaseInsensitive) != 0)
        return false;
    Dialogs::message(ProtectedRows::kAdminLevelRefused, title(), MsgIcon::Critical, MsgButtons::Ok,
                     MsgAnswer::Ok, this);
    return true;
}

QString mm_frmUserRight::deleteRecord(const QString& key) {
    return desk::gServer->Delete_SecurityLevel(key);
}
