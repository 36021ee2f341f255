// The pickers of the dictionary family, modal list frames that never write: 选择结算项目
// (the other-income and expense bills tick items of one kind), 选择部门 (the staff editor ticks
// departments), 选择仓库 (the product editor ticks warehouses; bill lines choose one).
//
// A search offers only active rows (useflag=0). At opening, the pickers of several rows (选择部门,
// 选择仓库 with ticks) list every row, stopped ones too: the staff editor's departments and the
// product editor's warehouses may name a stopped one. The pickers of one row for new work
// (选择仓库 of a bill line, 选择结算项目) list the active rows from the start.
//
//     TForm_AA_Store_Select2 picker(owner);
//     if (picker.ExecModal() && picker.Accepted)
//         line.storeid = picker.SelectedId, line.by_goodsstore = picker.SelectedName;
#pragma once

#include "client/frames/ListFrame.h"

#include <optional>

namespace xh::client {

// A ticked or chosen row of a picker: its key and its name.
struct DictionaryPick {
    qint64 id = 0;
    QString name;
};

// 选择结算项目: the active items of one kind (ItemType, set by the opener: 0 收, 1 支), with
// ticks; 确定 accepts when the list holds a row, 刷新 reads again (ticks cleared).
class TForm_AA_Chargeitem_Select1 : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_AA_Chargeitem_Select1(QWidget *parent = nullptr);

    int ItemType = 0;

    QToolButton *SpBtAdd;  // 确定
    QToolButton *SpBtEdit; // 刷新

    // The ticked items in the order shown.
    QList<DictionaryPick> TickedItems() const;

public slots:
    void SpBtAddClick();
    void SpBtEditClick();

protected:
    QString ShowCondition() const override;
};

// A picker with a keyword line (关键词：, 查询, Enter) over the name columns.
class DictionaryKeywordPicker : public ListFrame {
    Q_OBJECT
public:
    QToolButton *ToolButton1; // 确定
    QToolButton *ToolButton4; // 退出
    QLineEdit *Edit3;         // the keyword

    // The ticked rows in the order shown.
    QList<DictionaryPick> TickedRows() const;

public slots:
    // 确定: the rows ticked, else the one row a keyword typed and not searched finds or the row
    // chosen last, ticked (ListFrame::TakeTicks: none found is refused in the picker's words,
    // several wait for the pick); accepted when the list holds a row, ticked or not.
    virtual void ToolButton1Click();

protected:
    // missingText: the picker's words for a name none of its rows has.
    DictionaryKeywordPicker(ListFrameConfig config, QStringList searchColumns, QString missingText, QWidget *parent);
    std::optional<QString> QueryCondition() const override;

private:
    QStringList searchColumns_;
    QString missingText_;
};

// 选择部门 (several, ticked).
class TForm_AA_Department_Select1 : public DictionaryKeywordPicker {
    Q_OBJECT
public:
    explicit TForm_AA_Department_Select1(QWidget *parent = nullptr);
};

// 选择仓库 (several, ticked).
class TForm_AA_Store_Select1 : public DictionaryKeywordPicker {
    Q_OBJECT
public:
    explicit TForm_AA_Store_Select1(QWidget *parent = nullptr);
};

// 选择仓库 (one, by 确定 or a double click on a row).
class TForm_AA_Store_Select2 : public DictionaryKeywordPicker {
    Q_OBJECT
public:
    explicit TForm_AA_Store_Select2(QWidget *parent = nullptr);

    int SelectMode = 0; // set by the callers; the picker works the same whatever it holds
    int SelectedId = 0;
    QString SelectedName;

public slots:
    // 确定: a keyword typed and not searched, with no row chosen since, is searched first (the one
    // warehouse found taken, none refused, several listed for the pick); else the selected row is
    // the choice, and without one nothing is accepted. A double click takes its row.
    void ToolButton1Click() override;
    void ListView1DblClick() override;

private:
    void takeSelected();
};

// 选择仓库 shown modally over owner for a bill line: the warehouse chosen, nothing when none.
std::optional<DictionaryPick> PickStore(QWidget *owner);

} // namespace xh::client
