#include "common/preview/fVantorPrint.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <optional>

#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"
#include "ui/page/PreviewView.h"

namespace {

fVantorPrint* s_instance = nullptr;

// Window places and sizes are given in twips.
constexpr int px(int twips) {
    return WindowPlacement::pixels(twips);
}

QPushButton* barButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Enter belongs to the range boxes, never to a default button.
    b->setAutoDefault(false);
    return b;
}

QLabel* barLabel(const QString& caption, const QString& name, QWidget* parent) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

fVantorPrint::fVantorPrint(QWidget* parent) : fVantorPrint(Load{}, parent) {}

fVantorPrint::fVantorPrint(const Load& load, QWidget* parent)
    : QDialog(parent), m_rangeTitle(QStringLiteral("Tovan")) {
    setObjectName(QStringLiteral("fVantorPrint"));
    setWindowTitle(QStringLiteral(" Print Preview"));
    // Fixed border, no minimize or maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    m_view = new page::PreviewView(this);
    m_view->setObjectName(QStringLiteral("vsPrinter"));

    picPrinterControlBar = new QFrame(this);
    picPrinterControlBar->setObjectName(QStringLiteral("picPrinterControlBar"));
    picPrinterControlBar->setFrameShape(QFrame::StyledPanel);
    QWidget* bar = picPrinterControlBar;

    Label2 = barLabel(QStringLiteral("Print Range"), QStringLiteral("Label2"), bar);
    Option1 = new QRadioButton(QStringLiteral("All"), bar);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Pages"), bar);
    Option2->setObjectName(QStringLiteral("Option2"));
    Label3 = barLabel(QStringLiteral("From :"), QStringLiteral("Label3"), bar);
    Label4 = barLabel(QStringLiteral("To :"), QStringLiteral("Label4"), bar);
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new QLineEdit(QStringLiteral("1"), bar);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setMaximumWidth(60);
        Text1[i]->installEventFilter(this);
    }
    cmdPrint[0] = barButton(QStringLiteral("&Print"), QStringLiteral("cmdPrint_0"), bar);
    cmdPrint[1] = barButton(QStringLiteral("Setup"), QStringLiteral("cmdPrint_1"), bar);
    cmdPrint[1]->hide();  // never shown: it has no action
    Command1 = barButton(QStringLiteral("&Close"), QStringLiteral("Command1"), bar);

    const QString arrows[4] = {QStringLiteral("|<"), QStringLiteral("<"), QStringLiteral(">"),
                               QStringLiteral(">|")};
    Label1_4 = barLabel(QStringLiteral("Page:"), QStringLiteral("Label1_4"), bar);
    lblPage = barLabel(QStringLiteral("1"), QStringLiteral("lblPage"), bar);
    Label1_3 = barLabel(QStringLiteral("Zoom:"), QStringLiteral("Label1_3"), bar);
    lblZoom = barLabel(QStringLiteral("100"), QStringLiteral("lblZoom"), bar);
    for (int i = 0; i < 4; ++i) {
        cmdPage[i] = barButton(arrows[i], QStringLiteral("cmdPage_%1").arg(i), bar);
        cmdZoom[i] = barButton(arrows[i], QStringLiteral("cmdZoom_%1").arg(i), bar);
        for (QPushButton* b : {cmdPage[i], cmdZoom[i]}) {
            b->setFixedWidth(32);
        }
        connect(cmdPage[i], &QPushButton::clicked, this, [this, i] { cmdPage_Click(i); });
        connect(cmdZoom[i], &QPushButton::clicked, this, [this, i] { cmdZoom_Click(i); });
    }
    for (QLabel* l : {lblPage, lblZoom}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(40);
        l->setAlignment(Qt::AlignCenter);
    }

    // Two rows: the print range and its buttons, then the page and zoom commands.
    auto* rows = new QGridLayout(bar);
    rows->setContentsMargins(6, 4, 6, 4);
    auto* rangeRow = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label2, Option1, Option2, Label3, Text1[0], Label4,
                                         Text1[1], cmdPrint[0], cmdPrint[1], Command1}) {
        rangeRow->addWidget(w);
    }
    rangeRow->addStretch();
    auto* navigationRow = new QHBoxLayout;
    navigationRow->addWidget(Label1_4);
    navigationRow->addWidget(lblPage);
    for (QPushButton* b : cmdPage) {
        navigationRow->addWidget(b);
    }
    navigationRow->addSpacing(24);
    navigationRow->addWidget(Label1_3);
    navigationRow->addWidget(lblZoom);
    for (QPushButton* b : cmdZoom) {
        navigationRow->addWidget(b);
    }
    navigationRow->addStretch();
    rows->addLayout(rangeRow, 0, 0);
    rows->addLayout(navigationRow, 1, 0);

    connect(cmdPrint[0], &QPushButton::clicked, this, [this] { cmdPrint_Click(0); });
    connect(cmdPrint[1], &QPushButton::clicked, this, [this] { cmdPrint_Click(1); });
    connect(Command1, &QPushButton::clicked, this, &fVantorPrint::Command1_Click);
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            Option1_Click();
        }
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            Option2_Click();
        }
    });
    // The control's own zoom changes (Ctrl and the wheel) show in the zoom label.
    connect(m_view, &page::PreviewView::zoomChanged, this,
            [this](int zoom) { lblZoom->setText(QString::number(zoom)); });
    // A page the control turns itself (Page Down and Page Up on the page) or a new document
    // on it: the page label and the page buttons follow.
    connect(m_view, &page::PreviewView::pageChanged, this, &fVantorPrint::UpdateControlBar);

    // Load: left 100, top 20, the screen less 300 each way; the page control the window less
    // 345 wide and 1200 high, the bar under it (a form built on this one sets top and height).
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    move(px(100), px(load.top));
    setFixedSize(screenSize.width() - px(300), screenSize.height() - px(300));
    const QSize viewSize(width() - px(345), height() - px(load.viewHeightLess));
    m_view->setGeometry(0, 0, viewSize.width(), viewSize.height());
    picPrinterControlBar->setGeometry(0, viewSize.height(), width(), height() - viewSize.height());

    if (load.zoom100)
        m_view->setZoom(100);
    lblZoom->setText(QString::number(m_view->zoom()));
    m_savedOrientation = m_writer.orientation();
    m_writer.setPreview(true);
    m_view->setPage(1);

    Option1->setChecked(true);

    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Text1[0]);
    setTabOrder(Text1[0], Text1[1]);
    setTabOrder(Text1[1], cmdPrint[0]);
    setTabOrder(cmdPrint[0], Command1);
}

