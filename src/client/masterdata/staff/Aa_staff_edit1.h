// 员工资料: the editor of one staff member (aa_staff) with his permission groups
// (aa_staffauthority, tab 登陆设置) and the departments whose business he may handle
// (aa_staffdepartment, tab 可操作业务部门), saved together in one AA_MutliTB call
// (StaffSave.h). Opened by the staff list with 新增 (a department of its tree preset) and
// 修改; the shared master-record behaviour (load, change test, save, the list's row
// rewritten or appended, previous/next over its rows) is MasterRecordDialog's.
//
// Permission groups and departments are given by administrators only (the server refuses
// everybody else); staff member 1 keeps his groups.
#pragma once

#include "client/frames/records/MasterRecordDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace xh::client {

class BillLineGrid;
class BlankableDateEdit;

class TForm_AA_Staff_Edit1 : public MasterRecordDialog {
    Q_OBJECT
public:
    explicit TForm_AA_Staff_Edit1(QWidget *parent = nullptr);

    QLineEdit *Edit3;  // 员工姓名
    QLineEdit *Edit24; // 助记码
    QLineEdit *Edit1;  // 员工工号
    QTabWidget *PageControl1;
    QWidget *TabSheet1; // 基本信息
    QWidget *TabSheet2; // 提成公式
    QWidget *TabSheet3; // 登陆设置
    QWidget *TabSheet4; // 可操作业务部门
    BlankableDateEdit *MaskEdit1; // 出生日期
    QComboBox *ComboBox2;         // 性别
    QLineEdit *Edit2;             // 籍贯
    QComboBox *ComboBox1;         // 学历
    QLineEdit *Edit4;             // 专业
    QComboBox *ComboBox4;         // 技术等级
    QLineEdit *Edit16;            // 毕业院校
    QLineEdit *Edit17;            // 职务
    QComboBox *ComboBox3;         // 部门
    BlankableDateEdit *MaskEdit2; // 入职日期
    QLineEdit *Edit5;             // 工资账号
    QLineEdit *Edit6;             // 底薪
    QLineEdit *Edit7;             // 津贴
    QLineEdit *Edit8;             // 身份证号
    QLineEdit *Edit9;             // 联系电话
    QLineEdit *Edit13;            // 住址
    QLineEdit *Edit12;            // 邮编
    BlankableDateEdit *MaskEdit3; // 离职日期
    QLineEdit *Edit14;            // E_MAIL
    QComboBox *ComboBox6;         // 结算方式
    QComboBox *ComboBox7;         // 发票类别
    QLineEdit *Edit19;            // 备注
    QCheckBox *CheckBox3;  // 业务员标志
    QCheckBox *CheckBox1;  // 设计员标志
    QCheckBox *CheckBox7;  // 制作员标志
    QCheckBox *CheckBox6;  // 送货员标志
    QCheckBox *CheckBox4;  // 安装员标志
    QCheckBox *CheckBox9;  // 接收短信标志
    QCheckBox *CheckBox10; // 替换短信标志
    QCheckBox *CheckBox8;  // 离职标志
    QToolButton *SpeedButton8; // 业务提成
    QPlainTextEdit *Memo3;     // the commission formula (read-only)
    QToolButton *SpeedButton34; // 选择权限
    QToolButton *SpeedButton36; // 删除权限
    QCheckBox *CheckBox2;       // PC端登陆标志
    QCheckBox *CheckBox5;       // 手机端登陆标志
    BillLineGrid *DBGridEh1;    // permission groups
    QToolButton *SpeedButton13; // 选择部门
    QToolButton *SpeedButton14; // 删除部门
    QLabel *Label38;            // "提示：操作部门为空，则可以操作全部部门"
    BillLineGrid *DBGridEh4;    // departments
    xh::data::ClientDataSet *ClientDataSet1; // v_aa_staffauthority
    xh::data::ClientDataSet *ClientDataSet4; // v_aa_staffdepartment

public slots:
    void Edit3Exit();
    void Edit24Exit();
    void SpeedButton8Click();
    void SpeedButton34Click();
    void SpeedButton36Click();
    void SpeedButton13Click();
    void SpeedButton14Click();

protected:
    bool checkEntries(int mode) override;
    void recordShown(const RecordRow &row) override;
    void recordCleared() override;
    void afterInsert() override;
    QWidget *firstField() const override;
    void FormShow() override;
    // 前一记录 and 后一记录 always leave a new record for a record of the list, in edit mode.
    bool stepsAlwaysEdit() const override { return true; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void bindFields();
    void buildEnterChain();
    void fillChoiceBoxes();
    void applyDetailRights();
};

} // namespace xh::client
