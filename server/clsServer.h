#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>
#include <utility>

#include "base/Connection.h"
#include "base/DbError.h"
#include "base/Recordset.h"

struct CompanyInfo;

// The posting library's one class: the desktop's way to read and write the company database.
// Operations keep their established names, argument order and results: a text result is
// empty on success and otherwise the complete message to show. A text argument that an
// operation writes back is a QString&. Each area's operations live in a source file of their
// own; they are declared here in the order of the class's interface. Every posting checks
// the right of the signed-in user (userName) for the desktop screen it belongs to before it
// writes anything, and refuses with the message otherwise (PostingRights.h).
class clsServer {
public:
    clsServer();
    ~clsServer();
    clsServer(const clsServer&) = delete;
    clsServer& operator=(const clsServer&) = delete;

    // --- operations, in interface order ---

    // Points the instance at the company database file; throws DbError when its connection
    // is open already (a new instance serves another database).
    void setDataSource(const QVariant& argDataSourceName);
    QString is_Closed(const QDate& argOrgDate, const QDate& argNewDate, bool argStockRelated,
                      bool argArRelated, bool argApRelated);
    QString Update_DaysToClose(const Recordset& rstBlank);
    // Every row of a table of the schema; throws DbError for any other name or a failure.
    Recordset Get_Table_Recordset(const QString& strTable);
    Recordset Get_Blank_Recordset();
    // Finders (Finders.cpp): an empty result means nothing found; the blank record set, false
    // or "" after the connection warning when the query fails. Values are bound, never spliced.
    // maxRecords 0 or less lists every customer from tmpStr on.
    Recordset Get_CustomerList(int maxRecords, const QString& tmpStr);
    Recordset Get_A_Customer(const QString& tmpCustNo);
    Recordset Get_Any_First_CustNo(const QString& tmpCustNo);
    Recordset Get_Any_First_CustName(const QString& tmpCustName, const QString& tmpCustNo);
    Recordset Get_Any_First_Item(const QString& tmpItemNo);
    Recordset Get_Any_First_ItemName(const QString& tmpCustName, const QString& tmpItemNo);
    Recordset Get_Any_First_AcctNo(const QString& tmpAcctNo, const QString& tmpAcctType);
    Recordset Get_Any_First_AcctName(const QString& tmpAcctName, const QString& tmpAcctNo,
                                     const QString& tmpAcctType);
    Recordset Get_A_Vendor(const QString& tmpVendNo);
    Recordset Get_Any_First_VendNo(const QString& tmpVendNo);
    Recordset Get_Any_First_VendName(const QString& tmpVendName, const QString& tmpCustNo);
    QString Get_ConnStatus(bool argClearLock);
    // Runs a SELECT; the blank record set when it fails. Values go in params ("?").
    Recordset Get_sqlResult(const QString& strSql, const QVariantList& params = {});
    QString Gets_FindRecord(const QString& strSql, const QVariantList& params = {});
    QString Gets_Description(const QString& argTableName, const QString& argUniqueFieldName,
                             const QString& argDescFieldName, const QString& argUniqueValue,
                             QString& argDescription, const QString& argNotFoundHeader);
    QString Delete_A_Record(const QString& strSql, const QVariantList& params = {});
    // Master record deletion (Deletions.cpp), one transaction each: refused with the form's
    // message while open documents (or, for an item, stock) remain, and "Selected record not
    // found" when there is no such record. argItemType 0 deletes every cell of the item, 2 the
    // one cell named; other types delete nothing.
    QString Delete_Customer_Record(const QString& argCustNo);
    QString Delete_Vendor_Record(const QString& argCustNo);
    QString Delete_Item_Record(const QString& argItemNo, const QString& argItemRow,
                               const QString& argItemCol, int argItemType);
    // "True" when the customer holds a negative balance anywhere; "False" at once unless
    // argOnCm (CustomerStatus.cpp).
    QString Get_PopupCustomerStatus(const QString& argCustNo, bool argOnCm);
    // The item's cells (one cell when a row or column text is given); with argAutoUpcSearch
    // and nothing found, the items whose bar code is tmpItemNo.
    Recordset Get_A_Item(const QString& tmpItemNo, const QString& tmpRowText,
                         const QString& tmpColText, bool argAutoUpcSearch = false);
    Recordset Get_A_PriceInfo(const QString& tmpItemNo, const QString& tmpRowText,
                              const QString& tmpColText);
    Recordset Get_A_CostInfo(const QString& tmpItemNo, const QString& tmpRowText,
                             const QString& tmpColText);
    Recordset Get_A_ShippingAddress(const QString& tmpCustNo);
    Recordset Get_Selected_ShippingAddress(const QString& tmpCustNo, const QString& tmpShiptoName);
    Recordset Get_the_LastInvoiceHeader(const QString& tmpCustNo);
    // The price rule of lowest priority that fits item and customer; for a rule of method 10
    // the customer's last invoice line of the item instead (unit, commrate, method 10).
    Recordset Get_PriceCodeInfo(const QString& tmpCustNo, const QString& tmpCustPriceGroup,
                                const QString& tmpItemNo, const QString& tmpItemPriceGroup);
    // One page of a lookup list, or the key of the next record (Paging.cpp). The pieces come
    // from the lookup definitions and go into the statement as they are; the two start values
    // are bound. A "select [distinct] top n" head becomes a LIMIT at the end. strStartDesc is
    // empty (page by key), " " (the empty text), "^d" + a month/day/year date, "^c" + a
    // number, or a text. strSqlStr, when not empty, is run instead. extendedParams are the
    // values of the "?" of strExtendedWhere (or of strSqlStr), bound.
    Recordset Get_ListData(const QString& strStartID, QString strStartDesc,
                           const QString& selectStr, const QString& strTableName,
                           const QString& strExtendedWhere, const QString& strOrderBy,
                           const QString& strAscDes, const QString& strUniqueField,
                           const QString& strUniqueFieldOp, const QString& strDescField,
                           const QString& strDescFieldOp, const QString& strSelectedField,
                           const QString& strSqlStr, const QVariantList& extendedParams = {});
    QString Get_BrowseData(const QString& strStartID, QString strStartDesc,
                           const QString& selectStr, const QString& strTableName,
                           const QString& strExtendedWhere, const QString& strOrderBy,
                           const QString& strAscDes, const QString& strUniqueField,
                           const QString& strUniqueFieldOp, const QString& strDescField,
                           const QString& strDescFieldOp, const QString& strSelectedField,
                           const QString& strSqlStr, const QVariantList& extendedParams = {});
    bool is_AcctNo_Exist(const QString& tmpCustNo, const QString& tmpAcctType);
    bool is_AcctName_Exist(const QString& tmpUName, const QString& tmpAcctType);
    bool is_CustNo_Exist(const QString& tmpCustNo);
    bool is_CustName_Exist(const QString& tmpCustName);
    bool is_ItemNo_Exist(const QString& tmpItemNo);
    bool is_ItemName_Exist(const QString& tmpItemName);
    bool is_VendNo_Exist(const QString& tmpVendNo);
    bool is_VendName_Exist(const QString& tmpVendName);
    // Open receivable, unshipped order value, receivable more than 90 days past due; 0 after
    // the connection warning when the query fails, and *failed set for a caller that must
    // tell a failure from 0.
    Money Get_Open_AR_Amount(const QString& tmpCustNo, bool* failed = nullptr);
    Money Get_Open_SO_Amount(const QString& tmpCustNo, bool* failed = nullptr);
    Money Get_Open_Aged_Balance(const QString& tmpCustNo);
    // The override passwords are stored as hashes (Rights.cpp): Get_rtPassword answers the
    // empty text and the screens check what was typed with the Verify_ operations, which are
    // false when no password is set. The Update_ operations store a new one.
    QString Get_rtPassword();
    bool Verify_rtPassword(const QString& argPassword);
    QString Update_rtPassword(const QString& argPassword);
    // The override password is saved and compared without its trailing blanks (a hash saved
    // with them by an earlier release passes as then typed too).
    bool Verify_OverridePassword(const QString& argPassword);
    // Only a user of level "ADMIN" (exactly) may set it; it is kept as typed but for its
    // trailing blanks, and one that Passwords::refusal refuses (blanks only, ...) is refused
    // with its text.
    QString Update_OverridePassword(const QString& argUserId, const QString& argPassword);
    // The credit override password (rtpassword) the same way: hashed, by an ADMIN user only.
    QString Update_CreditPassword(const QString& argUserId, const QString& argPassword);
    // The company header of documents and reports (companyinfo), left as its one row; by an
    // ADMIN user only.
    QString Update_CompanyInfo(const QString& argUserId, const CompanyInfo& argInfo);
    Recordset Get_Matrix_Detail(const QString& tmpItemNo, bool tmpOrderByRowNum);
    Recordset Get_Matrix_StockInfo(const QString& tmpItemNo, const QString& tmpItemColor);
    // A second user's confirmation (Rights.cpp): "" for level "ADMIN" (exactly), "VRW" or "PWR"
    // by the level's row for argFormID, the no-right text otherwise; an unknown user and a
    // wrong password get the same refusal.
    QString Gettf_UserRight(const QString& argUserId, const QString& argPassword,
                            const QString& argFormID);
    // A second user's confirmation of an edit on desktop screen argFormID that the signed-in
    // user's level may make only so (pwr): "" when the password is the user's and the user's
    // level is "ADMIN" or may edit there; the postings of this session then take that edit
    // (PostingRights.h) until another user signs in. The sign-on refusal or the no-right text
    // otherwise.
    QString Confirm_EditOverride(const QString& argUserId, const QString& argPassword,
                                 const QString& argFormID);
    QString Gets_NextNo(const QString& argSourceName);
    QString Gets_NoOfDigit(const QString& argSourceName);
    QString Gets_NextNoMethod(const QString& argSourceName);
    // Draws in the caller's transaction for a user who may save a new record on a screen that
    // numbers from the source (NumberSourceRights::refusalAtSave); a refusal otherwise.
    QString Gets_NextNoWhenSaved(const QString& argSourceName);
    QString Cancels_NextNo(const QString& argTableName, QString& argNextNo);
    // Runs one data-changing statement the caller built (the cost recalculation), outside any
    // transaction; values go in params ("?") (Adjustments.cpp).
    QString Update_SalesCost(const QString& strSql, const QVariantList& params = {});
    // A price rule (PriceCodes.cpp); argUnique "Auto No." draws from no_pricecode.
    QString Update_PriceCode(QString& argUnique, int argdbFlag, const Recordset& rstBlank);
    // Masters (Customers.cpp): the master row, its memo row and, when asked, a first ship-to
    // address, in one transaction. argdbFlag 1 adds, 2 edits; argUnique "Auto No." draws.
    QString Update_Customer(QString& argUnique, int argdbFlag, const Recordset& rstBlank,
                            bool argAddShipTo);
    QString Update_Vendor(QString& argUnique, int argdbFlag, const Recordset& rstBlank,
                          bool argAddShipTo);
    // Items (Items.cpp): every cell of a new item with its copy rows, or one edited cell;
    // "Auto No." draws from no_item. The common fields of a matrix item's cells; the cells of
    // a group after its rows and columns were edited (a cell with stock is never deleted).
    QString Update_Item(QString& argUnique, const QString& argItemRow, const QString& argItemCol,
                        int argdbFlag, const Recordset& rsHeader, int argItemType);
    QString Update_MatrixInfo(const QString& argUnique, const QString& argItemRow,
                              const QString& argItemCol, int argdbFlag, const Recordset& rsHeader,
                              int argItemType);
    QString Update_ItemRowCol(const QString& argUnique, const QString& argGroupString,
                              const QString& argSPChar, bool argSeparateItemNo,
                              const Recordset& rsHeader, int argItemType);
    // Stock and cost adjustment registers (Adjustments.cpp): stock, or the average cost, of
    // each line's item cell changes with the register. Both give the table-wide stock lock back
    // on every way out.
    QString Update_Adjustment(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                              const Recordset& rsDetail, int argLastAutoNo);
    QString Update_CostAdjustment(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                  const Recordset& rsDetail, int argLastAutoNo);
    // Purchasing (PurchaseOrders.cpp, Receipts.cpp): orders keep the items' onpo; receipts
    // move it on hand (stock, moving average cost) or in transit (pocut) and fill the order.
    // argdbFlag 1 adds, any other value edits (2 also releases the edit lock).
    QString Update_PurchaseOrder(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                 const Recordset& rsDetail, int argLastAutoNo);
    QString Update_PurchaseOrderCancel(const QString& argUnique, const QString& argVoidMemo,
                                       const QString& argUserId);
    QString Update_PurchaseOrderVoid(const QString& argUnique, const QString& argVoidMemo,
                                     const QString& argUserId);
    QString Update_PurchaseInvoice(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                   const Recordset& rsDetail, int argLastAutoNo);
    QString Update_PurchaseInvoiceVoid(const QString& argUnique, const QString& argVoidMemo,
                                       const QString& argUserId);
    // Re-costing after an edited receipt (ReceiptRecosting.cpp): each item of the receipt
    // replayed first in, first out from the receipt's date on; the item's average and last cost
    // and the cost of its later sales, negative adjustments and debit memo lines, all in one
    // transaction.
    QString Update_RecostItemsFromReceipt(const QString& argUnique);
    // Purchase debit memos (DebitMemos.cpp, MemoApplications.cpp): a return takes stock out
    // and moves the average cost; applications take at most what is open on memo and invoice.
    QString Update_PurchaseDebitMemo(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                     const Recordset& rsDetail, int argLastAutoNo);
    QString Update_PurchaseDebitMemoVoid(const QString& argUnique, const QString& argVoidMemo,
                                         const QString& argUserId);
    QString Update_PurchaseDebitMemoApply(const QString& argUnique, int argdbFlag,
                                          const Recordset& rsDetail, const QString& argSalesOrderNo,
                                          int argLastAutoNo);
    QString Update_PurchaseDebitMemoApplyVoid(const QString& argUnique, const QString& argVoidMemo,
                                              const QString& argUserId);
    // Sales orders (SalesOrders.cpp): onso of every item cell follows the open quantities of
    // the open orders. argdbFlag 1 adds, any other value edits (2 also releases the edit lock);
    // a canceled or completed order is neither edited nor cancelled again.
    QString Update_SalesOrder(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                              const Recordset& rsDetail, int argLastAutoNo);
    QString Update_SalesOrderCancel(const QString& argUnique, const QString& argVoidMemo,
                                    const QString& argUserId);
    QString Update_SalesOrderVoid(const QString& argUnique, const QString& argVoidMemo,
                                  const QString& argUserId);
    // Orders of the remote order program (SalesOrders.cpp). Update_SalesOrderQueued adds the
    // order as Update_SalesOrder does and, in the same transaction, the row of queueclaim under
    // argToken (made from the queued order's file) with the order's number, so that whoever
    // finds the order queued again after a crash learns that it was posted, and as what; a
    // second posting under a token that has its row is refused. The rows of argFiledTokens
    // (orders whose files left the queue for good) go in the same transaction.
    // Gets_SalesOrderQueued answers the number in argNumber, empty when the order is not
    // stored, and leaves no row. Delete_SalesOrderQueued removes the tokens' rows. Each gives
    // the error text, or empty.
    QString Update_SalesOrderQueued(QString& argUnique, const Recordset& rsHeader,
                                    const Recordset& rsDetail, const QString& argToken,
                                    const QStringList& argFiledTokens = {});
    QString Gets_SalesOrderQueued(const QString& argToken, QString& argNumber);
    QString Delete_SalesOrderQueued(const QStringList& argTokens);
    // Sales invoices (SalesInvoices.cpp): stock, the order's lines and onso follow each
    // invoice; an edit of an order's older invoice moves only stock and shipped quantities. A
    // void is refused while payments or credits are applied to the invoice.
    QString Update_SalesInvoice(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                const Recordset& rsDetail, const Recordset& rsFtDetail,
                                int argLastAutoNo);
    QString Update_SalesInvoiceVoid(const QString& argUnique, const QString& argVoidMemo,
                                    const QString& argUserId);
    // A stored invoice's new freight charge (FreightUpdates.cpp): its total and open balance
    // move by the change, so a payment posted meanwhile stays; argTotal and argBalance come back
    // as stored. The invoice's edit lock, held by this workstation, is released.
    QString Update_SalesInvoiceFreight(const QString& argUnique, const Money& argFreight,
                                       Money& argTotal, Money& argBalance);
    // The bank (BankDeposits.cpp, BankReconciliations.cpp, Transfers.cpp, Accounts.cpp,
    // DefaultBanks.cpp): deposits mark the receipts they take, reconciliations the transactions
    // they list; a stored deposit closes the caller's record sets.
    QString Update_BankDeposit(QString& argUnique, int argdbFlag, Recordset& rsHeader,
                               Recordset& rsDetail);
    QString Update_Bankrec(QString& argUnique, const Recordset& rsHeader,
                           const Recordset& rsDetail);
    QString Update_Transfer(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                            const Recordset& rsDetail);
    QString Update_TransferVoid(const QString& argUnique, const QString& argVoidMemo,
                                const QString& argUserId);
    QString Update_Glaccount(QString& argUnique, int argdbFlag, const Recordset& rstBlank);
    QString Update_BankDepositDefault(const Recordset& rstBlank);
    QString Update_apCheckDefault(const Recordset& rstBlank);
    // Cash postings (CustomerPayments.cpp, Refunds.cpp, Deposits.cpp, over the frame of
    // CashPosting.h): payments lower, refunds raise and voids restore invoice balances; a
    // deposit sets its order's prepayment figures and its applications lower invoices up to
    // what is left of it. argdbFlag 1 adds, 2 edits and releases the edit lock.
    QString Update_Payment(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                           const Recordset& rsDetail, int argLastAutoNo);
    QString Update_PaymentVoid(const QString& argUnique, const QString& argVoidMemo,
                               const QString& argUserId);
    QString Update_Refund(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                          const Recordset& rsDetail, int argLastAutoNo);
    QString Update_RefundVoid(const QString& argUnique, const QString& argVoidMemo,
                              const QString& argUserId);
    QString Update_PrePayment(QString& argUnique, int argdbFlag, const Recordset& rsHeader);
    QString Update_PrepaymentVoid(const QString& argUnique, const QString& argVoidMemo,
                                  const QString& argUserId);
    QString Update_PrepaymentApply(const QString& argUnique, int argdbFlag,
                                   const Recordset& rsDetail, const QString& argSalesOrderNo,
                                   int argLastAutoNo);
    QString Update_PrepaymentApplyVoid(const QString& argUnique, const QString& argVoidMemo,
                                       const QString& argUserId);
    // Sales credit memos (CreditMemos.cpp, MemoApplications.cpp): stock takes back what a memo
    // credits unless it is of type 2; applications take at most what is open on both sides.
    QString Update_SalesCreditMemo(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                   const Recordset& rsDetail, int argLastAutoNo);
    QString Update_SalesCreditMemoVoid(const QString& argUnique, const QString& argVoidMemo,
                                       const QString& argUserId);
    QString Update_SalesCreditMemoApply(const QString& argUnique, int argdbFlag,
                                        const Recordset& rsDetail, const QString& argSalesOrderNo,
                                        int argLastAutoNo);
    QString Update_SalesCreditMemoApplyVoid(const QString& argUnique, const QString& argVoidMemo,
                                            const QString& argUserId);
    // Post-dated checks and bounces (PostdatedChecks.cpp, PostdatedCheckConversion.cpp,
    // Bounces.cpp): a post-dated check holds its lines on the invoices' cm until its conversion
    // pays them; a bounce reopens what the bounced check paid and may charge a fee receivable.
    QString Update_PostdateCheck(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                 const Recordset& rsDetail, int argLastAutoNo);
    QString Update_PostdateCheckVoid(const QString& argUnique, const QString& argVoidMemo,
                                     const QString& argUserId);
    QString Update_PostdateCheckConvert(const Recordset& rsHeader);
    QString Update_Bounce(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                          const QString& argSourceTransnum, double argBouncefee);
    QString Update_BounceVoid(const QString& argUnique, const QString& argVoidMemo,
                              const QString& argUserId);
    // Vendor payments, deposits and refunds (VendorPayments.cpp, Deposits.cpp,
    // Refunds.cpp): a payment lowers purchase invoices and spreads over G/L lines;
    // argLastAcctAutoNo comes back raised by the G/L lines an edit added.
    QString Update_ApPayment(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                             const Recordset& rsDetail, const Recordset& rsAcctDetail,
                             int argLastAutoNo, int& argLastAcctAutoNo);
    QString Update_ApPaymentVoid(const QString& argUnique, const QString& argVoidMemo,
                                 const QString& argUserId);
    QString Update_apPrePayment(QString& argUnique, int argdbFlag, const Recordset& rsHeader);
    QString Update_apPrepaymentVoid(const QString& argUnique, const QString& argVoidMemo,
                                    const QString& argUserId);
    QString Update_apPrepaymentApply(const QString& argUnique, int argdbFlag,
                                     const Recordset& rsDetail, const QString& argSalesOrderNo,
                                     int argLastAutoNo);
    QString Update_apPrepaymentApplyVoid(const QString& argUnique, const QString& argVoidMemo,
                                         const QString& argUserId);
    QString Update_ApRefund(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                            const Recordset& rsDetail, int argLastAutoNo);
    QString Update_ApRefundVoid(const QString& argUnique, const QString& argVoidMemo,
                                const QString& argUserId);
    // With argLoadedNextNo (the next number the form showed), refused when the stored one has
    // moved since: numbers drawn meanwhile are never handed out again.
    QString Update_NextNoSetup(const QString& argSourceName, const Recordset& rstBlank,
                               const std::optional<QString>& argLoadedNextNo = std::nullopt);
    // Card registers (CreditCards.cpp); card numbers are stored masked.
    QString Update_CompanyCreditCard(QString& argUnique, int argdbFlag, const Recordset& rstBlank);
    QString Update_CreditCard(QString& argUnique, int argdbFlag, const Recordset& rstBlank);
    // Beginning stock and cost per item cell, reweighing each cell's average cost
    // (BeginningInventory.cpp).
    QString Update_BegInventory(const Recordset& rstBlank, const QDate& argDate);
    // Customer memos and tasks (CustomerMemos.cpp). The quick form changes only the done and
    // pop-up marks; its stamps take the server's date, not argDate.
    QString Update_CustMemo(QString& argUnique, int argdbFlag, const Recordset& rstBlank);
    QString Update_CustMemoquick(const QString& argUnique, const QString& argTaskDone,
                                 const QString& argPopupall, const QString& argUserId,
                                 const QDate& argDate);
    // One row per grid or option group, added when missing (Settings.cpp).
    QString Update_GridColWidth(const QString& argGridName, const Recordset& rstBlank);
    QString Update_DefaultSetting(const QString& argFormName, const Recordset& rstBlank);
    // The item row of the program options with what the row and column usage switches: the
    // default variant of the two item lookups and columns 2 to 4 of the eight document grids'
    // width rows (existing rows only), in one transaction. argUsage "0", "1" or "2".
    QString Update_ItemDefault(const QString& argUsage, const Recordset& rstBlank);
    QString Sets_Lock(const QString& argTableName, const QString& argFieldName,
                      const QString& argFormName, const QString& argUidValue, int argAction,
                      const QString& argComputerName, const QString& argUserName);
    QString Sets_User(int argAction, const QString& argComputerName, const QString& argUserName);
    QString Sets_LockWithoutOpenConn(const QString& argTableName, const QString& argFieldName,
                                     const QString& argFormName, const QString& argUidValue,
                                     int argAction, const QString& argComputerName,
                                     const QString& argUserName);
    // Code tables (CodeTables.cpp) and ship-to addresses (ShipTo.cpp).
    QString Update_ShipCode(QString& argUnique, int argdbFlag, const Recordset& rstBlank);
    QString Update_ShipTo(QString& argUnique, int argdbFlag, const Recordset& rstBlank);
    QString Update_RemarkCode(QString& argUnique, int argdbFlag, const Recordset& rstBlank);
    QString Update_Term(QString& argUnique, int argdbFlag, const Recordset& rstBlank);
    QString Update_Salesperson(QString& argUnique, int argdbFlag, const Recordset& rstBlank);
    // Users and security levels (Users.cpp). Only an administrator (PostingRights.h) adds a
    // user, changes a user's level or an ADMIN user's record, deletes an ADMIN user, or saves
    // and deletes security levels. A user's password is stored as a hash of its
    // upper case, blanks kept; an edit without a typed password keeps the stored one, and one
    // that Passwords::refusal refuses is refused with its text. A level's rights
    // rows are added or changed, never deleted. Get_A_User leaves the password out.
    QString Update_UserID(QString& argUnique, int argdbFlag, const Recordset& rstBlank);
    QString Update_UserRight(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                             const Recordset& rsDetail);
    Recordset Get_A_User(const QString& ADMIN);
    // One user of level ADMIN always remains: an edit that takes the last one's level away and
    // the deletion of the last one are refused with these texts (two lines).
    static const QString kLastAdminEdit;
    static const QString kLastAdminDelete;
    // The first user of a company without users is of level ADMIN (two lines).
    static const QString kFirstUserAdmin;
    // Deletions of a user and of a security level with all its rights rows, one transaction
    // each; "Selected record not found" when there is none. Users keep a deleted level.
    QString Delete_User(const QString& argUserId);
    QString Delete_SecurityLevel(const QString& argLevel);
    // Whether argPassword is the user's password, letter case ignored; false for an unknown
    // user, and after the connection warning when the database cannot be read.
    bool Verify_UserPassword(const QString& argUserId, const QString& argPassword);
    // Neighbours of an item by number, or by name and number (Finders.cpp).
    // Pick tickets (PickTickets.cpp): socut of every item cell follows the lines of the open
    // tickets. An empty argUnique adds the batch of tickets that the header rows name. An
    // invoiced or voided ticket is not edited, an invoiced one not voided.
    QString Update_PickTicket(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                              const Recordset& rsDetail, int argLastAutoNo);
    // Invoicing a batch of open pick tickets (PickTicketInvoices.cpp): each ticket becomes an
    // invoice under a number drawn in the transaction; a ticket no longer open refuses the batch.
    QString Update_PickTicketInvoice(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                     const Recordset& rsDetail, const Recordset& rsFtDetail,
                                     int argLastAutoNo);
    QString Update_PickTicketVoid(const QString& argUnique, const QString& argVoidMemo,
                                  const QString& argUserId);
    // An open ticket's freight boxes (invno, boxno, weight) in place of its stored ones, with its
    // freight, weight, number of boxes, total and balance (FreightUpdates.cpp); an invoiced or
    // voided ticket is refused, its edit lock released as on an edit.
    QString Update_PickTicketFreight(const QString& argUnique, const Money& argFreight,
                                     const Recordset& rsFtDetail);
    Recordset Get_The_Next_Item(const QString& tmpItemNo);
    Recordset Get_The_Previous_Item(const QString& tmpItemNo);
    Recordset Get_The_Next_ItemName(const QString& tmpCustName, const QString& tmpItemNo);
    Recordset Get_The_Previous_ItemName(const QString& tmpCustName, const QString& tmpItemNo);
    QString Sets_UpdateLock(const QString& argTableName, const QString& argFieldName,
                            const QString& argFormName, const QString& argUidValue, int argAction,
                            const QString& argComputerName, const QString& argUserName);
    // The take of Sets_UpdateLock (action 1) that, on a database server, waits up to argWaitMs
    // for another workstation holding the lock to give it back: the server ends the wait as that
    // release commits, and the lock is this caller's from then on. Its refusal when the wait runs
    // out; on a company file it answers at once (canWaitForUpdateLock).
    QString waitForUpdateLock(const QString& argTableName, const QString& argFieldName,
                              const QString& argFormName, const QString& argUidValue,
                              const QString& argComputerName, const QString& argUserName,
                              int argWaitMs);
    // Whether waitForUpdateLock waits on the database (a server) rather than answering at once.
    bool canWaitForUpdateLock();
    // A new sales order in soserver and sodetailserver with its transtable row, onso untouched
    // (SalesOrders.cpp); argdbFlag other than 1 is refused.
    QString Update_SalesOrderServer(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                    const Recordset& rsDetail, int argLastAutoNo);
    // A new invoice in soinvserver and soinvdetailserver with its transtable row; stock and onso
    // wait for the server agent, the order follows at once (SalesInvoices.cpp).
    QString Update_SalesInvoiceServer(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                      const Recordset& rsDetail, const Recordset& rsFtDetail,
                                      int argLastAutoNo);
    QString Sets_ServerAgent(int argAction, const QString& argTrNo, const QString& argTrType,
                             const QVariant& argTrFlag, const QVariant& argTrPriority);
    QString ckPosted(const QString& argTableName, const QString& argFieldName,
                     const QString& argTransnum, bool argDeleteSource);
    // Receivables and payables documents with account lines, their voids, and opening balances
    // (ReceivableDocuments.cpp, PayableDocuments.cpp over OpenItems.cpp, OpeningBalances.cpp).
    QString Update_ArCreditMemo(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                const Recordset& rsDetail, int argLastAutoNo);
    QString Update_ArCreditMemoVoid(const QString& argUnique, const QString& argVoidMemo,
                                    const QString& argUserId);
    QString Update_ArInvoice(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                             const Recordset& rsDetail, int argLastAutoNo);
    QString Update_ArInvoiceVoid(const QString& argUnique, const QString& argVoidMemo,
                                 const QString& argUserId);
    QString Update_ApInvoice(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                             const Recordset& rsDetail, int argLastAutoNo);
    QString Update_ApInvoiceVoid(const QString& argUnique, const QString& argVoidMemo,
                                 const QString& argUserId);
    QString Update_ApDebitMemo(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                               const Recordset& rsDetail, int argLastAutoNo);
    QString Update_ApDebitMemoVoid(const QString& argUnique, const QString& argVoidMemo,
                                   const QString& argUserId);
    QString Update_CustomerBegBal(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                  int argLastAutoNo);
    QString Update_VendorBegBal(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                int argLastAutoNo);

