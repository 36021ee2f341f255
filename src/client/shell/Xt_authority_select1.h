// 选择权限组: the picker with which the staff editor gives an operator permission groups, a
// modal list with a tick on each row; the staff editor takes every ticked group its list does
// not hold yet. Only an administrator is offered the built-in group 1 (拥有所有权限, in red).
#pragma once

#include "client/foundation/forms/FormRegistry.h"
#include "client/frames/ListFrame.h"

#include <QList>
#include <optional>

class QToolButton;

namespace xh::client {

class TForm_XT_Authority_Select1 : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_XT_Authority_Select1(QWidget *parent = nullptr);

    // ListView1 (the frame's): columns 权限组 and 说明, the key authorityid.
    QToolButton *BitBtn1; // 确定
    QToolButton *BitBtn2; // 刷新
    QToolButton *BitBtn3; // 退出 (the frame's)

    // The filter of the group list: empty for an administrator, "authorityid>1" otherwise.
    static QString GroupFilter();
    // The ticked groups in the order shown: authorityid and name.
    QList<PickedRecord> TickedGroups() const;

public slots:
    // 确定: accepted when the list holds a row, ticked or not.
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    QString ShowCondition() const override;
};

// Shows the picker modally (owned by owner) for the staff editor's 选择权限: the ticked groups
// as their authorityid and name (none when nothing is ticked); nothing when it was not
// confirmed. The application registers it as Pickable::PermissionGroups.
std::optional<QList<PickedRecord>> PickPermissionGroups(QWidget *owner);

} // namespace xh::client
