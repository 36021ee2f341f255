// 编辑权限: names a new permission group (mode 0) or renames one (mode 1).
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace xh::client {

class TForm_XT_Authority_Edit1 : public QDialog {
    Q_OBJECT
public:
    TForm_XT_Authority_Edit1(const QString &initialName, int groupId, int mode, QWidget *parent = nullptr);

    QString InitialName;
    int GroupId = 0;
    int Mode = 0; // 0 new, 1 rename
    bool Accepted = false;
    bool Cancelled = false;

    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *BitBtn1; // 确定(&O)
    QPushButton *BitBtn2; // 退出(&C)

    // Saves the name; true when saved (or, renamed to the same name, nothing to save).
    bool SaveGroupName();

public slots:
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
};

} // namespace xh::client