    // --- helpers of the library ---

    // The message of a failed operation: the duplicate-key advice around the caption, or the
    // engine's number and description.
    static QString Gets_ErrorText(const QString& caption, const DbError& error);

    // Who this instance works for: the computer (this machine by default) and the user that
    // Sets_User logged in. Postings release edit locks as this holder.
    QString computerName() const { return m_computerName; }
    QString userName() const { return m_userName; }
    // Also ends the edit confirmations of the user signed in before.
    void setIdentity(const QString& computerName, const QString& userName);
    // Whether a second user has confirmed edits on desktop screen rightId for this session.
    bool editOverrideGranted(const QString& rightId) const {
        return m_editOverrides.contains(rightId);
    }

    // Sets_User(1) for another program of this computer, process pid, that stays at work when
    // this one ends: the session is then that program's.
    QString handSessionTo(const QString& computerName, const QString& userName, qint64 pid);
    // Programs that end without signing out (killed, crashed) leave their lock and session rows
    // behind: removes the rows whose program has gone (session::isAlive), on a desktop's start.
    // Rows of programs still at work, on this computer or another, stay.
    void clearEndedSessions();
    // How many computers other than exceptComputer have a desktop signed in now: sessions whose
    // program has gone are not counted. 0 when the database cannot be read.
    int connectedComputers(const QString& exceptComputer);

