// The order and quote bill forms (业务开单, 报价开单 and their editors): the order family's
// configuration of the bill layer (BillForm). It declares the one header they share, its
// lookup boxes as data (their ids in CustomerId, ServiceTypeId, ...; 0 for none), the line
// set of orders or quotes, the line menu and the money panel. A form of the family gives its
// SsBillConfig and its buttons; its own new-bill or load routine fills the header.
//
// Header lookups (the layer runs them): typing sets the id to 0 and searches; taking a row
// sets both; leaving a box whose id is 0 empties it. The customer with "..." (选择客户), his
// balance, 业务部门 and 业务员 are the partner header (PartnerHeader.h): 客户名称 asks first
// whether to add the typed customer, 业务员 follows 业务部门, taking a salesman sets his
// department, taking a customer sets both and fills his contact fields and balance.
//
// Lines and money: the line set posts every line through BillMoney's rule (area, amount,
// cost) and the layer recomputes the totals after each post and delete; the money edits
// recompute 实际金额 as they change and are checked when left (BillMoney.h). The grid takes
// its columns from the operator's layout of the config's grid name (外协单价 blanked for an
// operator restricted from it); its pop-up menu clears the staff and outsourcer of a line,
// deletes all lines and opens 表格列配置.
#pragma once

#include "client/frames/bill/BillDateTime.h"
#include "client/frames/bill/BillForm.h"

#include "client/orders/common/BillMoney.h"

#include <QComboBox>
#include <QHash>
#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QToolButton;

namespace xh {
struct DataSet;
}
namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

class BlankableDateEdit;
class PartnerHeader;

// The object names of the line grid's pop-up items; an empty name leaves the item out.
struct SsLineMenuNames {
    QString clearDesigner = QStringLiteral("N3");        // 删除设计员
    QString clearExpresser = QStringLiteral("N1");       // 删除送货员
    QString clearInstaller = QStringLiteral("N2");       // 删除安装员
    QString clearProvider = QStringLiteral("N4");        // 删除外协厂商
    QString deleteAll = QStringLiteral("MenuItem3");     // 全部删除
    QString gridConfig = QStringLiteral("N7");           // 表格列配置
};

// What tells the forms of the family apart.
struct SsBillConfig {
    QString title;             // "业务开单"
    QString linesView;         // "v_ss_servicedetail"
    QString linesKey;          // "servicedetailid"
    QString linesParentKey;    // "serviceid"
    QString gridName = QStringLiteral("业务开单明细1"); // the line grid's column layout
    // Quotes: lines without deliverer and installer, Enter in 应交税额 goes to the save button.
    bool quote = false;
    // Editors of saved bills: 送货费用 and 优惠金额 recompute 实际金额 only once BillLoaded.
    bool editor = false;
    SsLineMenuNames menuNames;
    int billCodeKind = 7;      // the code series NewBillCode previews (entry forms)
    QString printRight;        // 业务开单's 打印: 打印单据 needs it (entry forms)
    int printKind1 = 5;        // FillPrintStyles flag1, flag2
    int printKind2 = 0;
};

// The line set and grid of orders and of quotes (entry forms; editors set editor and
// their own menu names).
SsBillConfig OrderLinesConfig(SsBillConfig config);
SsBillConfig QuoteLinesConfig(SsBillConfig config);

class SsBillForm : public BillForm {
    Q_OBJECT
public:
    explicit SsBillForm(const SsBillConfig &config, QWidget *parent = nullptr);
    ~SsBillForm() override;

    const SsBillConfig &config() const { return config_; }
    // The bill layer's configuration of an order or quote form.
    static BillFormConfig LayerConfig(const SsBillConfig &config);

