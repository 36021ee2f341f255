// 地址信息: one delivery address of the customer editor's address rows. It writes only
// into that dataset (appending or editing a row, which its change log keeps); the
// customer's save sends the rows.
#pragma once

#include "client/frames/records/MasterDialog.h"

#include <QString>

class QCheckBox;
class QLineEdit;

namespace xh::client {

class EnterChain;

class TForm_AA_Customer_Edit2 : public MasterDialogBase {
    Q_OBJECT
public:
    explicit TForm_AA_Customer_Edit2(QWidget *parent = nullptr);

    // The address rows (DataSource1); EditMode 1 edits the current row.
    void setDataSet(xh::data::ClientDataSet *dataSet);

    QLineEdit *Edit1;     // 地址
    QLineEdit *Edit2;     // 助记码
    QCheckBox *CheckBox1; // 停用标志

    bool LoadRecord(int mode) override;
    bool SaveRecord(int mode) override;
    bool recordChanged() const override;

public slots:
    void Edit1Exit();
    void Edit2Exit();

protected:
    RecordWalker *walker() override { return &walker_; }
    bool reloadAtEdge() const override { return true; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    xh::data::ClientDataSet *ds_ = nullptr;
    DataSetWalker walker_{nullptr};
    EnterChain *chain_;
    QString loadedName_;
    QString loadedNameCode_;
    bool loadedUseFlag_ = false;
};

} // namespace xh::client
