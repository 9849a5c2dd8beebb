#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QString>

#include "ui/page/PageWriter.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace page {
class PreviewView;
}

// The page preview window of every report and print program, and of the desktop for its own
// printed lists. A program draws its document on the window's page control (vsPrinter()),
// then either shows the window modal, where the user pages through the document, zooms,
// prints all or some pages and closes it, or prints the whole document at once and unloads
// the window without showing it.
class fVantorPrint : public QDialog {
    Q_OBJECT

public:
    // The load: placed and sized from the screen, zoom 100, page 1, preview on, and the page
    // orientation remembered so that unloading can put it back.
    explicit fVantorPrint(QWidget* parent = nullptr);
    ~fVantorPrint() override;

    // The program's one window, loaded when first referred to; after an unload the next
    // reference loads a fresh one with an empty document.
    static fVantorPrint& instance();
    static bool isLoaded();

    // The page control the programs draw on.
    page::PageWriter& vsPrinter() { return m_writer; }
    // The control's view of the document: the page shown and the zoom.
    page::PreviewView& view() const { return *m_view; }

    // Title of the message about a print range that ends before it starts: "Tovan" in the
    // report and print programs; the desktop's window says "Quillory Dorsk".
    void setRangeMessageTitle(const QString& title) { m_rangeTitle = title; }

    // Shows the ended document modal, its bar refreshed for it, and returns when the user has
    // closed the window.
    int showPreview();
    // For the document started next on the page control: the window shows itself with page 1
    // as soon as that page is laid out, while the rest is still being laid out; showPreview
    // then shows the whole. firstPage turns the laid page into the document shown (what is
    // drawn over the page after the end, such as its header, drawn on a copy); empty: the page
    // as laid.
    using FirstPage = std::function<std::shared_ptr<const page::Document>(const page::Page&)>;
    void showFirstPageEarly(FirstPage firstPage = {});
    // A document of a copy of the one page.
    static std::shared_ptr<const page::Document> onePage(const page::Page& laid);

public slots:
    // Refreshes the bar from the page control: page and zoom labels, the enabled state of the
    // page and zoom buttons, and the zoom step (5 below 50 percent, else 10).
    void UpdateControlBar();
    void cmdPage_Click(int index);
    void cmdZoom_Click(int index);
    void cmdPrint_Click(int index);
    void Command1_Click();
    void Option1_Click();
    void Option2_Click();
    // Puts back the orientation remembered at load, lets the document go and closes the
    // window. Close, Esc and the close box all end here. The program's window (instance())
    // is deleted once control returns to the event loop; refer to instance() again for the
    // next document.
    void unload();

protected:
    // --- for a preview form built on this one ---
    // What such a form changes of the load.
    struct Load {
        int top = 20;               // twips
        int viewHeightLess = 1200;  // the page control: the window's height less this, twips
        bool zoom100 = true;        // false: the control's current zoom is shown as it is
    };
    fVantorPrint(const Load& load, QWidget* parent);
    // The bar of a form with a print range and print button of its own: the bar's range
    // controls are hidden and its layout removed; the form places the page, zoom and close
    // controls itself.
    struct BarControls {
        QFrame* bar;
        QPushButton* const* cmdPage;  // 4
        QPushButton* const* cmdZoom;  // 4
        QLabel* lblPage;
        QLabel* lblZoom;
        QLabel* pageCaption;
        QLabel* zoomCaption;
        QPushButton* close;
    };
    BarControls takeOverBar();

    void reject() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Says why the last print of the document failed.
    void tellNotPrinted();
    void syncView();
    void fixRangeBox(int index);
    void showLaidFirstPage(std::shared_ptr<const page::Document> first);
    void stopShowingEarly();

    page::PageWriter m_writer;
    QPageLayout::Orientation m_savedOrientation = QPageLayout::Portrait;
    QString m_rangeTitle;
    bool m_showingEarly = false;  // page 1 shown while the rest is laid out

    page::PreviewView* m_view;
    QFrame* picPrinterControlBar;
    QLabel* Label2;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* Text1[2];
    QPushButton* cmdPrint[2];
    QPushButton* Command1;
    QLabel* Label1_4;
    QLabel* lblPage;
    QPushButton* cmdPage[4];
    QLabel* Label1_3;
    QLabel* lblZoom;
    QPushButton* cmdZoom[4];
};