fVantorPrint::BarControls fVantorPrint::takeOverBar() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label2, Option1, Option2, Label3, Label4, Text1[0],
                                         Text1[1], cmdPrint[0], cmdPrint[1]}) {
        // Out of the form: the form's own range controls take their names.
        w->hide();
        w->setObjectName(QString());
    }
    delete picPrinterControlBar->layout();
    return {picPrinterControlBar, cmdPage, cmdZoom, lblPage, lblZoom, Label1_4, Label1_3, Command1};
}

fVantorPrint::~fVantorPrint() {
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

fVantorPrint& fVantorPrint::instance() {
    if (!s_instance) {
        s_instance = new fVantorPrint;
    }
    return *s_instance;
}

bool fVantorPrint::isLoaded() {
    return s_instance != nullptr;
}

int fVantorPrint::showPreview() {
    stopShowingEarly();
    m_writer.setPreview(true);
    syncView();
    // The page buttons of the whole document: while page 1 was shown early, the document
    // had that one page.
    UpdateControlBar();
    return Dialogs::execDialog(*this);
}

void fVantorPrint::showFirstPageEarly(FirstPage firstPage) {
    m_writer.setPreview(true);
    m_writer.setPageFinished(
        [this, firstPage = std::move(firstPage)](const page::Page& laid, int number) {
            if (number == 1) {
                showLaidFirstPage(firstPage ? firstPage(laid) : onePage(laid));
                return;
            }
            // The window system maps, exposes and paints the window after show() returns: the
            // window gets its turns while the later pages are laid out, or it stays blank
            // until the last one is. The user's input waits for the preview proper.
            if (m_showingEarly)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
}

std::shared_ptr<const page::Document> fVantorPrint::onePage(const page::Page& laid) {
    // A copy of the one page: the view never holds the document while it grows, so the
    // writer's overlays after the end draw on it without copying every page.
    auto first = std::make_shared<page::Document>();
    first->orientation = laid.sizeTwips.width() > laid.sizeTwips.height() ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait;
    first->pages.push_back(laid);
    return first;
}

void fVantorPrint::showLaidFirstPage(std::shared_ptr<const page::Document> first) {
    m_view->setDocument(std::move(first));
    UpdateControlBar();
    // Paging, printing and closing wait for the whole document.
    picPrinterControlBar->setEnabled(false);
    m_showingEarly = true;
    if (!isVisible()) {
        // Modal from the start: the preview proper opens on the window already shown, and a
        // window's modality does not change while it is shown.
        setWindowModality(Qt::ApplicationModal);
        show();
    }
    // Painted now: the layout goes on in this same turn of the event loop. The user's input
    // waits for the preview proper.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void fVantorPrint::stopShowingEarly() {
    m_writer.setPageFinished({});
    m_showingEarly = false;
    picPrinterControlBar->setEnabled(true);
}

void fVantorPrint::syncView() {
    if (m_showingEarly)
        return;  // the first page stays until the document is whole
    if (m_view->document() != m_writer.document()) {
        m_view->setDocument(m_writer.document());
    }
}

void fVantorPrint::showEvent(QShowEvent* event) {
    syncView();
    QDialog::showEvent(event);
}

void fVantorPrint::UpdateControlBar() {
    const int shown = m_view->page();
    const int zoom = m_view->zoom();
    lblPage->setText(QString::number(shown));
    lblZoom->setText(QString::number(zoom));
    cmdPage[0]->setEnabled(shown > 1);
    cmdPage[1]->setEnabled(shown > 1);
    cmdPage[2]->setEnabled(shown < m_writer.pageCount());
    cmdPage[3]->setEnabled(shown < m_writer.pageCount());
    cmdZoom[0]->setEnabled(zoom > m_view->zoomMin());
    cmdZoom[1]->setEnabled(zoom > m_view->zoomMin());
    cmdZoom[2]->setEnabled(zoom < m_view->zoomMax());
    cmdZoom[3]->setEnabled(zoom < m_view->zoomMax());
    m_view->setZoomStep(zoom < 50 ? 5 : 10);
}

void fVantorPrint::cmdPage_Click(int index) {
    syncView();
    const int shown = m_view->page();
    const int pages[4] = {1, shown - 1, shown + 1, m_writer.pageCount()};
    if (index >= 0 && index < 4) {
        m_view->setPage(pages[index]);
    }
    UpdateControlBar();
}

void fVantorPrint::cmdZoom_Click(int index) {
    const int zoom = m_view->zoom();
    const int step = m_view->zoomStep();
    const int zooms[4] = {m_view->zoomMin(), zoom - step, zoom + step, m_view->zoomMax()};
    if (index >= 0 && index < 4) {
        m_view->setZoom(qBound(m_view->zoomMin(), zooms[index], m_view->zoomMax()));
    }
    UpdateControlBar();
}

void fVantorPrint::cmdPrint_Click(int index) {
    if (index != 0) {
        return;  // "Setup" has no action
    }
    std::optional<BusyCursor> busy(std::in_place);
    if (Option1->isChecked()) {
        if (!m_writer.printDoc()) {
            busy.reset();
            tellNotPrinted();
        }
        return;
    }
    // The boxes are corrected when they lose the focus; a click may come before that.
    fixRangeBox(0);
    fixRangeBox(1);
    const int from = Text1[0]->text().toInt();
    const int to = Text1[1]->text().toInt();
    if (to < from) {
        busy.reset();
        Dialogs::message(QStringLiteral("To Pages value should be smaller than from page value!"),
                         m_rangeTitle, MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
        Text1[1]->setText(QString::number(m_writer.pageCount()));
        Text1[1]->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!m_writer.printDoc(from, to)) {
        busy.reset();
        tellNotPrinted();
    }
}

void fVantorPrint::tellNotPrinted() {
    const QString why = m_writer.printError();
    Dialogs::message(QStringLiteral("The document did not print.") +
                         (why.isEmpty() ? QString() : QLatin1Char(' ') + why),
                     m_rangeTitle, MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok, this);
}

void fVantorPrint::Command1_Click() {
    unload();
}

void fVantorPrint::Option1_Click() {
    Text1[0]->setEnabled(false);
    Text1[1]->setEnabled(false);
}

void fVantorPrint::Option2_Click() {
    Text1[0]->setEnabled(true);
    Text1[1]->setEnabled(true);
    Text1[0]->setFocus(Qt::OtherFocusReason);
}

void fVantorPrint::fixRangeBox(int index) {
    QLineEdit* box = Text1[index];
    bool numeric = false;
    const double value = QLocale::c().toDouble(box->text().trimmed(), &numeric);
    int page = 1;
    if (numeric) {
        const int count = m_writer.pageCount();
        page = value > count ? count : value < 1 ? 1 : qRound(value);
        // Page 0 or below would print nothing: the first page is the least there is.
        page = qMax(qMin(page, count), 1);
    }
    box->setText(QString::number(page));
}

bool fVantorPrint::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        if (watched != Text1[i]) {
            continue;
        }
        QLineEdit* box = Text1[i];
        switch (event->type()) {
            case QEvent::FocusIn:
                // Again once the click that gave the focus has placed the caret.
                box->selectAll();
                QTimer::singleShot(0, box, &QLineEdit::selectAll);
                break;
            case QEvent::FocusOut:
                fixRangeBox(i);
                break;
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    Focus::next(box);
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

void fVantorPrint::reject() {
    // The document is still being laid out on the page control: the window closes with the
    // preview proper.
    if (m_showingEarly)
        return;
    unload();
}

void fVantorPrint::unload() {
    stopShowingEarly();
    m_writer.setOrientation(m_savedOrientation);
    // The drawn document goes with the window.
    m_view->setDocument(nullptr);
    m_writer.killDoc();
    QDialog::done(QDialog::Rejected);
    if (s_instance == this) {
        s_instance = nullptr;
        deleteLater();
    }
}
