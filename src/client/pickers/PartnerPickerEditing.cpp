/*
 * Builds the shared settings of a partner picker and runs its buttons. A picker makes its settings
 * with PartnerPickerConfig, may adjust them with OfferStoppedPartners, and hands them to the
 * PartnerPicker constructor with its PartnerEditing. 确定 and a double click both end in
 * takeSelected, which accepts the dialog when a row is selected and otherwise closes it without a
 * choice. 新增 and 修改 go through the two free functions, which check the right before they open the
 * editor with the picker as its caller.
 */
#include "client/pickers/PartnerPickerEditing.h"

#include "client/pickers/CustomerPickerCalls.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <utility>

namespace xh::client {

ListFrameConfig PartnerPickerConfig(const QString &caption, const QString &view, const QString &gridName,
                                    const QString &showCondition)
{
    ListFrameConfig c;
    c.caption = caption;
    c.minimumSize = QSize(835, 500);
    c.dialog = true;
    c.view = view;
    c.ownFields = QStringLiteral("companyid");
    c.keyField = QStringLiteral("companyid");
    c.orderBy = QStringLiteral("companyid asc");
    c.showCondition = showCondition;
    c.checkable = false;
    c.busyHint = false;
    c.gridName = gridName;
    c.sortStyle = ListSortStyle::AscendingFirst;
    c.searchLabel = QStringLiteral("请输入查询关键词：");
    c.searchFields = {{QString(), {}}}; // one keyword box; its condition is the picker's own
    c.rememberQueryField = false;
    c.changeKind = CustomerTable;
    return c;
}

void OfferStoppedPartners(ListFrameConfig &config)
{
    // Replaces the field list instead of adding to it, so this call belongs after
    // PartnerPickerConfig and before a picker adds fields of its own. companyid is repeated
    // because it is still the keyField.
    config.ownFields = QStringLiteral("companyid,useflag");
    config.codeField = QStringLiteral("tablecode");
    config.stoppedField = QStringLiteral("useflag");
}

QString PartnerRefusal(const QString &place, const QString &action)
{
    // The place is put under its menu: 客户目录 becomes 基础数据->客户目录 in the refusal.
    return RightToAddText(QStringLiteral("基础数据->") + place, action);
}

void AddPartnerFromPicker(const PartnerEditing &editing, QWidget *owner, ListCaller *picker,
                          const std::optional<NODEDATA> &category)
{
    if (!HasRight(editing.addRight)) {
        ShowInfo(editing.refusal(QStringLiteral("新增")));
        return;
    }
    OpenRequest request;
    request.owner = owner;
    request.mode = OpenMode::New;
    request.caller = picker;
    // With no category selected the editor starts with type 0 and an empty type name.
    request.typeId = category ? category->id : 0;
    request.typeName = category ? category->name : QString();
    Forms().open(editing.openable, request);
}

void ChangePartnerFromPicker(const PartnerEditing &editing, QWidget *owner, ListCaller *picker,
                             std::optional<qint64> selectedKey)
{
    // Tested before the right, so without a selected row an operator who lacks the right sees no
    // refusal either.
    if (!selectedKey)
        return;
    if (!HasRight(editing.changeRight)) {
        ShowInfo(editing.refusal(QStringLiteral("修改")));
        return;
    }
    OpenRecord(editing.openable, owner, *selectedKey, OpenMode::Edit, picker);
}

PartnerPicker::PartnerPicker(const ListFrameConfig &config, PartnerEditing editing, const QString &keywordTip,
                             const QString &missingText, QWidget *parent)
    : ListFrame(config, parent), editing_(std::move(editing)), missingText_(missingText)
{
    // The frame's own keyword box and, below, its close button are taken over under the picker's
    // names; no second ones are made.
    Edit3 = Named(Edit1, "Edit3");
    Edit3->setToolTip(keywordTip);
    SpeedButton4 = AddSearchButton(QStringLiteral("SpeedButton4"), QStringLiteral("高级查询"));
    ToolButton7 = AddToolButton(QStringLiteral("ToolButton7"), QStringLiteral("新增"));
    ToolButton8 = AddToolButton(QStringLiteral("ToolButton8"), QStringLiteral("修改"));
    ToolButton1 = AddToolButton(QStringLiteral("ToolButton1"), QStringLiteral("确定"));
    ToolButton4 = Named(SpBtClose, "ToolButton4");
    ToolButton4->setText(QStringLiteral("    退出    "));
    // A picker exports nothing.
    ExportAction->setVisible(false);

    connect(ToolButton1, &QToolButton::clicked, this, &PartnerPicker::ToolButton1Click);
    connect(ToolButton7, &QToolButton::clicked, this, &PartnerPicker::ToolButton7Click);
    connect(ToolButton8, &QToolButton::clicked, this, &PartnerPicker::ToolButton8Click);
}

int PartnerPicker::selectedPartner() const
{
    const int row = selectedRow();
    // Row 0 is a real row, hence the test for 0 or more; the returned 0 means that nothing is
    // selected.
    return row >= 0 ? int(keyAt(row)) : 0;
}

std::optional<QString> PartnerPicker::selectedLevelCode() const
{
    const std::optional<NODEDATA> category = SelectedCategory();
    // Keeps "no category selected" apart from a selected category whose level code is empty.
    return category ? std::optional<QString>(category->levelcode) : std::nullopt;
}

void PartnerPicker::ToolButton1Click()
{
    // When TakeChoice returns false the dialog stays open, so the operator can correct the keyword
    // or pick a row.
    if (TakeChoice(QStringLiteral("name"), missingText_))
        takeSelected();
}

void PartnerPicker::ListView1DblClick()
{
    // Goes past TakeChoice: a keyword typed but not searched does not hold up a double click.
    takeSelected();
}

void PartnerPicker::takeSelected()
{
    if (selectedRow() >= 0) {
        accept();
    } else {
        // Cleared before the window closes, so that the caller finds no choice made.
        Accepted = false;
        CloseWindow();
    }
}

void PartnerPicker::ToolButton7Click()
{
    AddPartnerFromPicker(editing_, this, this, SelectedCategory());
}

void PartnerPicker::ToolButton8Click()
{
    const int row = selectedRow();
    // A missing row is passed on as no key, and keyAt is not asked about a negative row.
    ChangePartnerFromPicker(editing_, this, this, row >= 0 ? std::optional<qint64>(keyAt(row)) : std::nullopt);
}

} // namespace xh::client
