// 系统设置: the account set's settings (xt_accountset) and bill numbering rules
// (xt_billconfig), edited in two grids, each row checked when it is posted, and saved
// together by AA_EditBill module 100.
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

// The value a setting row keeps when it is posted, by its key and its remark.
QString CheckedSettingValue(const QString &cfgkey, const QString &remark, QString value);

struct BillRule {
    QString billmark, codetype, separator, startno;
    bool dateseparator = false;
};
// The rule as posted: an unknown numbering way becomes "自定义", an unknown start "0001".
BillRule CheckedBillRule(BillRule rule);
// The sample code of a (checked) rule on the day.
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
    void DBGridEh2EditButtonClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    xh::data::ClientDataSetModel *model2_;
    xh::data::ClientDataSetModel *model6_;
    QString valueAtEdit_; // the setting's value as its row's edit began
};

} // namespace xh::client
