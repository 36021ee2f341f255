// 员工图片 / 产品图片: the pictures of one staff member or product, one at a time: add a JPEG
// file, replace or delete the shown picture, export it, step through them. The pictures
// are rows of aa_staffpic / aa_goodspic with their packed files kept by the server (AA_Doc to
// store, replace and delete, AA_RecFile to read), each call on a proxy of its own.
//
// A picked file is decoded as a JPEG and held to the size cap before anything is sent, so a
// file that is no picture is refused without a trace on the server; an export writes the
// stored bytes, unchanged.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QPixmap>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

class PanelStatusBar;

class TForm_AA_Picconfig : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AA_Picconfig(QWidget *parent = nullptr);

    int OwnerKind = 0;  // PictureOwnerKind: 0 staff, 1 products; set by the opener
    qint64 OwnerId = 0; // the staffid or goodsid

    QLabel *Image1;
    QToolButton *ToolButton1; // 新增
    QToolButton *ToolButton2; // 修改
    QToolButton *ToolButton3; // 删除
    QToolButton *ToolButton5; // 导出
    QToolButton *ToolButton4; // 退出
    PanelStatusBar *StatusBar1; // 总张数, 当前张, 图片名称
    QToolButton *SpBtFirst;
    QToolButton *SpBtPrior;
    QToolButton *SpBtNext;
    QToolButton *SpBtLast;
    QMenu *PopupMenu1;
    QAction *N9; // 刷新 (F5)
    xh::data::ClientDataSet *ClientDataSet1;

    // Whether a picture is shown (修改, 删除 and 导出 act only then).
    bool HasPicture() const { return !shown_.isNull(); }
    // The unpacked stored bytes of the picture shown.
    const QByteArray &ShownBytes() const { return shownBytes_; }

public slots:
    void FormShow();
    void N9Click();
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void ToolButton5Click();
    void SpBtFirstClick();
    void SpBtPriorClick();
    void SpBtNextClick();
    void SpBtLastClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct PickedPicture {
        QString path;
        QByteArray bytes;
        QPixmap picture;
    };
    // The file chosen and read, decoded and held to the cap; nothing (the reason shown) otherwise.
    std::optional<PickedPicture> pickPicture(const QString &failedText);
    void loadPictures();
    void showCurrent();
    void showPicture(const QPixmap &picture, const QByteArray &bytes);
    void clearPicture();
    void showCounts();
    void setNavigation(bool first, bool prior, bool next, bool last);
    void move(int row);

    QPixmap shown_;
    QByteArray shownBytes_;
};


// Opens the picture window modally for the owner (PictureOwnerKind 0 staff, 1 product) and
// frees it when it closes.
void ShowPictureManager(int ownerKind, qint64 ownerId);

} // namespace xh::client
