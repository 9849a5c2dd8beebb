#pragma once

#include "desktop/so/so_frmso.h"

// The pick ticket maintenance: the tickets of table sopick with their lines in sopickdetail, as
// the generation run wrote them. The order form with the pick ticket's policy: it shows, edits,
// voids and prints tickets but adds none, so it works in view and edit mode only.
class so_frmPickticket : public so_frmso {
    Q_OBJECT

public:
    explicit so_frmPickticket(QWidget* parent = nullptr);
    static Policy makePolicy();

public slots:
    // Tickets come from the generation run only.
    void doadd() override {}

protected:
    void fillFields(const Recordset& row) override;
    void writeFields(Recordset& rs) override;
    QString postDocument(QString& key, int mode, const Recordset& header, const Recordset& detail,
                         int lastLineNo) override;
    void recordSaved() override;
    bool refuseByState() override;
    bool refuseVoidAtOnce(const QString& key) override;
    bool refuseVoid(const QString& key) override;
    QString postVoid(const QString& key, const QString& memo) override;
    void printDocument() override;

private:
    // Says why a ticket of this payflag is not changed ("Cannot edit the completed
    // Pickticket!"); false for an open one.
    bool refusedByPayflag(const QString& key, const QString& verb);
};
