// The bill layer: what every bill form stands on beyond the frame's layout. A bill form (an
// order, a quote, a purchase order, a receipt, an outsourcing or stock bill, their editors) is
// a BillForm configured with its BillFormConfig, its header fields and lookup boxes (declared
// as data, LookupBox), its line buttons and its save calls (a BillSaveCalls of its kind);
// docs/BILL_FORMS.md shows one set up.
//
// What the layer keeps for every form:
// - the lookup boxes: the window's registry (LookupBoxes.h) over its two lists, each header
//   box a row with the member holding its chosen id (0 for none), its list (one-column or
//   code-and-name), what it looks up and what a taken row copies into the other fields.
//   Typing in a box sets its id to 0; only a taken row (or code, setLookupValue) sets it; a
//   name typed or pasted whole is taken as if picked, when the box is left and again before a
//   save, if exactly one row has it; any other text stays in the box as typed (a name no row
//   has handed to the form where it has a quick add), for the save to refuse or to open the
//   list on the rows that share the name;
// - the line set (ClientDataSet2) and the line grid (DBGridEh2): the empty set of a new bill,
//   a stored bill's lines, the column layout of the operator (or the shipped default) with a
//   hook for a form that hides a column, the calculated fields the set keeps of its own;
// - the line-append scope: lines go in only through code, one line appended, filled and
//   posted at a time, with the grid quiet until the run ends;
// - the line menu (PopupMenu2) from a list of items (clear a field of the line, delete all,
//   表格列配置) and 删除 of the current line;
// - the totals: TotalQty and TotalAmt summed from the lines after every post and delete, then
//   handed to the form (ShowTotals); a total of a field hidden from the operator shows blank;
// - the Enter chain (Chain) and the save button it ends in;
// - the save: a name still in a header box taken, or the save stopped: refused in the box's
//   words, or the list opened on the rows of a name several share (LookupBoxes::takeTypedNames),
//   the form's checks, the header lists (a figure they refuse stops the save in its box) and
//   the line changes through the detail-changes collector, sent by the kind's calls
//   (BillSave.h); the bill's id is taken from a successful reply only. Every refusal that names
//   a box or a line leaves the focus there.
#pragma once

#include "client/frames/bill/BillFormFrame.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/lookups/LookupBoxes.h"
#include "common/rightcodes.h"

#include <QDateEdit>
#include <QLineEdit>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>

class QAction;
class QCloseEvent;
class QEvent;
class QToolButton;
class QPushButton;
class QComboBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QMenu;

namespace xh {
struct DataSet;
}
namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

enum class OpenMode;
class BillSaveCalls;
struct BillRights;
class BillDateTimeBox;
class EnterChain;
class LookupFrame;

// An item of the line grid's pop-up menu.
struct BillLineMenuItem {
    enum class Kind { ClearField, DeleteAll, GridConfig, Separator };
    Kind kind = Kind::Separator;
    QString objectName; // "N3"
    QString text;       // "删除设计员"
    // ClearField: the question asked first, and the line's name and id fields emptied.
    QString question;
    QString nameField;
    QString idField;

    static BillLineMenuItem clearField(QString objectName, QString text, QString question, QString nameField,
                                       QString idField);
    static BillLineMenuItem deleteAll(QString objectName);
    static BillLineMenuItem gridConfig(QString objectName);
    static BillLineMenuItem separator();
};

// What a bill kind gives the layer.
struct BillFormConfig {
    QString title;          // the window's caption: "采购订单"
    // The line set: the view read for the lines, its key, and the bill's key in it.
    QString linesView;      // "v_pp_orderdetail"
    QString linesKey;       // "orderdetailid"
    QString linesParentKey; // "orderid"
    // The column layout of the line grid ("业务开单明细1"); empty: the form sets its columns.
    QString gridName;
    // Fields the line set calculates itself (LineCalcFields); the view's columns of the same
    // names are left out when the set opens.
    QStringList calculatedTextFields;
    QStringList calculatedNumberFields;
    // The line menu, in order; an item with an empty object name is left out.
    QList<BillLineMenuItem> lineMenu;
    // The question before 删除 takes the current line.
    QString deleteLineQuestion = QStringLiteral("是否确定删除所有数据？");
    // The line fields the totals sum.
    QString qtyField = QStringLiteral("qty");
    QString amtField = QStringLiteral("amt");
    // The line field the amount is worked out of: a line without it has no amount either.
    QString priceField = QStringLiteral("price");
    // A bill of a header only (借款, 转账, 补充应收应付) opens at the size its layout was designed
    // for, centred: the width at which its fields get theirs (widthForFields) and the height of
    // its panels, not maximised with its few fields spread across the screen.
    bool designedSize = false;
};

