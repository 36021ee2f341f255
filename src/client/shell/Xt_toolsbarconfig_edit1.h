// 修改图片: chooses the picture of a tool bar entry. The first item of the box means no
// picture; item k shows picture k − 1. 确定 leaves the chosen item in PickResult,
// 取消 and Escape leave -2.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>

class QComboBox;
class QPushButton;

namespace xh::client {

class TForm_XT_Toolsbarconfig_Edit1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_XT_Toolsbarconfig_Edit1(QWidget *parent = nullptr);

    QList<QIcon> PickImages; // set by the opener
    int PickResult = -2;     // the chosen item; -2 cancelled
    int PickCurrent = -1;    // the entry's picture, set by the opener

    QComboBox *ComboBoxEx1;
    QPushButton *BitBtn1; // 确定(&O)
    QPushButton *BitBtn2; // 取消(&C)

public slots:
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *e) override;
};

} // namespace xh::client
