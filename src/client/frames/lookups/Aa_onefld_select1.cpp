/*
 * A modal picker that gathers several names into one text. Each show by the program runs FormShow,
 * which turns SelectMode into a table, a key column and a title and loads the rows. Edits of the
 * search field rebuild condition_ and load again through LoadRows. Double clicks on rows add to
 * Edit1, and SpBtOkClick copies that box into ResultText. SelectMode must be set before the dialog
 * is shown, as FormShow is where it is read.
 */
#include "client/frames/lookups/Aa_onefld_select1.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/frames/lists/SortedListView.h"

#include "client/foundation/helpers/WindowHelpers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// One row per mode. FormShow reads table and key as Latin-1 and caption as UTF-8, so only the
// caption may hold Chinese text.
struct StandardTextKind {
    int mode;
    const char *table;
    const char *key;
    const char *caption;
};

// A mode without a row here, such as the default 0, leaves table_ empty, and LoadRows then returns
// before it asks the server.
constexpr StandardTextKind Kinds[] = {
    {2, "aa_texture", "textureid", "选择材料类型"},
    {3, "aa_craftwork", "craftworkid", "选择工艺要求"},
    {4, "aa_bind", "bindid", "选择装订要求"},
};

} // namespace

TForm_AA_OneFld_Select1::TForm_AA_OneFld_Select1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_AA_OneFld_Select1"));
    setWindowTitle(QStringLiteral("选择材料"));
    setMinimumSize(425, 500);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowState(Qt::WindowMaximized);

    SpBtOk = TextToolButton(QStringLiteral("SpBtOk"), QStringLiteral("确定"));
    SpBtClose = TextToolButton(QStringLiteral("SpBtClose"), QStringLiteral("    退出    "));
    auto *bar = new QToolBar;
    bar->addWidget(SpBtOk);
    bar->addWidget(SpBtClose);

    Edit3 = new QLineEdit;
    Edit3->setObjectName(QStringLiteral("Edit3"));
    SpeedButton3 = TextToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("查询"));
    SpeedButton3->hide();
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("关键词：")));
    searchRow->addWidget(Edit3, 1);
    searchRow->addWidget(SpeedButton3);

    ListView1 = new SortedListView;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setToolTip(QStringLiteral("双击添加"));
    ListView1->setListColumns({{QStringLiteral("名称"), 150}, {QStringLiteral("助记码"), 120}});

    Edit1 = new QPlainTextEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("双击清空"));
    Edit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Mouse events of a QPlainTextEdit arrive at its viewport, not at the edit itself, so the
    // filter has to sit there.
    Edit1->viewport()->installEventFilter(this);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(Edit1, QStringLiteral("已添加"));
    PageControl1->setMaximumHeight(140);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(searchRow);
    layout->addWidget(ListView1, 1);
    layout->addWidget(PageControl1);

    connect(SpBtOk, &QToolButton::clicked, this, &TForm_AA_OneFld_Select1::SpBtOkClick);
    connect(SpBtClose, &QToolButton::clicked, this, &TForm_AA_OneFld_Select1::SpBtCloseClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_AA_OneFld_Select1::SpeedButton3Click);
    // textEdited reports the user's typing only; a setText on Edit3 starts no search.
    connect(Edit3, &QLineEdit::textEdited, this, &TForm_AA_OneFld_Select1::Edit3Change);
    connect(ListView1, &SortedListView::rowDoubleClicked, this, &TForm_AA_OneFld_Select1::ListView1DblClick);
}

void TForm_AA_OneFld_Select1::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored. Loading then would reset condition_ while Edit3 still shows the keyword.
    if (!e->spontaneous())
        FormShow();
}

void TForm_AA_OneFld_Select1::FormShow()
{
    // Emptied first, so that a dialog shown again with an unlisted mode does not load the table of
    // the mode before.
    table_.clear();
    key_.clear();
    for (const StandardTextKind &k : Kinds)
        if (k.mode == SelectMode) {
            table_ = QString::fromLatin1(k.table);
            key_ = QString::fromLatin1(k.key);
            setWindowTitle(QString::fromUtf8(k.caption));
        }
    condition_ = QStringLiteral("useflag=0");
    LoadRows();
    Edit3->setFocus();
}

void TForm_AA_OneFld_Select1::LoadRows()
{
    if (table_.isEmpty())
        return;
    const auto rows = FetchDataSet(0, table_, QStringLiteral("*"), QStringLiteral("name asc"), 1, condition_);
    if (!rows)
        return;
    // The old rows go only after a successful fetch; a failed one leaves the list as it was.
    ListView1->clearRows();
    // Looked up once for all rows. If the key column is missing from the result, each row gets the
    // hidden id 0, as does a row whose id is null.
    const int keyAt = rows->columnIndex(key_);
    for (int r = 0; r < rows->rowCount(); ++r) {
        const QVariant id = keyAt >= 0 ? rows->rows[r].value(keyAt) : QVariant();
        ListView1->addRow({rows->value(r, QStringLiteral("name")).toString(), rows->value(r, QStringLiteral("namecode")).toString()},
                          id.isNull() ? QVariant(0) : QVariant(id.toLongLong()));
    }
    ListView1->selectFirst();
}

void TForm_AA_OneFld_Select1::search(bool evenWhenEmpty)
{
    condition_ = SearchCondition(QStringLiteral("useflag=0"), Edit3->text(), {QStringLiteral("name"), QStringLiteral("namecode")},
                                 evenWhenEmpty);
    LoadRows();
    Edit3->setFocus();
    // The cursor goes behind the last character with nothing selected, so the next key adds to the
    // keyword instead of replacing it.
    Edit3->end(false);
}

void TForm_AA_OneFld_Select1::Edit3Change()
{
    search(false);
}

void TForm_AA_OneFld_Select1::SpeedButton3Click()
{
    search(true);
}

// The first name goes in alone, later ones behind a comma: with "A" in the box, a double click on
// B gives "A,B". Names are not compared, so the same row can be added twice.
void TForm_AA_OneFld_Select1::ListView1DblClick(int row)
{
    const QString name = ListView1->textAt(row, 0);
    const QString now = Edit1->toPlainText();
    Edit1->setPlainText(now.isEmpty() ? name : now + QLatin1Char(',') + name);
}

void TForm_AA_OneFld_Select1::Edit1DblClick()
{
    Edit1->clear();
}

// ResultText takes the box as it stands, text typed by hand included. It is set before accept(),
// whose signals may already lead the opener to read it.
void TForm_AA_OneFld_Select1::SpBtOkClick()
{
    Accepted = ListView1->rowCountShown() > 0;
    ResultText = Edit1->toPlainText();
    accept();
}

void TForm_AA_OneFld_Select1::SpBtCloseClick()
{
    reject();
}

// Returning true keeps the double click from the text edit, which would otherwise select the word
// under the mouse.
bool TForm_AA_OneFld_Select1::eventFilter(QObject *o, QEvent *e)
{
    if (o == Edit1->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        Edit1DblClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace xh::client