class BillForm : public BillFormFrame {
    Q_OBJECT
public:
    explicit BillForm(const BillFormConfig &config, QWidget *parent = nullptr);
    ~BillForm() override;

    const BillFormConfig &billConfig() const { return billConfig_; }

    // The placement of a field in a row and column (span: 1 or 2 columns) of an area.
    static Placement FieldAt(Area area, int row, int column, int span = 1);

    BillLineGrid *DBGridEh2;                 // the line grid
    xh::data::ClientDataSet *ClientDataSet1; // editors: the stored bill's header row as loaded
    xh::data::ClientDataSet *ClientDataSet2; // the lines
    QMenu *PopupMenu2;                       // the line grid's pop-up menu
    TForm_AA_One_Select1 *Form_AA_One_Select11;
    TForm_AA_Two_Select1 *Form_AA_Two_Select11;
    LookupBoxes *Lookups;                    // the header's lookup boxes over the two lists
    EnterChain *Chain;

    qint64 BillId = 0;   // the stored bill (editors), or the last one saved
    double TotalQty = 0; // sums of the lines (RecalcTotals)
    double TotalAmt = 0;

    // --- Header fields --------------------------------------------------------------
    // A text box of the header or the footer by its object name.
    static QLineEdit *NewTextBox(const char *objectName, bool readOnly = false);
    // The title strip of the date-kept bills: 开单日期 (a calendar drop-down), 单据编号 and
    // 开单人 (both shown only), in columns 2 to 4.
    void AddTitleStrip(QDateEdit *&billDate, QLineEdit *&billCode, QLineEdit *&billOperator);
    // The title strip of the bills kept with their time (orders, quotes, outsourcing bills):
    // 开单时间 (BillDateTime, its drop-down opening 选择时间; left empty or with a text that is no
    // date and time, it becomes now), 单据编号 (Edit1) and 开单人 (EditOP), both shown only, in
    // columns 2 to 4.
    void AddTimedTitleStrip(BillDateTimeBox *&billDateTime, QLineEdit *&billCode, QLineEdit *&billOperator);
    // The line tool bar of the bills whose lines are products picked with their sizes (orders,
    // quotes, outsourcing bills): 新增 (SpBtAdd) running add, 删除 (SpBtDelete) taking the current
    // line, the hint at the right of the bar (LineHint, object name Label16), and the grid's
    // column buttons running columnButton with the field; what add or columnButton throws is
    // reported, never let out of the click. Gives 新增 and 删除.
    using ProductLineTools = std::pair<QToolButton *, QToolButton *>;
    ProductLineTools AddProductLineTools(const std::function<void()> &add,
                                         const std::function<void(const QString &)> &columnButton, const QString &hint);
    // The focus leaving the field it was in: a FocusOut that is no dialog or list opening over
    // the window.
    static bool LeavesField(const QEvent *event);
    // A box of an amount typed (转账金额, 送货费用, 本次现结, ...), a field of the form: a figure
    // box (helpers/FigureBoxes.h) of an amount not below 0, named by its label's caption
    // ("转账金额不是有效的金额，请重新输入！"), an emptied box holding 0. Every save refuses a
    // text such a box does not take before the form's own checks (MoneyBoxesHoldAmounts).
    void addMoneyBox(QLineEdit *box);
    // The first figure box of the form whose text is refused, refused where it is; true when
    // every one holds a figure it takes.
    bool MoneyBoxesHoldAmounts();
    // 总数量 and 总金额 under the lines of the plain bills (purchase and stock bills): LB_Qty and
    // LB_Amt, grey and bold, showing "总数量：n" and "总金额：n" of TotalQty and TotalAmt.
    void AddPlainTotals(const Placement &qty, const Placement &amt);
    QLabel *LB_Qty = nullptr;
    QLabel *LB_Amt = nullptr;
    // 打印单据 as a new bill starts: open to an operator who may print, ticked when he prints
    // by default.
    void ResetPrintTick(bool mayPrint);
    // The bill just stored (BillId) printed with the style chosen, when 打印单据 is ticked.
    void PrintSavedBill();

