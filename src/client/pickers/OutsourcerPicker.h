// What the two outsourcer pickers (选择外协厂商) share: a dialog list without pages, status
// panels, refresh or export, of 编号, 外协厂商 and a third column the picker gives, sorted by
// the number, searched through one keyword box whose condition is the picker's own, closed
// with 确定 or 退出.
#pragma once

#include "client/frames/ListFrame.h"

namespace xh::client {

// Where a picker reads its outsourcers: the view, its key, the number and the name columns,
// and the third column shown.
struct OutsourcerPickerSource {
    QString view;
    QString keyField;
    QString codeField;
    QString nameField;
    ListColumnLayout third;
};
ListFrameConfig OutsourcerPickerConfig(const OutsourcerPickerSource &source);

class OutsourcerPicker : public ListFrame {
    Q_OBJECT
public:
    QLabel *Label1;           // "关键词："
    QLineEdit *Edit3;         // the keyword
    QToolButton *ToolButton1; // 确定
    QToolButton *ToolButton4; // 退出

protected:
    // The list's tooltip says how a row is chosen.
    OutsourcerPicker(const ListFrameConfig &config, const char *objectName, const QString &tooltip, QWidget *parent);
};

} // namespace xh::client
