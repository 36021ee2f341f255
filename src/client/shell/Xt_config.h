// 系统设置: the account set's settings (xt_accountset) and bill numbering rules
// (xt_billconfig), edited in two grids, each row checked when it is posted (as soon as a cell
// typed into is left, and again at 保存), and saved together by AA_EditBill module 100. A value
// the row does not take is refused in the row's words, the text kept in the cell and the cell
// made current; nothing is ever put in its place. The current 值 cell has a "..." button that
// asks for the value in an input box (输入值, 值：), the server's picture folder typed there too
// (this machine cannot browse the server's folders): the answer becomes the row's value and is
// checked as a value typed into the cell.
#pragma once

#include <QJsonArray>

#include "platform/dataset/ClientDataSet.h"

#include <QDate>
#include <QDialog>

class QPushButton;
class QTabWidget;
class QTableView;

namespace xh::data {
class ClientDataSetModel;
}

namespace xh::client {

// A setting row's value as it is posted, by the row's key, remark and name (功能名称): the value
// stored (a figure as read: a page size typed "0012" is 12, "1,000" is 1000), or why the row
// refuses it, in its words: a yes/no row takes 1 or 0, the page size a whole number from 1 to
// 1000, the decimals -1 to 4, the days ahead of a reminder a whole number not below 0; any
// other row takes its text as typed.
struct SettingCheck {
    QString value;
    QString refusal;
};
SettingCheck CheckedSetting(const QString &cfgkey, const QString &remark, const QString &name, const QString &value);

struct BillRule {
    QString billmark, codetype, separator, startno;
    bool dateseparator = false;
};
// Why the numbering rule of the bill kind (单据类型) is refused: a numbering way or a start that
// is none of its list's; empty when it is taken.
QString BillRuleRefusal(const BillRule &rule, const QString &billType);
// The sample code of a rule on the day (a numbering way of none of the list's adds no date).
QString BillCodeExample(const BillRule &rule, const QDate &day);

// The requests of 系统设置: the settings rows and the numbering rows it edits
// (AA_GetPackData), and the header of its save (AA_EditBill kind 100).
QJsonArray SettingsRowsRequest();
QJsonArray BillConfigRowsRequest();
QJsonArray SettingsSaveHeader(int operatorId);

class TForm_XT_Config : public QDialog {
    Q_OBJECT
public:
    explicit TForm_XT_Config(QWidget *parent = nullptr);

    bool SettingsSaved = false;

    QTabWidget *PageControl1;
    QTableView *DBGridEh2;
    QTableView *DBGridEh6;
    QPushButton *BitBtn4; // 保存(&S)
    QPushButton *BitBtn1; // 退出(&C)
    xh::data::ClientDataSet *ClientDataSet2;
    xh::data::ClientDataSet *ClientDataSet6;

public slots:
    void FormShow();
    void BitBtn4Click();
    void DBGridEh2DblClick(const QModelIndex &index);
    void DBGridEh6DblClick(const QModelIndex &index);
    // The 值 cell's "...": the current row's value asked for (above).
    void DBGridEh2EditButtonClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Refuses a row's value where it is: the text said, the grid's tab brought forward, the
    // field's cell of the dataset's current row made current.
    void refuseCell(QTableView *grid, const xh::data::ClientDataSetModel *model, int row, const QString &field, const QString &text);

    xh::data::ClientDataSetModel *model2_;
    xh::data::ClientDataSetModel *model6_;
    QString valueAtEdit_; // the setting's value as its row's edit began
};

} // namespace xh::client