    // --- Lookup boxes ---------------------------------------------------------------
    // An editable box for a lookup (no list of its own, no completion).
    static QComboBox *NewLookupBox(const QString &objectName) { return LookupBoxes::newBox(objectName); }
    // Registers a box (a row of the lookup boxes): from now on the layer keeps its id and runs
    // its list (one-column or code-and-name).
    void addLookup(const LookupBox &lookup) { Lookups->add(lookup); }
    // Shows a row as taken (id 0 and an empty name for none): the member and the text together.
    void setLookupValue(QComboBox *box, int id, const QString &name) { Lookups->setChosen(box, id, name); }
    // The chosen id of a registered box (0 for none or an unknown box).
    int lookupId(QComboBox *box) const { return int(Lookups->id(box)); }
    LookupFrame *lookupFrameOf(QComboBox *box) const { return Lookups->frameOf(box); }
    // Before an action that needs the row of a box (新增 of a line needs the bill's partner): a
    // name typed into the box and not taken is taken first as a save takes it (one row of that
    // name taken, the list opened on several for the operator's pick, a name none has refused or
    // offered the quick add); with no row then, refusal is said (the focus in the box). True
    // when the box holds its row.
    bool RequireChosen(QComboBox *box, const QString &refusal);

    // --- Lines ----------------------------------------------------------------------
    // Opens the line set with these rows (an empty set, or a stored bill's lines).
    void OpenLines(xh::DataSet &&rows);
    // Opens the line set empty (the view's columns, no rows). A failed read is reported once
    // and leaves an empty set with the columns it had, so that the totals still work.
    void OpenEmptyLines();
    // Builds the grid's columns from the operator's layout of gridName (his rows, else the
    // shipped defaults), through AdjustLineColumns; a failed read leaves none.
    void LoadLineColumns();
    // The line menu item of that object name (nullptr when the config has none).
    QAction *lineMenuItem(const QString &objectName) const;

    // Adding lines by code: while alive, the line set takes rows from the program and the
    // grid does not repaint; leaving restores both, whatever happened in between.
    class LineAppendScope {
    public:
        explicit LineAppendScope(BillForm *form);
        ~LineAppendScope();
        LineAppendScope(const LineAppendScope &) = delete;
        LineAppendScope &operator=(const LineAppendScope &) = delete;

    private:
        BillForm *form_;
        bool flag_;
        bool updates_;
    };
    // Appends one line filled by fill and posts it (the posting rule and the totals run);
    // false, with the half-made line dropped, when the post is refused or fill throws.
    bool AppendPostedLine(const std::function<void(xh::data::ClientDataSet &)> &fill);
    // A product picked again onto its line row: more added to the line's quantity as the books
    // add (0.1 and 0.2 make 0.3: BillMoney::figureSum), and the line posted (the posting rule
    // and the totals run); false when the post is refused.
    bool AddToLineQuantity(int row, const QVariant &more);

    // TotalQty and TotalAmt from the lines (the current line stays), then ShowTotals.
    void RecalcTotals();
    // Whether TotalAmt is unknown to the operator: a line's amount is worked out of a price the
    // line has not got (null: one the server does not show him). Such a total shows blank.
    bool TotalAmtUnknown() const { return totalAmtUnknown_; }
    // Whether the line set's field carries a figure the server hides from the operator: its
    // column shows blank (BillLineGrid::columnHidden), and so does a total of it.
    bool LineFieldHidden(const QString &field) const;

