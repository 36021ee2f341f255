// 选择权限组: the picker with which the staff editor gives an operator permission groups.
// Only an administrator is offered the built-in group 1 (拥有所有权限).
#pragma once

#include "client/foundation/forms/FormRegistry.h"

#include <QDialog>
#include <QList>
#include <optional>

class QPushButton;

namespace xh::client {

class SortedListView;

class TForm_XT_Authority_Select1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_XT_Authority_Select1(QWidget *parent = nullptr);

    SortedListView *ListView1; // columns 权限组, 说明; hidden value: authorityid
    QPushButton *BitBtn1;       // 确定
    QPushButton *BitBtn2;       // 刷新
    QPushButton *BitBtn3;       // 退出
    bool Accepted = false;

    // The filter of the group list: empty for an administrator, "authorityid>1" otherwise.
    static QString GroupFilter();

public slots:
    void LoadPickerGroups();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *e) override;
};

// Shows the picker modally (owned by owner) for the staff editor's 选择权限: the chosen
// group (the selected row) as its authorityid and name; nothing when it was not confirmed.
// The application registers it as Pickable::PermissionGroups.
std::optional<QList<PickedRecord>> PickPermissionGroups(QWidget *owner);

} // namespace xh::client
