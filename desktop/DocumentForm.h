#pragma once

#include <functional>

#include "desktop/DocumentFormDescriptor.h"
#include "desktop/MasterForm.h"

class QTabWidget;

// The frame of every document form (orders, invoices, memos, payments): the entry-form frame
// with the document's pages, the near list of its number box, the side menu beside the form,
// the keys the form handles before its controls, and a header and line posting. A form gives
// its descriptor, its boxes (on the pages and in the customer panel) and the steps below.
class DocumentForm : public MasterForm {
    Q_OBJECT

public:
    // The form's usual width (a descriptor gives its own), the side panel's width, in twips.
    static constexpr int kFormWidth = 9615;
    static constexpr int kMenuWidth = 1935;
    // The list command's least width, in twips.
    static constexpr int kListWidth = 1950;

    explicit DocumentForm(DocumentFormDescriptor descriptor, QWidget* parent = nullptr);
    ~DocumentForm() override;

    const DocumentFormDescriptor& documentDescriptor() const { return m_doc; }
    // The current page, 1 to lastPage().
    int page() const;
    int lastPage() const { return m_doc.singlePage ? 1 : m_doc.pages == 2 ? 2 : 3; }
    // The width of the pages, in twips: the form's less its margins.
    int frameWidth() const { return m_doc.formWidthTwips - 2 * 120; }

    // Empty record sets with the document's header and line columns.
    bool mf_CreateNewFieldHeader(Recordset& rs) { return mf_CreateNewField(rs); }
    bool mf_CreateNewFieldDetail(Recordset& rs);

public slots:
    void setViewOnlyMode() override;
    // The leave handler of the line's Order box, for the forms with line entry.
    void ms_txtOrderLostfocus() { orderLeft(); }

    void bkTab_Click();
    void btnNext1_Click();
    void btnPrev1_Click();
    void btnNext2_Click();
    void btnPrev2_Click();
    void btnPrint_Click() { printDocument(); }
    // The list of the documents (List) and their history (All): the pick is shown.
    void btnList_Click() override;
    void btnAll_Click();
    // Void: the form's first refusal, asked, the right checked, the form's own refusal, the void
    // memo, then under the lock the document as stored and the ledger question; a refusal gives the
    // lock back.
    void btnVoid_Click();

protected:
    // Cancelling the shown order: asks a memo of at most 30 characters (Cancel stops), takes
    // the order's record lock in table, runs post(memo) and, when it refuses, shows its text
    // and gives the lock back; a cancelled order clears the form with the focus on Add.
    void cancelOrderUnderLock(const QString& table, const QString& key,
                              const std::function<QString(const QString& memo)>& post);

