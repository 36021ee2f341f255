// 选择提成角色: the picker of commission roles (aa_roletype). The opener shows it modally
// and, when Accepted, writes SelectedId and SelectedName into its commission line. 确定 takes
// what the operator did last, as every picker does (PickerChoice.h).
#pragma once

#include <QDialog>

class QLineEdit;
class QToolButton;

namespace xh::client {

class PickerChoice;
class SortedListView;

class TForm_AA_Roletype_Select1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AA_Roletype_Select1(QWidget *parent = nullptr);

    bool Accepted = false;
    int SelectedId = 0;
    QString SelectedName;

    QToolButton *SpBtOk;
    QToolButton *SpBtClose;
    QLineEdit *Edit3;
    QToolButton *SpeedButton3;
    SortedListView *ListView1;

    QString condition() const { return condition_; }

public slots:
    void FormShow();
    void SpeedButton3Click();
    // 确定 takes what the operator did last (PickerChoice.h): the row he chose, or the role a
    // name he typed and did not search finds ("该提成角色不存在，请重新选择！" for none; several are
    // listed for his pick).
    void SpBtOkClick();
    void SpBtCloseClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void LoadRows();
    QString condition_;
    PickerChoice *choice_;
};

} // namespace xh::client
