#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class LineGridOwner;
class QLabel;
class QLineEdit;
class QPushButton;
class ScannerReception;
class SerialLink;

// The scanner popup: adds item lines to the line grid of the document form that opened it, from
// a barcode scanner on a serial port or from a barcode or item number typed and entered. Each
// code is looked up in item (bar code first, then item number), priced for the owner's kind and
// customer, and either appended as a new line or added to the quantity of the item's line. The
// popup writes nothing to the database; the owner saves its lines as usual.
class mm_BarcodeScan : public QDialog {
    Q_OBJECT

public:
    // The serial line the popup reads; the machine's serial ports unless a test gives another.
    using LinkFactory = std::function<std::unique_ptr<SerialLink>()>;
    static void setLinkFactory(LinkFactory factory);

    // The load: the form, the port from veskacc.ini and the line opened on it. A port that
    // cannot be opened is reported and the popup works from the keyboard.
    explicit mm_BarcodeScan(QWidget* parent = nullptr);
    ~mm_BarcodeScan() override;

    // The document forms' barcode button: a popup already loaded is unloaded, a new one learns
    // its owner and is shown modeless on top of the owner, placed at the owner's top left.
    static mm_BarcodeScan* openFor(LineGridOwner& owner, const QString& customerNo,
                                   const QString& customerPriceLevel);
    // The loaded popup, or nullptr.
    static mm_BarcodeScan* loaded();
    // Closes and deletes the loaded popup, if there is one.
    static void unloadLoaded();

    void set_ownerForm(LineGridOwner* owner, const QString& customerNo,
                       const QString& customerPriceLevel);
    QString port() const { return m_port; }
    SerialLink* link() const { return m_link.get(); }

public slots:
    // Looks the code up, prices it and places it in the owner's grid.
    void addScannedItem(const QString& code);
    void btnExit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildForm();
    void openPort();
    void onReception(const QString& text);
    // The code's item and its line in the owner's grid; false when the code is unknown.
    void placeItem(const QString& code);
    double quantity() const;

    LineGridOwner* m_owner = nullptr;
    QPointer<QWidget> m_ownerWindow;
    QString m_customerNo;
    QString m_customerPriceLevel;
    QString m_port;
    std::unique_ptr<SerialLink> m_link;
    ScannerReception* m_reception = nullptr;

    QLineEdit* txtUpcNo;
    QLabel* lblQty;
    QPushButton* btnExit;
    QLabel* Label4;
};
