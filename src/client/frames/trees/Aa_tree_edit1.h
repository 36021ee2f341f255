// 分类资料: name and code of one category, added as a sibling or a child of the tree's
// selected category, or changed, through the server method AA_Tree1. An empty code is
// made by the server ("(新增时留空，系统自动编号)").
#pragma once

#include "CategoryCalls.h"

#include <QDialog>
#include <QJsonArray>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace xh::client {

class TForm_AA_Tree_Edit1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AA_Tree_Edit1(QWidget *parent = nullptr);

    // Set by the tree before showing.
    int NodeEditMode = 0; // 0 add a sibling, 1 add a child, 2 change
    int ParentNodeId = -1;
    int NodeId = 0;
    QString TableName;
    QString KeyField;
    // Set by every successful save.
    bool Saved = false;
    bool Cancelled = false;
    QString LoadedName;
    QString LoadedCode;

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLineEdit *Edit1; // 名称
    QLineEdit *Edit2; // 编号
    QPushButton *BitBtn1; // 保存新增(&S)
    QPushButton *BitBtn2; // 保存退出(&A)
    QPushButton *BitBtn3; // 取消退出(&C)

    bool Changed() const;
    // True when the dialog may close (saved, unchanged, or the changes dropped).
    bool AskSaveChanges();
    // True when saved, or when nothing needed saving.
    bool SaveCategoryNode();

public slots:
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace xh::client
