/*
 * Builds the modal list frames in which an operator ticks or chooses rows, and turns the result
 * into pairs of key and name. A picker gets its source, columns and opening condition from a
 * ListFrameConfig put together here, and the base ListFrame loads and shows the rows. The keyword
 * pickers share a base class that turns the typed text into the query condition. The picker of one
 * warehouse works without ticks and stores its choice before it accepts, so a caller runs it
 * modally first and reads the choice afterwards, as PickStore does.
 */
#include "client/masterdata/dictionaries/DictionaryPickers.h"

#include "client/masterdata/dictionaries/DictionaryCalls.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace xh::client {

namespace {

// Holds only what the pickers share. View, key and columns are still unset, so a caller has to
// fill them before the config reaches a ListFrame.
ListFrameConfig pickerConfig(const char *caption, QSize minimum, bool ticks)
{
    ListFrameConfig c;
    c.caption = QString::fromUtf8(caption);
    c.minimumSize = minimum;
    c.dialog = true;
    c.paged = false;
    c.checkable = ticks;
    c.sortStyle = ListSortStyle::TextDescendingFirst;
    c.orderBy = QStringLiteral("name asc");
    c.rememberQueryField = false;
    return c;
}

// The pickers' pop-up: 刷新 and the ticks only.
void keepPickerPopup(ListFrame &picker)
{
    picker.ExportAction->setVisible(false);
    picker.GridConfigAction->setVisible(false);
}

// Reads the "name" field of each ticked row, so a view used with this must supply that column. No
// ticks give an empty list.
QList<DictionaryPick> tickedPicks(const ListFrame &list)
{
    QList<DictionaryPick> out;
    for (int r : list.tickedRows())
        out << DictionaryPick{list.keyAt(r), list.fieldText(r, QStringLiteral("name"))};
    return out;
}

// The key has no column on screen; it is named in ownFields as well as in keyField. There is no
// keyword line here: ShowCondition narrows the rows.
ListFrameConfig chargeItemPickerConfig()
{
    ListFrameConfig c = pickerConfig("选择结算项目", QSize(353, 500), true);
    c.view = QStringLiteral("v_aa_chargeitem");
    c.ownFields = QStringLiteral("chargeitemid");
    c.keyField = QStringLiteral("chargeitemid");
    c.codeField = QStringLiteral("name");
    c.fixedColumns = {FixedListColumn("name", "结算项目", 200), FixedListColumn("by_typeflag", "类型", 120)};
    return c;
}

} // namespace

// ------------------------------------------------------------------------ 选择结算项目

TForm_AA_Chargeitem_Select1::TForm_AA_Chargeitem_Select1(QWidget *parent) : ListFrame(chargeItemPickerConfig(), parent)
{
    setObjectName(QStringLiteral("Form_AA_Chargeitem_Select1"));
    resize(config().minimumSize);
    SpBtAdd = AddToolButton(QStringLiteral("SpBtAdd"), QStringLiteral("确定"));
    SpBtEdit = AddToolButton(QStringLiteral("SpBtEdit"), QStringLiteral("刷新"));
    keepPickerPopup(*this);
    connect(SpBtAdd, &QToolButton::clicked, this, &TForm_AA_Chargeitem_Select1::SpBtAddClick);
    connect(SpBtEdit, &QToolButton::clicked, this, &TForm_AA_Chargeitem_Select1::SpBtEditClick);
}

// ItemType is read when the condition is asked for, not in the constructor, so the opener sets it
// after construction and before the list loads. A later change shows only at the next load.
QString TForm_AA_Chargeitem_Select1::ShowCondition() const
{
    return ChargeItemPickerCondition(ItemType);
}

QList<DictionaryPick> TForm_AA_Chargeitem_Select1::TickedItems() const
{
    return tickedPicks(*this);
}

// The test is on the rows shown, not on the ticks: with five rows and none ticked the dialog
// accepts and TickedItems returns an empty list, which the opener has to expect.
void TForm_AA_Chargeitem_Select1::SpBtAddClick()
{
    if (listRowCount() > 0)
        accept();
    else
        reject();
}

void TForm_AA_Chargeitem_Select1::SpBtEditClick()
{
    LoadListPage();
}

// ------------------------------------------------------------------------ keyword pickers

DictionaryKeywordPicker::DictionaryKeywordPicker(ListFrameConfig config, QStringList searchColumns, QString missingText,
                                                 QWidget *parent)
    : ListFrame(std::move(config), parent), searchColumns_(std::move(searchColumns)), missingText_(std::move(missingText))
{
    // The parameter config hides the method of the same name and has already been moved from, so
    // the size must be read through this.
    resize(this->config().minimumSize);
    // Edit3 and ToolButton4 are the base frame's own widgets under other object names, not
    // additional ones.
    Edit3 = Named(Edit1, "Edit3");
    Named(Label7, "Label1");
    ToolButton1 = AddToolButton(QStringLiteral("ToolButton1"), QStringLiteral("确定"));
    ToolButton4 = Named(SpBtClose, "ToolButton4");
    ToolButton4->setText(QStringLiteral("    退出    "));
    keepPickerPopup(*this);
    // The slot is virtual, so this one connection also reaches an override in a derived picker.
    // Connecting the button again there would run the slot twice per click.
    connect(ToolButton1, &QToolButton::clicked, this, &DictionaryKeywordPicker::ToolButton1Click);
}

