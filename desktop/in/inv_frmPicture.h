#pragma once

#include <QImage>

#include "desktop/PopupWindow.h"

class QFrame;
class QLabel;

// The large view of a picture: shown beside the picture view, closed by a click on it.
class inv_frmPictureLarge : public QDialog {
    Q_OBJECT

public:
    explicit inv_frmPictureLarge(QWidget* parent = nullptr);
    void setPicture(const QImage& image);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* img2;
    QImage m_image;
};

// The picture view: the picture of the item of the form that opened it, from the picture
// folder, scaled to fit with its proportions kept.
class inv_frmPicture : public PopupWindow {
    Q_OBJECT

public:
    explicit inv_frmPicture(QWidget* parent = nullptr);

    void SetSourceForm(const QString& argSourceForm);
    void SetPicture(const QString& argItemNo, const QString& argSourceForm);
    void ms_txtItemNoLostFocus() override;
    void showscreen() override {}

    QString sourceForm() const { return m_sourceForm; }
    QString itemShown() const { return m_itemShown; }
    // The file shown, empty when none.
    QString pictureFile() const { return m_file; }
    const QImage& picture() const { return m_image; }
    inv_frmPictureLarge* largeView() const { return m_large; }

public slots:
    void btnSetup_Click();
    void img2_Click();

protected:
    void loadSteps() override;
    void placeFromConfig(const QString& positionText) override;
    void placeWithoutPosition() override;
    bool writesPosition() const override;
    void unloadSteps() override;
    void selectChanged(bool down) override;
    void itemPicked() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mLoadPicture(const QString& itemNo);
    void drawPicture();
    QString sizeText() const;

    QFrame* PicBorder;
    QLabel* img2;
    QFrame* menuHolder;
    QPushButton* btnSetup;
    QString m_sourceForm;
    QString m_itemShown;
    QString m_sizeRead;
    QString m_file;
    QImage m_image;
    inv_frmPictureLarge* m_large = nullptr;
};
