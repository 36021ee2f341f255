/*
 * Sets up the dialog list in which an outsourcer is chosen. OutsourcerPickerConfig describes the
 * data, columns and order from the picker's source; the constructor hands a configuration to
 * ListFrame and then adapts the widgets that the base has built. Its constructor is protected, so
 * it serves only as a base for concrete pickers.
 */
#include "client/pickers/OutsourcerPicker.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace xh::client {

ListFrameConfig OutsourcerPickerConfig(const OutsourcerPickerSource &source)
{
    ListFrameConfig c;
    c.caption = QStringLiteral("选择外协厂商");
    c.minimumSize = QSize(480, 500);
    c.dialog = true;
    c.view = source.view;
    c.keyField = source.keyField;
    c.codeField = source.codeField;
    c.orderBy = source.codeField + QStringLiteral(" asc");
    c.paged = false;
    c.busyHint = false;
    // The headings are fixed while the field names come from the source, so views with different
    // column names look alike.
    c.fixedColumns = {{0, QStringLiteral("编号"), QStringLiteral("编号"), 120, source.codeField, 0},
                      {1, QStringLiteral("外协厂商"), QStringLiteral("外协厂商"), 200, source.nameField, 0},
                      source.third};
    c.sortStyle = ListSortStyle::AscendingFirst;
    c.searchLabel = QStringLiteral("关键词：");
    c.searchFields = {{QString(), {}}}; // one keyword box; its condition is the picker's own
    c.rememberQueryField = false;
    return c;
}

OutsourcerPicker::OutsourcerPicker(const ListFrameConfig &config, const char *objectName, const QString &tooltip,
                                   QWidget *parent)
    : ListFrame(config, parent)
{
    setObjectName(QString::fromLatin1(objectName));
    // Label1, Edit3 and ToolButton4 are taken from the base frame's Label7, Edit1 and SpBtClose;
    // only ToolButton1 is added.
    Label1 = Named(Label7, "Label1");
    Edit3 = Named(Edit1, "Edit3");
    ToolButton1 = AddToolButton(QStringLiteral("ToolButton1"), QStringLiteral("确定"));
    ToolButton4 = Named(SpBtClose, "ToolButton4");
    ToolButton4->setText(QStringLiteral("    退出    "));
    ListView1->setToolTip(tooltip);
    // One list, no pages and no status panels.
    Panel4->hide();
    // The actions are only hidden and still exist for the base class.
    RefreshAction->setVisible(false);
    ExportAction->setVisible(false);
}

} // namespace xh::client
