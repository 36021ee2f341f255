// The partner pickers (选择客户, 选择厂商): a paged picker on the list frame with the
// category tree and one keyword box, 确定 (what the operator did last: the row he chose, or the
// keyword he typed searched first, ListFrame::TakeChoice; a double click takes its row), 新增
// and 修改 through the partner's editor: the right first, then the
// editor, new in the category selected in the tree or on the selected row; the editor
// rewrites or appends the picker's row after its save (ListCaller). A picker of one kind of
// partner is its list's configuration and its editing.
#pragma once

#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/ListFrame.h"

#include <QString>
#include <functional>
#include <optional>

namespace xh::client {

class ListCaller;

struct PartnerEditing {
    QString addRight;    // 客户目录's 新增
    QString changeRight; // 客户目录's 修改
    // The refusal of an action ("新增", "修改") without its right.
    std::function<QString(const QString &action)> refusal;
    // The name the editor is opened under (Openable::Customer, Openable::Supplier): new in
    // the category, or on the partner, the picker as its caller. Until the customers have
    // registered it, 新增 and 修改 open nothing.
    QString openable;
};

void AddPartnerFromPicker(const PartnerEditing &editing, QWidget *owner, ListCaller *picker,
                          const std::optional<NODEDATA> &category);
// Nothing without a selected row.
void ChangePartnerFromPicker(const PartnerEditing &editing, QWidget *owner, ListCaller *picker,
                             std::optional<qint64> selectedKey);

// The list settings every partner picker shares: a dialog of the list frame over view with
// the operator's columns of gridName, sorted by companyid, offering showCondition's rows, one
// keyword box whose condition is the picker's own; the editor's saves of aa_company reach it.
ListFrameConfig PartnerPickerConfig(const QString &caption, const QString &view, const QString &gridName,
                                    const QString &showCondition);

// Stopped partners stay on offer, but they do not look like partners in use: the key and the
// use flag are read with every row, so that a partner the editor saved as stopped shows as
// stopped; the number is the row's code.
void OfferStoppedPartners(ListFrameConfig &config);

// The refusal of an action on the partners of place ("客户目录", "厂商目录") without its right.
QString PartnerRefusal(const QString &place, const QString &action);

class PartnerPicker : public ListFrame {
    Q_OBJECT
public:
    QLineEdit *Edit3;          // the keyword box
    QToolButton *SpeedButton4; // 高级查询
    QToolButton *ToolButton7;  // 新增
    QToolButton *ToolButton8;  // 修改
    QToolButton *ToolButton1;  // 确定
    QToolButton *ToolButton4;  // 退出

public slots:
    // 确定: a keyword typed and not searched, with no row chosen since, is searched first (the one
    // partner found taken, none refused in the picker's words, several listed for the pick); else
    // closes in any case, Accepted only with a selected row.
    void ToolButton1Click();
    void ToolButton7Click();
    void ToolButton8Click();
    void ListView1DblClick() override;

protected:
    // keywordTip: the columns the keyword box searches; missingText: the refusal of a name no
    // partner of the picker has.
    PartnerPicker(const ListFrameConfig &config, PartnerEditing editing, const QString &keywordTip, const QString &missingText,
                  QWidget *parent);
    // The companyid of the selected row; 0 when none is selected.
    int selectedPartner() const;
    // The level code of the category selected in the tree; nothing when none is.
    std::optional<QString> selectedLevelCode() const;

private:
    // The selected row is the choice; none: closed without one.
    void takeSelected();

    PartnerEditing editing_;
    QString missingText_;
};

} // namespace xh::client