    // --- what a document form gives (beyond the frame's fields, header and save checks) ---
    // The combo boxes' fixed entries, at load and before every new document.
    virtual void fillCombos() {}
    // A new document's defaults.
    virtual void setDefaults() {}
    // The form's own controls when add or edit begins and when view mode returns.
    virtual void enableControls() {}
    virtual void disableControls() {}
    // The document's state forbids a change ("Cannot edit the completed order!"): the form
    // says so and answers true.
    virtual bool refuseByState() { return false; }
    // The document's source that Edit and Void lock beside the document (an invoice's sales
    // order): action 1 takes, 2 gives back; empty, or the holder's text. Taken under the
    // document's own lock and before the posted-entries question.
    // The default locks sourceKey() through lockSourceKey.
    virtual QString lockSource(int action);
    // --- a new document made from a source document (an invoice from its sales order, a
    // credit memo from an invoice, a debit memo from a receipt) ---
    // The number of the source document the form shows; empty without one.
    virtual QString sourceKey() const { return {}; }
    // The source's record lock for key: action 1 takes, 2 gives back; empty, or the holder's
    // text.
    virtual QString lockSourceKey(const QString& key, int action) {
        Q_UNUSED(key)
        Q_UNUSED(action)
        return {};
    }
    // Makes the new document from the source document key: takes the source's lock (a refusal
    // is shown and nothing is loaded), then runs load(key). A load that gives the source up
    // again, so that sourceKey() no longer names key (not found, customer refused), gives the
    // lock back: no lock outlives a refused load. A failure inside load is shown as such.
    // Answers load's answer; false after a refused lock.
    bool loadFromSource(const QString& key, const std::function<bool(const QString&)>& load);
    // Edit holds the locks: what the save will need (the last line number).
    virtual void prepareEdit() {}
    // The line counter the stored lines go up to (0 for a new document).
    virtual int lastLineNumber() const { return 0; }
    // The document's line columns and rows.
    virtual FieldList detailLayout() const = 0;
    virtual void writeDetail(Recordset& detail) = 0;
    // The posting: empty on success; for "Auto No." the number drawn comes back in key.
    virtual QString postDocument(QString& key, int mode, const Recordset& header,
                                 const Recordset& detail, int lastLineNo) = 0;
    // The totals before page 3; false when a line is bad (the form has said which).
    virtual bool computeTotals() { return true; }
    // Empties the boxes of the line being entered.
    virtual void clearLineEntry() {}
    virtual QWidget* lineGrid() const { return nullptr; }
    virtual QWidget* itemNumberBox() const { return nullptr; }
    virtual QWidget* descriptionBox() const { return nullptr; }
    // The first box of the totals page (the discount rate).
    virtual QWidget* totalsFirstBox() const { return nullptr; }
    // The customer panel has been placed on page 1 or 3: the form colours its boxes and shows
    // or hides its customer buttons.
    virtual void customerPanelPlaced(int page) { Q_UNUSED(page) }
    // F4, and F5 to F8 (the side menu's popups).
    virtual void customerInquiry() {}
    virtual void sideMenuKey(int functionKey) { Q_UNUSED(functionKey) }
    virtual void printDocument() {}
    // The form refuses the void at once, before it is asked (it has said why): true stops.
    virtual bool refuseVoidAtOnce(const QString& key) {
        Q_UNUSED(key)
        return false;
    }
    // The form refuses the void of the document (it has said why): true stops before the lock.
    virtual bool refuseVoid(const QString& key) {
        Q_UNUSED(key)
        return false;
    }
    // The server's void: empty on success, else the text to show.
    virtual QString postVoid(const QString& key, const QString& memo) {
        Q_UNUSED(key)
        Q_UNUSED(memo)
        return {};
    }
    virtual void orderLeft() {}
    // The status line of the document as a stored row reads ("Balance : 12.50"); empty for a
    // form without one.
    virtual QString statusOf(const Recordset& row) const {
        Q_UNUSED(row)
        return {};
    }
    // After a save and what followed it (an application, a payment), the status line shows the
    // document as stored, as showing it again would: the postings moved its balance. So do the
    // boxes whose stored value the posting makes itself (storedShown).
    void showStoredStatus();
    // The boxes of a saved document whose stored value is not what they held when it was saved
    // (a date the save takes from another box) shown as stored.
    virtual void storedShown(const Recordset& row) { Q_UNUSED(row) }
    // The boxes a caller fills before showing the form; kept over the new document.
    virtual QStringList handedOverBoxes() const;
    // After they are back: their leave handlers and the focus on the next box to fill.
    virtual void handedOverRestored() {}

    // The frame's steps, as the document form takes them.
    FieldList recordLayout() const override = 0;
    QString postRecord(QString& key, int mode, const Recordset& header) final;
    void newRecord() override;
    bool refuseEdit(const QString& key) final;
    QWidget* editFocus() const override;
    void entryEnabled(bool editing) final;
    void recordSaved() override;
    QString releaseOtherLocks() override { return lockSource(2); }
    void startForCaller() override;

    // The form calls this at the end of its constructor: lays out the pages (their content
    // pageHeightTwips high) and loads. belowPagesTwips more of bkFrame stay below the pages
    // for controls that remain usable in view mode.
    void finishDocument(int pageHeightTwips, int belowPagesTwips = 0);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    QLabel* lblStatus;
    QPushButton* btnPrint;
    QTabWidget* bkTab;
    QFrame *bkFrame1, *bkFrame2, *bkFrame3;
    QFrame* bkCustPanel;
    QPushButton *btnNext1, *btnPrev1, *btnNext2, *btnPrev2;
    QPushButton* btnAll;

private:
    static MasterFormDescriptor frameDescriptor(const DocumentFormDescriptor& d);
    bool refuseEditUnderLocks(const QString& key);
    void registerNumberEntry();
    void installKeys();
    void pageButtonFocused(QPushButton* button);
    void escapePressed();
    void shiftEnterPressed();
    void placeBrowsePanel();
    void placeNextAfterFirstPage();
    void showDocumentList(const lookup::LookupDefinition& definition, bool history);

    DocumentFormDescriptor m_doc;
    bool m_nextPlaced = false;  // page 1's Next moved behind the page's boxes, once
};
