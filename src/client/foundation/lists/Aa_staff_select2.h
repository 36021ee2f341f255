// The multi-pick staff picker: staff rows with check boxes; the caller reads the ticked
// rows after 确定. Only mode 3 (operators who may log in, the signed-in one excluded,
// caption "选择操作员") is served so far; the staff subsystem adds the department tree,
// the keyword search and the other modes.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <optional>

class QToolButton;
class QTreeView;

namespace xh::client {

class ListRowsModel;

struct PickedStaff {
    int staffid = 0;
    QString tablecode; // 工号
    QString name;      // 姓名
    bool operator==(const PickedStaff &) const = default;
};

class TForm_AA_Staff_Select2 : public QDialog {
    Q_OBJECT
public:
    // StaffPick2Mode 3: operators who may log in, except the signed-in one.
    static constexpr int OperatorsMode = 3;

    explicit TForm_AA_Staff_Select2(QWidget *parent = nullptr);

    int SelectMode = 0;     // set by the caller before showing
    bool Accepted = false;  // set by 确定 when the list holds rows

    // The ticked rows in list order.
    QList<PickedStaff> CheckedStaff() const;

    QTreeView *ListView1 = nullptr;
    QToolButton *ToolButton1 = nullptr; // 确定
    QToolButton *ToolButton4 = nullptr; // 退出

public slots:
    void FormShow();
    void ToolButton1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ListRowsModel *model_ = nullptr;
    bool shown_ = false;
};

// Shows the picker modally in the mode; the ticked rows when it was confirmed, nothing
// when it was closed otherwise.
std::optional<QList<PickedStaff>> PickStaff(QWidget *owner, int mode);

} // namespace xh::client
