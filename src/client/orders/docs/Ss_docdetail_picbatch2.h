// 图文自动匹配项目: order or quote lines from files whose names carry the item, its numbers
// and the material (PicMatch.h). 选择图文 reads the numbers from the names, 选择图片 takes
// width and height from the pictures themselves (QImage: pixel size and dots per metre).
// Each file becomes a row, matched (an item in use of that code or name) or not; 确定 closes
// with Confirmed set and the entry form turns the matched rows, in the list's order, into
// lines (AppendPictureLines); 退出 adds none.
#pragma once

#include "client/orders/docs/DocFileListDialog.h"
#include "client/orders/docs/PicMatch.h"

#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;

namespace xh::client {

class BillLineGrid;

// One chosen file.
struct PicMatchRow {
    bool matched = false;   // image 0 (matched) or 1
    QString name;           // 原始信息: the file name without folder and extension
    PicItem item;
    double price = 0;
    PicNumbers numbers;
};

class TForm_SS_Docdetail_PicBatch2 : public DocFileListDialog {
    Q_OBJECT
public:
    explicit TForm_SS_Docdetail_PicBatch2(QWidget *parent = nullptr);

    int CustomerId = 0;
    double CustomerDisc = 1.0;
    bool Confirmed = false;
    int SortColumn = 0;
    bool SortAsText = false;
    bool SortReversed = false;

    // SpBtAdd, ListView1, its pop-up (N1, N2), BitBtn4 确定(&O) and BitBtn1 退出(&C): the list's.
    QToolButton *SpeedButton1;  // 选择图片
    QLabel *Label3;
    QComboBox *BoxPrintStyle;   // 匹配方式
    QLineEdit *Edit1;           // 分隔符

    const QList<PicMatchRow> &rows() const { return rows_; }
    // The matched rows in the list's order.
    QList<PicMatchRow> matchedRows() const;
    // The text of a cell as the list shows it (column 0 the state).
    static QString cellText(const PicMatchRow &row, int column);

    // The runs over chosen files (the buttons ask for the files, then run these).
    void MatchFiles(const QStringList &paths);
    void MatchPictures(const QStringList &paths);

public slots:
    void FormShow();
    void SpBtAddClick() override;
    void SpeedButton1Click();
    void ListView1ColumnClick(int column) override;
    void BitBtn4Click() override;

protected:
    void showEvent(QShowEvent *event) override;
    int fileRowCount() const override { return int(rows_.size()); }
    QString fileCell(int row, int column) const override { return cellText(rows_[row], column); }
    int fileRowImage(int row) const override { return rows_[row].matched ? 0 : 1; }
    void removeFileRow(int row) override { rows_.removeAt(row); }
    void clearFileRows() override { rows_.clear(); }

private:
    // The separator and the match field of a run.
    void prepareRun(QString *separators, bool *byCode);
    void run(const QStringList &paths, bool pictures);
    PicMatchRow matchOne(const QString &path, const QString &separators, bool byCode, bool picture);

    QList<PicMatchRow> rows_;
    bool shown_ = false;
};

// Appends a line to the grid's line set for each row, in order, as the program adds lines
// (posted at once, so the posting rule runs for each); the insert guard is restored however
// it ends. Gives the number of lines added; a line the dataset refuses is dropped.
int AppendPictureLines(BillLineGrid &grid, const QList<PicMatchRow> &rows);

} // namespace xh::client
