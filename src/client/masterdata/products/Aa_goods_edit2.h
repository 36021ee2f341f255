// 区间提成设置: one commission range line of the product editor's range lines. It writes
// only into that dataset (appending a line or editing the current one, which its change
// log keeps); the product's save sends the lines.
#pragma once

#include "client/frames/records/MasterDialog.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace xh::client {

class EnterChain;

class TForm_AA_Goods_Edit2 : public MasterDialogBase {
    Q_OBJECT
public:
    explicit TForm_AA_Goods_Edit2(QWidget *parent = nullptr);

    // The range lines (DataSource1); EditMode 1 edits the current line.
    void setDataSet(xh::data::ClientDataSet *dataSet);

    QComboBox *ComboBox1; // 方式
    QComboBox *ComboBox2; // 角色
    QLabel *Label3;       // 提成金额：
    QLabel *Label4;       // 提成比例：
    QLineEdit *Edit1;     // 起始值
    QLineEdit *Edit2;     // 截止值
    QLineEdit *Edit3;     // 提成金额
    QLineEdit *Edit4;     // 提成比例
    QLineEdit *Edit5;     // 备注
    QCheckBox *CheckBox1; // 数量参与提成计算(适用面积和长边)

    bool LoadRecord(int mode) override;
    bool SaveRecord(int mode) override;
    bool recordChanged() const override;

public slots:
    // 按固定金额 opens 提成金额 and zeroes 提成比例; 按比例金额 the reverse.
    void ComboBox1Change();

protected:
    void FormShow() override;
    RecordWalker *walker() override { return &walker_; }
    bool reloadAtEdge() const override { return true; }

private:
    struct Line {
        int typeFlag = 0;
        int roleType = 0;
        double numbers[4] = {0, 0, 0, 0}; // startamt, endamt, dispatchamt, dispatchrate
        QString remark;
        bool useQty = false;
    };
    Line shown() const;
    bool sameAsLoaded() const;
    QList<QLineEdit *> numberBoxes() const;

    xh::data::ClientDataSet *ds_ = nullptr;
    DataSetWalker walker_{nullptr};
    EnterChain *chain_;
    Line loaded_;
};

} // namespace xh::client
