// The list dialog of the dictionary family: every row of a member's table (DictionaryMember.h)
// in the list frame, unpaged, sorted by a header click (text Z to A first, numbers small to
// large), stopped rows magenta; 新增, 修改 (and a double click), 删除, 退出; the pop-up's
// 刷新 (F5), 全部删除 and 导出Excel. The record dialog (DictionaryRecord.h) edits a row and
// writes each save back into this list; the table is read again only on 刷新.
//
// Deleting is the server's decision (rows in use and system rows stay, a refused 全部删除
// deletes nothing); the list shows its refusal as it comes. The system's own rows (the
// commission roles) are refused here already and never sent.
//
// Each member is a configuration, named as the windows know it:
//     TForm_AA_Chargeaccount list(owner);
//     list.ExecModal();
// and the system dictionary adds the tree of its fourteen entries (TForm_AA_BaseInfo).
#pragma once

#include "client/frames/ListFrame.h"
#include "common/dataset.h"
#include "client/masterdata/dictionaries/DictionaryMember.h"

class QStandardItemModel;

namespace xh::client {

// Said when a saved record cannot be read back from the server.
inline const QString SavedButNotReadText =
    QStringLiteral("保存成功，但未能从服务器读回保存的记录，列表中显示的是保存的内容，请刷新后核对！");

class DictionaryListDialog : public ListFrame {
    Q_OBJECT
public:
    DictionaryListDialog(const DictionaryMember &member, QWidget *parent = nullptr);

    const DictionaryMember &member() const { return *member_; }

    QToolButton *SpBtAdd;    // 新增
    QToolButton *SpBtEdit;   // 修改
    QToolButton *SpBtDelete; // 删除
    QAction *N6;             // 刷新 (F5)
    QAction *N4;             // 全部删除
    QAction *N8;             // 导出Excel

    // A row (as shown) of the system's own, which stays as it is.
    bool isSystemRow(int row) const;

    // After a save: the record read back as the server keeps it, rewritten in place or
    // appended, and selected. When it cannot be read back, the saved row (DictionarySavedRow)
    // stands in for it and the operator is told (SavedButNotReadText).
    void showSavedRecord(qint64 key, const xh::DataSet &saved);

public slots:
    void SpBtAddClick();
    void SpBtEditClick();
    void ListView1DblClick() override;
    void SpBtDeleteClick();
    void N4Click();

protected:
    QString ShowCondition() const override;
    // Shows another member's rows in the same window (the system dictionary's entries).
    void showMember(const DictionaryMember &member);

private:
    void openRecord(int editMode);

    const DictionaryMember *member_;
};

// A member as the window the menu opens.
template <DictionaryKind Kind>
class DictionaryListOf : public DictionaryListDialog {
public:
    explicit DictionaryListOf(QWidget *parent = nullptr) : DictionaryListDialog(Dictionary(Kind), parent) {}
};

using TForm_AA_Chargeaccount = DictionaryListOf<DictionaryKind::ChargeAccount>; // 结算账户
using TForm_AA_Chargeitem = DictionaryListOf<DictionaryKind::ChargeItem>;       // 结算项目
using TForm_AA_Chargetype = DictionaryListOf<DictionaryKind::ChargeType>;       // 结算方式
using TForm_AA_Department = DictionaryListOf<DictionaryKind::Department>;       // 部门目录
using TForm_AA_DispatchGrade = DictionaryListOf<DictionaryKind::DispatchGrade>; // 技术等级
using TForm_AA_Store = DictionaryListOf<DictionaryKind::Store>;                 // 仓库目录

// 系统字典: the tree of the fourteen entries on the left; a click shows the entry's rows.
class TForm_AA_BaseInfo : public DictionaryListDialog {
    Q_OBJECT
public:
    explicit TForm_AA_BaseInfo(QWidget *parent = nullptr);

    // The entry shown ("计量单位" when the dialog opens).
    QString NodeText() const { return member().nodeText; }
    // Selects the entry of the caption and shows its rows; false when there is none.
    bool ShowEntry(const QString &nodeText);

public slots:
    void TreeView1Click();

private:
    QStandardItemModel *entries_;
};

// Opens the member's list dialog (the system dictionary's for BaseInfo) with the owner,
// modally, and frees it when it closes.
void ShowDictionaryList(DictionaryKind kind, QWidget *owner);

} // namespace xh::client
