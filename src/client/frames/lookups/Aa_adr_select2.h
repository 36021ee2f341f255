// 选择地址: the picker of one company's stored delivery addresses (aa_companyadr, the rows
// the customer editor keeps), opened through PickAddress by the address boxes of the
// bills (a double click). Only addresses in use are listed, sorted by address; a keyword
// searches address and pinyin initials.
//
// The picker contract with a text result: the opener sets CompanyId (0: the addresses of
// every company) and calls exec(); only when Accepted it reads ChosenAddress.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;

namespace xh::client {

class PickerChoice;
class SortedListView;

class TForm_AA_Adr_Select2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AA_Adr_Select2(QWidget *parent = nullptr);

    // Set by the opener before showing.
    int CompanyId = 0;
    // The condition of the last load.
    QString ListCondition;
    // Set by 确定 or a double click on a row.
    bool Accepted = false;
    // The address of the chosen row.
    QString ChosenAddress;

    QToolButton *ToolButton1;  // 确定
    QToolButton *ToolButton4;  // 退出
    QLabel *Label1;            // "关键词："
    QLineEdit *Edit3;          // the keyword box
    QToolButton *SpeedButton3; // 查询
    SortedListView *ListView1; // 地址, 助记码; the hidden value is companyadrid

    // The addresses in use of the company ("useflag=0 and companyid=7"), of every company
    // for 0 ("useflag=0").
    static QString BaseCondition(int companyId);
    // The same, searched by address and pinyin initials (the typed text's quotes doubled).
    static QString KeywordCondition(int companyId, const QString &typed);

public slots:
    void FormShow();
    void LoadAddresses();
    void SpeedButton3Click();
    // 确定 takes what the operator did last (PickerChoice.h): the row he chose, or the address a
    // keyword he typed and did not search finds ("该地址不存在，请重新选择！" for none; several are
    // listed for his pick); without a row the picker stays open.
    void ToolButton1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The selected row is the choice (a double click's too).
    void takeSelected();
    bool shown_ = false;
    PickerChoice *choice_;
};

// Lets the operator pick one of the company's addresses for the box: when he does, the
// address replaces the box's whole text, the box gets the focus and the caret goes to the
// end. Nothing changes when he closes the picker without a choice.
void PickAddress(QLineEdit *edit, int companyId);

} // namespace xh::client
