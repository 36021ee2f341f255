// The staff pickers: TForm_AA_Staff_Select1 picks one staff member for a role (the order and
// quote lines' designer, delivery man, installer), TForm_AA_Staff_Select2 ticks several
// (dispatch, production staff, commission lines, shares, the column layout's copy to other
// operators). Both list v_aa_staff_select1 (staff in service) under the mode the caller sets,
// with the department tree and a keyword search; modal list frames that never write.
//
//     TForm_AA_Staff_Select1 picker(owner);
//     picker.SelectMode = 2; // 设计员
//     if (picker.ExecModal())
//         line.designid = picker.SelectedId, line.by_design = picker.SelectedName;
#pragma once

#include "client/frames/lists/OperatorPicker.h"
#include "client/frames/ListFrame.h"
#include "client/pickers/StaffPickerCalls.h"

namespace xh::client {

class StaffPicker : public ListFrame {
    Q_OBJECT
public:
    int SelectMode = 0; // set by the caller before showing

    QLineEdit *Edit3;         // 关键词
    QToolButton *ToolButton1; // 确定
    QToolButton *ToolButton4; // 退出

    // The mode's caption and conditions.
    virtual StaffPickMode Mode() const = 0;

public slots:
    virtual void ToolButton1Click() = 0;

protected:
    StaffPicker(bool ticks, const QString &designCaption, QWidget *parent);
    QString ShowCondition() const override;
    QString TreeCondition(const NODEDATA &node, bool root) const override;
    std::optional<QString> QueryCondition() const override;
    void showEvent(QShowEvent *event) override;
};

class TForm_AA_Staff_Select1 : public StaffPicker {
    Q_OBJECT
public:
    explicit TForm_AA_Staff_Select1(QWidget *parent = nullptr);

    qint64 SelectedId = 0;
    QString SelectedName;

    StaffPickMode Mode() const override;

public slots:
    // 确定: a keyword typed and not searched, with no row chosen since, is searched first (the one
    // staff member of the mode found taken, none refused in the mode's words, several listed for
    // the pick); else, as a double click, the selected row is the choice; without one nothing is
    // accepted.
    void ToolButton1Click() override;
    void ListView1DblClick() override;

private:
    void takeSelected();
};

class TForm_AA_Staff_Select2 : public StaffPicker {
    Q_OBJECT
public:
    // StaffPick2Mode 3: the operators who may log in, the signed-in one excepted.
    static constexpr int OperatorsMode = 3;

    explicit TForm_AA_Staff_Select2(QWidget *parent = nullptr);

    StaffPickMode Mode() const override;
    // The ticked rows in the order shown.
    QList<PickedStaff> CheckedStaff() const;

public slots:
    // 确定: the rows ticked, else the one row a keyword typed and not searched finds or the row
    // chosen last, ticked (ListFrame::TakeTicks: none found refused in the mode's words, several
    // listed for the pick); accepted when the list holds a row, ticked or not.
    void ToolButton1Click() override;
};

// Shows Select2 modally in the mode; the ticked rows when it was confirmed, nothing otherwise.
std::optional<QList<PickedStaff>> PickStaff(QWidget *owner, int mode);

} // namespace xh::client
