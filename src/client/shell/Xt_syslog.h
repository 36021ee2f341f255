// 系统日志: the server's system log (v_xt_log) newest first, page by page, searched by one
// keyword; ticked (or the selected) entries are deleted from xt_log one by one, and the
// list exports to Excel. A paged configuration of the list frame with fixed columns.
// Administrators only (the server refuses the deletes of others).
#pragma once

#include "client/frames/ListFrame.h"

#include <QJsonArray>

namespace xh::client {

// The WHERE text of a search for the keyword: empty for an empty keyword, otherwise the
// keyword (its quotes doubled) in the LIKE patterns of the five searched columns.
QString SysLogSearchFilter(const QString &keyword);
// AA_Delete1 of one entry: ["xt_log", "logid=<id>"].
QJsonArray SysLogDeleteRequest(qint64 logId);

class TForm_XT_SysLog : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_XT_SysLog(QWidget *parent = nullptr);

    // The list's columns.
    enum Column { ColByOp, ColOpDate, ColBillCode, ColOpContent, ColumnCount };

    // The frame's state under the names of this window.
    int &PagingOn = PagingMode;
    QString &SearchFilter = ListCondition;
    int &CurrentRowNumber = CurrentRow;

    QLabel *Label1; // "请输入查询关键词："
    QAction *N6;  // 刷新
    QAction *N2;  // 全选
    QAction *N3;  // 全清
    QAction *N13; // 反选
    QAction *N10; // 删除
    QAction *N8;  // 导出Excel

    // The logid of a list row as shown, 0 for none.
    qint64 logIdAt(int row) const;

public slots:
    void LoadSysLogPage();
    void N6Click();
    void N2Click();
    void N3Click();
    void N13Click();
    void N10Click();
    void N8Click();
};

} // namespace xh::client
