// The trading partners' lists (客户目录, 厂商/外协目录): the list frame over a partner view
// with what both lists do alike: 新增/修改 through the kind's editor, 删除 of the ticked
// partners, the batch updates of ticked rows and 更新业务员. Each list brings its view,
// right codes, editor and its own batch updates.
#pragma once

#include "client/foundation/helpers/SetList.h"
#include "client/frames/ListFrame.h"

#include <functional>

namespace xh::client {

// What sets one kind of partner list apart.
struct PartnerListKind {
    QString addRight, editRight, deleteRight;
    // The refusal of an action (新增, 修改, 删除) to an operator without its right.
    std::function<QString(const QString &action)> refusal;
    // Opens the kind's editor (CustomerEditorOpener.h's contract).
    std::function<void(int editMode, int companyId, ListCaller *caller, int defaultTypeId, const QString &defaultTypeName)> openEditor;
    // A row the server refuses to update is listed with the server's own text; otherwise
    // with "修改失败！".
    bool listServerText = true;
};

class PartnerList : public ListFrame {
    Q_OBJECT
public:
    PartnerList(ListFrameConfig config, PartnerListKind kind, QWidget *parent = nullptr);

    QToolButton *SpBtAdd;    // 新增
    QToolButton *SpBtEdit;   // 修改
    QToolButton *SpBtDelete; // 删除

    // Sends the SET list (with this client's time and operator appended) for each ticked
    // row, or the selected one, and rewrites each updated row from the server; refused rows
    // are listed by their code.
    void UpdateTickedRows(const SetList &set);

public slots:
    void SpBtAddClick();
    void SpBtEditClick();
    void SpBtDeleteClick();
    void ListView1DblClick() override;
    // 更新业务员 of the ticked rows.
    void N3Click();

protected:
    // The edit right and rows to update; says why not where the right is missing.
    bool mayUpdate() const;

private:
    PartnerListKind kind_;
};

} // namespace xh::client