    // Title strip
    BillDateTimeBox *BillDateTime; // 开单时间
    QLineEdit *Edit1;              // 单据编号
    QLineEdit *EditOP;             // 开单人
    // Header
    QComboBox *BoxServicetype;     // 业务类别
    PartnerHeader *Partner;        // the customer's fields (BoxCustomer to BoxSalesman, with
                                   // 联系人, 联系电话 and 联系地址):
    QComboBox *BoxCustomer;        //   客户名称
    QToolButton *SpBCustomer1;     //   "..." 选择客户
    QLineEdit *Edit6;              //   客户总欠款
    QComboBox *BoxDepartment;      //   业务部门
    QComboBox *BoxSalesman;        //   业务员
    QLineEdit *Edit7;              // 联系人
    QLineEdit *Edit8;              // 联系电话
    QLineEdit *Edit11;             // 联系地址
    QComboBox *BoxChargetype;      // 结算方式
    QLineEdit *Edit3;              // 送货地址
    BlankableDateEdit *MaskEdit1;  // 预计送货
    BlankableDateEdit *MaskEdit2;  // 预计安装
    QLineEdit *Edit4;              // 安装地址
    QComboBox *BoxSource;          // 单据来源
    QComboBox *BoxPriority;        // 优先级
    QLineEdit *Edit2;              // 备注
    QCheckBox *CheckBox1;          // 设计样图
    QCheckBox *CheckBox2;          // 加工制作
    QCheckBox *CheckBox3;          // 送货安装
    // Line tool bar (the grid DBGridEh2 and the lines ClientDataSet2 are the layer's)
    QToolButton *SpBtAdd;          // 新增
    QToolButton *SpBtDelete;       // 删除
    QToolButton *SpeedButton1;     // 历史业务
    QToolButton *SpeedButton2;     // 图文自动匹配项目
    QLabel *Label16;               // the hint at the right of the line tool bar
    // Money panel
    QLineEdit *Edit12;             // 项目金额
    QLineEdit *Edit13;             // 送货费用
    QLineEdit *Edit10;             // 安装费用
    QLineEdit *Edit14;             // 优惠金额
    QLineEdit *Edit15;             // 实际金额
    QLineEdit *Edit18;             // 预收金额
    QLineEdit *Edit16;             // 应交税额
    QLineEdit *Edit17;             // 额外成本
    // Items of the line menu (PopupMenu2); nullptr where the config leaves one out
    QAction *ClearDesignerItem;    // 删除设计员
    QAction *ClearExpresserItem;   // 删除送货员 (orders)
    QAction *ClearInstallerItem;   // 删除安装员 (orders)
    QAction *ClearProviderItem;    // 删除外协厂商
    QAction *DeleteAllItem;        // 全部删除
    QAction *GridConfigItem;       // 表格列配置

    // Header ids, 0 for none.
    int CustomerId = 0;
    int ServiceTypeId = 0;
    int ChargeTypeId = 0;
    int SourceId = 0;
    int PriorityId = 0;
    int DepartmentId = 0;
    int SalesmanId = 0;
    // Editors: set once the saved bill is shown.
    bool BillLoaded = false;

    // The product's 项目成本价 as the posting rule reads it from the server.
    static ItemCostRead ServerItemCost(qint64 goodsId);
    // The lookup the posting rule uses (ServerItemCost unless replaced).
    ItemCostLookup ItemCost;

    // 实际金额 from 项目金额 and the money edits: the figures they hold, an empty box counting 0;
    // empty while one holds a text it refuses.
    void RecalcFactAmt();
    // The figure 实际金额 shows; nothing while a box it follows holds no figure.
    std::optional<xh::Money> PayableAmount() const;
    // 项目金额: the lines' total (the stored one in an editor until a line is posted or deleted).
    std::optional<xh::Money> ItemsAmount() const;

public slots:
    void DBGridEh2DblClick(const QString &field, int row);
    // Money edits: a change of 送货费用, 安装费用 or 优惠金额.
    void MoneyEditChanged(QLineEdit *edit);

    // 新增, 历史业务 and the line grid's column buttons (OrderLineAdding, OrderLineButtons).
    void SpBtAddClick();
    void SpeedButton1Click();
    void DBGridEh2EditButtonClick(const QString &field);

    void Edit11Exit();
    // 图文自动匹配项目: lines from picture files (SsBillFormPictures.cpp).
    void SpeedButton2Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void LinePosting(xh::data::ClientDataSet &lines) override;
    void LineCalcFields(xh::data::ClientDataSet &lines) override;
    void AdjustLineColumns(QList<LineColumn> &columns) override;
    void ShowTotals() override;

private:
    void buildHeader();
    void buildLinesAndMoney();
    void setupMoneyEdits();
    bool restrictedOutPrice() const;
    void setupLookups();
    void setupEnterRoute();
    void addOneColumnLookup(QComboBox *box, int *id, const QString &table, const QString &key, const QString &missing,
                            QWidget *next);

    SsBillConfig config_;
    // The line set's field numbers LineCalcFields reads and sets (-1 for a field it lacks),
    // for the set's fields version they were looked up in.
    struct LineCalcFieldNumbers {
        quint64 version = 0;
        int myprocess = -1, byMyprocess = -1;
        int dispatch[4] = {-1, -1, -1, -1};
        int byDispatch[4] = {-1, -1, -1, -1};
        int calctype = -1, byCalctype = -1;
    };
    LineCalcFieldNumbers calcFields_;
};

} // namespace xh::client
