#pragma once

#include <QString>

#include "desktop/PopupWindow.h"

class QComboBox;
class QLabel;

// What the stock status, matrix stock and sales-by-customer popups share: the item they show
// (item number, row, group and kind), its classification from table item, the line and view
// switches, and the Detail command for plain items and group members.
class StockPopup : public PopupWindow {
    Q_OBJECT

public:
    // The item kind flag.
    enum Flag { NoItem = 0, PlainItem = 1, GroupMember = 2, MatrixItem = 3 };

    void set_custItem(const QString& argItemNo, const QString& argColor, const QString& argStyle,
                      int argitemTypeFlag);
    // Classifies the item of the item box and refreshes.
    void ms_txtItemNoLostFocus() override;

    QString itemNo() const { return m_item; }
    QString row() const { return m_row; }
    QString group() const { return m_group; }
    int flag() const { return m_flag; }
    bool sellView() const { return m_sell; }
    // The line switch that is down, 1 to 4 (0 none).
    int lineDown() const;

public slots:
    void ribbonView_Click();
    void ribbonLine_Click();
    void cmbColor_Click();

protected:
    StockPopup(const ItemBoxRules& rules, QWidget* parent);

    // After the classification of a kind: the row label and box shown or hidden, the height
    // set; then the display refreshed (unless refreshesAfterClassifying() is false).
    virtual void classified(int flag);
    virtual bool refreshesAfterClassifying() const { return true; }
    // The entries of the row box for a matrix item's rows.
    virtual QStringList rowChoices(const QStringList& rows) const { return rows; }
    // The view changed: captions are set by the base; the kind redraws.
    virtual void viewChanged();
    // The Detail command of the plain item and group member kinds; the matrix kind's lists are
    // the kind's own.
    void detailForLine();
    // The group member's or plain item's detail, and the matrix item's of the stock popup.
    virtual void detailForMatrix(int line);

    // The four lines of one column: on hand, on order, picked or in transit, available, in
    // the view shown.
    struct FigureColumn {
        QString header;
        bool used = true;
        double line[4] = {};
    };
    enum class Figures { Unchanged, Cleared, Read, Failed };
    // The captions and figures of the item, row or group stored: Unchanged when they are shown
    // already, Cleared when an input is missing (the caption says which), Failed after the
    // error message.
    Figures readFigures(QList<FigureColumn>& columns);
    static QString figureText(double value);

    void setView(bool sell);
    void colourLines();
    // Forgets what is shown, so that the next refresh reads again.
    void forgetShown();

    QLabel* lblColor;
    QComboBox* cmbColor;
    QPushButton* ribbonLine[4];
    QPushButton* ribbonSell;
    QPushButton* ribbonStock;

    QString m_item, m_row, m_group;
    int m_flag = NoItem;
    QString m_shownItem, m_shownRow, m_shownGroup;
    bool m_sell = true;
};