    // A save whose commit went unanswered (the connection went) while the server could not be
    // asked afterwards: the save token its transaction wrote (SaveTokens) and the number the
    // document was saved under. Noted by the posting that saved; the form takes it with the
    // answer and asks saveOutcome before it saves that document again.
    struct UnsettledSave {
        QString token;
        QString number;
    };
    std::optional<UnsettledSave> takeUnsettledSave() { return std::exchange(m_unsettled, {}); }
    void noteUnsettledSave(const QString& token) { m_unsettled = UnsettledSave{token, {}}; }
    // The number of the document of the save just noted.
    void numberUnsettledSave(const QString& number) {
        if (m_unsettled && m_unsettled->number.isNull())
            m_unsettled->number = number;
    }
    enum class SaveOutcome { Saved, NotSaved, Unknown };
    // Whether an unsettled save was stored, asked of its token on the server that answers now;
    // Unknown with the message to show (the server cannot be reached, or cannot tell yet) when
    // it cannot be said.
    SaveOutcome saveOutcome(const UnsettledSave& save, QString& message);
    // The token of the posting under way, written inside its transaction (SaveTokens); empty on
    // a company file, which never loses a commit's answer.
    QString writeSaveToken();
    // The commit of the posting that wrote token was answered: the next posting takes its row.
    void saveTokenAnswered(const QString& token) { m_answeredToken = token; }

    // Whether the last operation worked with server-side cursors (see modServer).
    bool usesServerCursor() const { return m_serverCursor; }

    Connection& connection() { return *m_conn; }

    // Operation frame: open the connection when closed and choose the cursor kind.
    enum class CursorGroup { Detached, Server };
    void prepare(CursorGroup group);

private:
    std::unique_ptr<Connection> m_conn;
    QString m_computerName;
    QString m_userName;
    QSet<QString> m_editOverrides;
    bool m_serverCursor = false;
    std::optional<UnsettledSave> m_unsettled;
    QString m_answeredToken;
    // Whether this instance has removed the tokens that ended programs of this computer left.
    bool m_endedTokensCleared = false;
};
