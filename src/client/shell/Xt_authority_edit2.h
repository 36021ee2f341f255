// 复制权限: copies the rights of one permission group to another (XT_Authority1).
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace xh::client {

class TForm_XT_Authority_Edit2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_XT_Authority_Edit2(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QComboBox *ComboBox1; // source; item data = authorityid, an empty item first
    QComboBox *ComboBox2; // target
    QPushButton *BitBtn1; // 确定(&O)
    QPushButton *BitBtn2; // 退出(&C)

    // Fills both lists with the groups.
    void LoadGroups();

public slots:
    void BitBtn1Click();
};

} // namespace xh::client