// Uses the text as it stands at the moment of the call. The columns come from the derived picker:
// two for departments, three for warehouses.
std::optional<QString> DictionaryKeywordPicker::QueryCondition() const
{
    return PickerSearchCondition(Edit3->text(), searchColumns_);
}

QList<DictionaryPick> DictionaryKeywordPicker::TickedRows() const
{
    return tickedPicks(*this);
}

void DictionaryKeywordPicker::ToolButton1Click()
{
    // False leaves the dialog open with its rows, so the operator can correct the keyword or pick.
    if (!TakeTicks(QStringLiteral("name"), missingText_))
        return;
    if (listRowCount() > 0)
        accept();
    else
        reject();
}

namespace {

ListFrameConfig keywordPickerConfig(const char *caption, QSize minimum, bool ticks)
{
    ListFrameConfig c = pickerConfig(caption, minimum, ticks);
    c.searchLabel = QStringLiteral("关键词：");
    c.searchFields = {{QString(), {}}}; // one keyword box; the condition is the picker's own
    return c;
}

ListFrameConfig departmentPickerConfig()
{
    ListFrameConfig c = keywordPickerConfig("选择部门", QSize(425, 500), true);
    c.showCondition.clear(); // every department at first, stopped ones too; a search finds active ones

    c.view = QStringLiteral("aa_department");
    c.ownFields = QStringLiteral("departmentid");
    c.keyField = QStringLiteral("departmentid");
    c.codeField = QStringLiteral("name");
    c.fixedColumns = {FixedListColumn("name", "名称", 150), FixedListColumn("namecode", "助记码", 120)};
    return c;
}

// opening: the first load's condition (every warehouse, or the active ones).
ListFrameConfig storePickerConfig(bool ticks, int nameWidth, const QString &opening)
{
    ListFrameConfig c = keywordPickerConfig("选择仓库", QSize(480, 500), ticks);
    c.showCondition = opening;
    c.view = QStringLiteral("v_aa_storelist");
    c.ownFields = QStringLiteral("storeid");
    c.keyField = QStringLiteral("storeid");
    c.codeField = QStringLiteral("name");
    // With a name width of 200 the columns take 395, with 160 they take 355; both fit into the
    // minimum width of 480.
    c.fixedColumns = {FixedListColumn("name", "仓库", nameWidth), FixedListColumn("namecode", "助记码", 80),
                      FixedListColumn("remark", "备注", 115)};
    return c;
}

const QString storePickerMissingText = QStringLiteral("该仓库不存在，请重新选择！");

// Built at the first call and kept until the program ends, so the reference stays valid; the base
// constructor takes its own copy.
const QStringList &storeSearchColumns()
{
    static const QStringList columns{QStringLiteral("name"), QStringLiteral("namecode"), QStringLiteral("remark")};
    return columns;
}

} // namespace

TForm_AA_Department_Select1::TForm_AA_Department_Select1(QWidget *parent)
    : DictionaryKeywordPicker(departmentPickerConfig(), {QStringLiteral("name"), QStringLiteral("namecode")},
                              QStringLiteral("该部门不存在，请重新选择！"), parent)
{
    setObjectName(QStringLiteral("Form_AA_Department_Select1"));
    ListView1->setToolTip(QStringLiteral("请勾选您要选择的部门"));
}

TForm_AA_Store_Select1::TForm_AA_Store_Select1(QWidget *parent)
    : DictionaryKeywordPicker(storePickerConfig(true, 200, QString()), storeSearchColumns(), storePickerMissingText, parent)
{
    setObjectName(QStringLiteral("Form_AA_Store_Select1"));
    ListView1->setToolTip(QStringLiteral("请勾选您要选择的仓库"));
}

// This list has no ticks, so the result is SelectedId and SelectedName rather than TickedRows.
TForm_AA_Store_Select2::TForm_AA_Store_Select2(QWidget *parent)
    : DictionaryKeywordPicker(storePickerConfig(false, 160, ActiveRowsCondition), storeSearchColumns(), storePickerMissingText, parent)
{
    setObjectName(QStringLiteral("Form_AA_Store_Select2"));
    ListView1->setToolTip(QStringLiteral("双击选择仓库"));
}

void TForm_AA_Store_Select2::ToolButton1Click()
{
    // When TakeChoice returns false the dialog stays open and the earlier choice is untouched.
    if (TakeChoice(QStringLiteral("name"), storePickerMissingText))
        takeSelected();
}

void TForm_AA_Store_Select2::takeSelected()
{
    const int row = selectedRow();
    // Closing without a row leaves SelectedId at its initial 0, which PickStore reports as no
    // choice.
    if (row < 0) {
        reject();
        return;
    }
    // Both values are copied before accept, so the caller does not need the list's selection
    // afterwards. The key is held as an int, so warehouse keys must stay within that range.
    SelectedId = int(keyAt(row));
    SelectedName = fieldText(row, QStringLiteral("name"));
    accept();
}

// Goes past TakeChoice: a keyword typed but not yet searched plays no part in a double click.
void TForm_AA_Store_Select2::ListView1DblClick()
{
    takeSelected();
}

std::optional<DictionaryPick> PickStore(QWidget *owner)
{
    TForm_AA_Store_Select2 picker(owner);
    // The picker lives on the stack, so its choice is copied into the returned pair. A key of 0 or
    // below counts as no choice even after an accept.
    if (!picker.ExecModal() || !picker.Accepted || picker.SelectedId <= 0)
        return std::nullopt;
    return DictionaryPick{picker.SelectedId, picker.SelectedName};
}

} // namespace xh::client
