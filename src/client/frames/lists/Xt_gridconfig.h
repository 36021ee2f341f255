// The column dialog of a list ("表格列配置"): the columns the grid offers (备选列) and
// the operator's chosen ones (已选列), with add, remove, move, drag and drop between the
// lists, caption and width of the chosen column; save as the operator's layout, restore
// the shipped defaults, copy the saved layout to other operators. OpenGridConfig is what
// a list's pop-up entry "表格列配置" calls; on 1 the list loads its columns again.
#pragma once

#include "client/frames/lists/OperatorPicker.h"
#include "client/frames/lists/ListColumnLayout.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QTreeView>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace xh::client {

// The rows of one of the dialog's lists: system name, caption and width of each column
// (field and alignment travel with the row unseen). Rows drag as a copy.
class GridColumnListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static const QString MimeType;

    // The three column captions of the list; centreWidth centres the width column.
    GridColumnListModel(const QStringList &headers, bool centreWidth, QObject *parent = nullptr);

    void setEntries(const ListColumnLayouts &entries);
    const ListColumnLayouts &entries() const { return entries_; }
    const ListColumnLayout &entry(int row) const { return entries_.at(row); }
    // The row holding the field, -1 when none does.
    int indexOfColname(const QString &colname) const;
    void insertEntry(int row, const ListColumnLayout &entry);
    void removeEntry(int row);
    void swapEntries(int a, int b);
    void setEntryCaption(int row, const QString &caption);
    void setEntryWidth(int row, int width);

    // The model and row a drag of this model carries, nothing for other data.
    static std::optional<std::pair<quintptr, int>> dragSource(const QMimeData *data);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

private:
    QStringList headers_;
    bool centreWidth_;
    ListColumnLayouts entries_;
};

// A list of the dialog: drags its selected row, takes drops of either list and tells the
// dialog where the drop landed.
class GridColumnListView : public QTreeView {
    Q_OBJECT
public:
    explicit GridColumnListView(QWidget *parent = nullptr);

    // The drop position of a viewport point: the top visible row plus (y - that row's top)
    // divided by the row height, at most the row count; the row count for an empty list.
    int DropIndexAt(const QPoint &viewportPos) const;

signals:
    void columnDropped(quintptr sourceModel, int sourceRow, int dropIndex);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

class TForm_XT_GridConfig : public QDialog {
    Q_OBJECT
public:
    // Shows the operator picker; the ticked operators, nothing when it was not confirmed.
    using OperatorPicker = std::function<std::optional<QList<PickedStaff>>(QWidget *owner)>;

    explicit TForm_XT_GridConfig(QWidget *parent = nullptr);

    QString GridName;        // set by the opener before showing
    int GridConfigSaved = 0; // 1 after a successful save

    // Replaces the picker the copy uses (PickOperators: the staff picker in mode 3).
    void setOperatorPicker(OperatorPicker picker) { picker_ = std::move(picker); }

    GridColumnListModel *availableModel() const { return available_; }
    GridColumnListModel *chosenModel() const { return chosen_; }
    // The selected row of a list, -1 for none.
    static int selectedRow(const QTreeView *list);

    GridColumnListView *ListView1 = nullptr; // 备选列
    GridColumnListView *ListView2 = nullptr; // 已选列
    QLabel *Label4 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit2 = nullptr; // 自定义列名
    QLineEdit *Edit1 = nullptr; // 列宽
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *SpeedButton6 = nullptr;
    QToolButton *SpeedButton7 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn3 = nullptr;

public slots:
    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void ListView2SelectItem();
    void Edit2Change();
    void Edit1Change();
    void BitBtn1Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    // A row of source dropped on target at the drop position.
    void ColumnListEndDrag(GridColumnListView *source, GridColumnListView *target, int sourceRow, int dropIndex);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void updateCounts();
    void selectRow(QTreeView *list, int row, bool focus);
    // Adds an offered column to the chosen ones at the position; false when it is chosen already.
    bool addChosen(int availableRow, int at);
    void moveChosen(int from, int to);
    void showDefaults();

    GridColumnListModel *available_ = nullptr;
    GridColumnListModel *chosen_ = nullptr;
    OperatorPicker picker_;
    bool shown_ = false;
    int chosenWidth_ = 0; // the selected column's width when it was chosen
};

// Opens the column dialog of the grid modally: 1 when the operator saved a layout, 0 when
// not or when the restriction 表格列配置 refuses it.
int OpenGridConfig(const QString &gridName);

} // namespace xh::client