    // --- Enter and save -------------------------------------------------------------
    // Where the Enter chain ends (the save button).
    void setSaveButton(QWidget *button);
    // The entry form's buttons at the foot, in their order: 新单(&N) (BitBtn4) running reset,
    // 保存新增(&S) (BitBtn1, where the Enter chain ends) running save, 审核(&O) (BitBtn2) running
    // audit, 退出(&C) (BitBtn3) closing the window; given in that order:
    //     std::tie(BitBtn4, BitBtn1, BitBtn2, BitBtn3) = addEntryButtons(...);
    using EntryButtons = std::tuple<QPushButton *, QPushButton *, QPushButton *, QPushButton *>;
    EntryButtons addEntryButtons(const std::function<void()> &reset, const std::function<void()> &save,
                                 const std::function<void()> &audit);
    // An editor's buttons: 保存(&S) (BitBtn1, where the Enter chain ends), 审核(&O) (BitBtn2),
    // 退出(&C) (BitBtn3) closing the window; the print controls hidden (editors print nothing).
    // The caller connects save and audit.
    using EditorButtons = std::tuple<QPushButton *, QPushButton *, QPushButton *>;
    EditorButtons addEditorButtons();
    // A bill of a header only: no line panel, no amounts below it.
    void showHeaderOnly();
    QWidget *saveButton() const { return saveButton_; }

    // Stops a save with the message, the focus going to the field concerned (its tab brought
    // forward: RefuseAt).
    static void RefuseSave(const QString &text, QWidget *focus);
    // Saves a new bill: posts the line being edited, takes the names still in the header's
    // boxes (a name no row has stops the save in the box's words), runs the form's checks (each
    // shows its own refusal), takes the header lists of the calls, collects the line changes
    // and sends. True when the server stored it; BillId then holds its id.
    bool SaveNew(const BillSaveCalls &calls, const std::function<bool()> &checks = {});
    // Saves an editor's changes: the SET list of the fields that differ from the loaded row and
    // the line changes; nothing changed, no call (true).
    bool SaveChanges(const BillSaveCalls &calls, const QVariantHash &loaded, const std::function<bool()> &checks = {});
    // 保存新增, 保存 or 审核 (audit) of an entry form or an editor (editing): the window's right
    // (its refusal told), then save (SaveNew or SaveChanges of the form); true when the bill was
    // stored. A save stopped at what it names keeps the focus there: a line still being edited
    // or a figure of a line no number stands for (the grid), a name no row has (its box), the
    // form's checks (the field concerned), a header figure the calls refuse (the field of the
    // caption they name); any other refusal of the calls, a refusal of the server or a failed
    // call puts it on failFocus.
    bool SaveWithRight(const BillRights &rights, bool audit, bool editing, const std::function<bool()> &save, QWidget *failFocus);

    // --- Editors of stored bills --------------------------------------------------------
    // Reads the bill BillId: its header row from headerView by headerKey into ClientDataSet1
    // (and, field by field under lower-case names, into LoadedHeader) and its lines from the
    // config's line view into the line set. A failed read is told once (the line set then
    // keeps the columns it had, no rows); false after one. A bill that is gone reads as an
    // empty LoadedHeader.
    bool LoadStoredBill(const QString &headerView, const QString &headerKey);
    QVariantHash LoadedHeader;
    // Shows the window application-modal and maximized, and returns when it is closed.
    void ExecModally();
    // A bill opened to be looked at: none of its fields takes typing or a choice, no button
    // but those kept for a viewer (退出 among them) acts, no line takes typing and none is added or
    // deleted; what only shows (业务明细, the columns) stays.
    void MakeViewOnly();
    // A button a viewer keeps: the form's 退出, or one that only shows another window of the
    // bill, read-only.
    void keepForViewer(QWidget *widget) { keptForViewer_.append(widget); }

