// 送货安装派工: dispatches one order of 送货安装. The operator records where and when it is
// delivered (address, date and time, receiver, logistics) and installed (address, date and
// time), and lists its delivery staff and installers; one SO_EditBill call (action 11) saves
// the changed header fields (header operation "2" with their SET list, else "0") and the
// staff changes (detail slot 2 delivery staff, slot 3 installers). Nothing changed: the
// dialog closes without a call.
//
// An order without a stored date and time shows the current one, and 保存 writes it as shown.
#pragma once

#include <QComboBox>
#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

class BillLineGrid;

// A combo box used as a text field of a date and time: its drop-down opens the date-time
// picker (选择时间), whose choice becomes the text.
class DateTimeTextBox : public QComboBox {
    Q_OBJECT
public:
    explicit DateTimeTextBox(QWidget *parent = nullptr);
    void showPopup() override;
};

class TForm_SS_Express_Edit3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_SS_Express_Edit3(QWidget *parent = nullptr);
    ~TForm_SS_Express_Edit3() override;

    qint64 ServiceId = 0; // set by the caller
    bool Saved = false;

    QTabWidget *PageControl1;
    QLineEdit *Edit3;                // 送货地址
    DateTimeTextBox *BillDateTime1;  // 送货时间
    QLineEdit *Edit2;                // 接货人
    QLineEdit *Edit1;                // 物流信息
    QToolButton *SpeedButton1;       // 新增 (送货员)
    QToolButton *SpeedButton3;       // 删除
    BillLineGrid *DBGridEh2;
    QLineEdit *Edit10;               // 安装地址
    DateTimeTextBox *BillDateTime2;  // 安装时间
    QToolButton *SpeedButton2;       // 新增 (安装员)
    QToolButton *SpeedButton4;       // 删除
    BillLineGrid *DBGridEh3;
    QPushButton *BitBtn1;            // 保存(&S)
    QPushButton *BitBtn3;            // 退出(&C)
    xh::data::ClientDataSet *ClientDataSet2; // delivery staff (typeflag 0)
    xh::data::ClientDataSet *ClientDataSet3; // installers (typeflag 1)

    // The date-time text of the fields: "yyyy-mm-dd hh:mm:ss", the time left out at midnight.
    static QString DateTimeText(const QDateTime &at);
    // The SET list of the changed header fields ("" for none).
    QString DispatchSet() const;

public slots:
    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addStaff(int typeFlag);
    void deleteStaff(BillLineGrid *grid);
    void dateLeft(DateTimeTextBox *box);

    struct Loaded;
    std::unique_ptr<Loaded> loaded_;
    bool shown_ = false;
};

} // namespace xh::client