    // --- The mode ---------------------------------------------------------------------
    // A form is its kind's entry form (a new bill), or, with BillId set before the run, the
    // editor of that stored bill, or its viewer (ViewOnly 1, set before the run, caption
    // 单据明细): the viewer is made view-only (MakeViewOnly) once the stored bill is shown,
    // whatever the form's own show does, so that nothing of it can be changed or sent.
    int ViewOnly = 0;
    // 1 after an editor's stored save.
    int Saved = 0;
    // Runs the editor or viewer modally (ExecModally); gives Saved.
    int exec();
    // The form made an editor or viewer (becomeEditor).
    bool IsEditor() const { return editor_; }
    // An editor's save of what changed in its stored bill (true when stored or nothing to
    // send); the stored bill read and shown (setStoredBillState).
    virtual bool SaveChangedBill(bool audit);
    bool storedBillLoaded() const { return storedLoaded_; }
    // An editor's 保存 (audit false) and 审核: a viewer, or a bill not read or not shown as
    // changeable, sends nothing whatever the buttons show; else the entry form's right, then
    // SaveChangedBill, and once stored Saved 1 and the window closed.
    void SaveStoredBill(bool audit);

protected:
    // Makes the entry form the editor of its stored bill (mode OpenMode::Edit) or its viewer
    // (OpenMode::ViewOnly; OpenMode::New leaves the entry form): caption 修改单据, the title
    // strip's title, 保存(&S) for 保存新增, 新单 and the print controls hidden, and 保存 / 审核
    // saving the changes of the stored bill (SaveChangedBill) with the entry form's rights,
    // setting Saved and closing the window once stored; a refusal or a failed call puts the
    // focus on failFocus. Call it once the entry buttons are made (addEntryButtons). On its
    // first show an editor runs ShowStoredBill in place of FormShow.
    void becomeEditor(OpenMode mode, const QString &title, const BillRights &rights, QWidget *failFocus);
    // The editor's show of its stored bill.
    virtual void ShowStoredBill() {}
    // Where the focus goes after an editor's save was refused (by default failFocus).
    virtual QWidget *EditorFailFocus() const { return editorFocus_; }
    // The stored bill as read by ShowStoredBill: whether it was read (a bill that cannot be
    // read is shown empty and never saved) and whether it may be changed (pending); 保存 and
    // 审核 are on only for an editor's changeable bill, a viewer's caption is 单据明细.
    void setStoredBillState(bool loaded, bool changeable);

public:

public slots:
    // 删除 (after the config's question), 全部删除, a clear item of the menu, 表格列配置.
    void DeleteLineClick();
    void DeleteAllLinesClick();
    void ClearLineField(const QString &question, const QString &nameField, const QString &idField);
    void GridConfigClick();

protected:
    // Hooks of the kind. The line being posted (amounts, costs); the calculated fields of a
    // line; the grid's columns before they are set (a column hidden from the operator); the
    // totals shown (they are in TotalQty and TotalAmt; by default the plain totals).
    virtual void LinePosting(xh::data::ClientDataSet &lines) { (void)lines; }
    virtual void LineCalcFields(xh::data::ClientDataSet &lines) { (void)lines; }
    virtual void AdjustLineColumns(QList<LineColumn> &columns) { (void)columns; }
    virtual void ShowTotals();

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void FirstShow() override;

private:
    void buildLineMenu();
    void bindLineSet();
    bool save(const BillSaveCalls &calls, const QVariantHash *loaded, const std::function<bool()> &checks);
    std::optional<xh::DataSet> readStoredRows(const QString &view, const QString &orderKey, const QString &billKey, bool &failed);

    BillFormConfig billConfig_;
    bool totalAmtUnknown_ = false; // TotalAmtUnknown
    bool saveStoppedHere_ = false; // the last save stopped at its line or its checks
    QHash<QString, QAction *> menuItems_;
    QWidget *saveButton_ = nullptr;
    QEventLoop *modalLoop_ = nullptr;
    QList<QWidget *> keptForViewer_;
    bool madeViewOnly_ = false;
    bool editor_ = false;
    bool storedLoaded_ = false;
    rights::Function editorRightsFunction_; // the rights of the editor's saves (BillRights)
    QString editorRightsPlace_;
    QWidget *editorFocus_ = nullptr;
    QPushButton *newBillButton_ = nullptr;
    QPushButton *auditButton_ = nullptr;
};

} // namespace xh::client
