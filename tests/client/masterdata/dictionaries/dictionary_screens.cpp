// Renders the dictionary windows offscreen to PNG for the docs, against a real server on
// loopback with the demo's sample data: the seven lists and the 结算方式 record dialog.
//     build/tests/client/masterdata/dictionaries/xh_dictionary_screens <folder>
#include "dictionaryfixture.h"

#include "client/masterdata/dictionaries/DictionaryList.h"
#include "client/masterdata/dictionaries/DictionaryRecord.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTextStream>
#include <memory>

using namespace xh::client;

namespace {

// Returns false when the PNG cannot be written, which main turns into exit code 1, so a caller can
// tell a partial set of pictures from a full one.
bool saveShot(QWidget &w, const QString &folder, const QString &name)
{
    // Handles the show, layout and paint events still queued by the caller, so the grab gets the
    // window in its settled state.
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name);
    // The image format follows from the file name's suffix, here .png.
    if (!w.grab().save(path))
        return false;
    QTextStream(stdout) << path << "\n";
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, whose constructor picks the platform plugin; set later it
    // would have no effect and a display would be needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    // Saving an image does not create missing folders, so the whole path is made first.
    QDir().mkpath(out);
    xh::test::DictionaryFixture f;
    f.db().execScript(QStringLiteral(
        "update aa_department set controller='张经理', billmark='YW', remark='接单与客户回访' where departmentid=1;"
        "update aa_department set controller='李主管', billmark='SJ', remark='平面与效果图' where departmentid=2;"
        "update aa_department set controller='王师傅', billmark='ZZ', remark='喷绘、雕刻、安装' where departmentid=3;"
        "insert into aa_department (tablecode, name, namecode, remark, useflag) values ('05', '外联部', 'WLB', '已撤销', 1);"));

    const struct {
        DictionaryKind kind;
        const char *file;
    } lists[] = {
        {DictionaryKind::ChargeAccount, "dictionary_chargeaccount.png"}, {DictionaryKind::ChargeItem, "dictionary_chargeitem.png"},
        {DictionaryKind::ChargeType, "dictionary_chargetype.png"},       {DictionaryKind::BaseInfo, "dictionary_baseinfo.png"},
        {DictionaryKind::Department, "dictionary_department.png"},       {DictionaryKind::DispatchGrade, "dictionary_dispatchgrade.png"},
        {DictionaryKind::Store, "dictionary_store.png"},
    };
    for (const auto &l : lists) {
        std::unique_ptr<DictionaryListDialog> list;
        if (l.kind == DictionaryKind::BaseInfo) {
            // Held by its own type first because ShowEntry is called on it; afterwards ownership
            // moves to the common base pointer.
            auto baseInfo = std::make_unique<TForm_AA_BaseInfo>();
            baseInfo->show();
            baseInfo->ShowEntry(QStringLiteral("提成角色"));
            list = std::move(baseInfo);
        } else {
            list = std::make_unique<DictionaryListDialog>(Dictionary(l.kind), nullptr);
            list->show();
        }
        // Rows count from 0, as rowNamed's index does below, so this picks the second row.
        list->selectRow(1);
        if (!saveShot(*list, out, QString::fromLatin1(l.file)))
            return 1;
        if (l.kind == DictionaryKind::ChargeType) {
            // The record dialog on 微信支付 (自动审核入账 to its account), the account box dropped down.
            list->selectRow(xh::test::rowNamed(*list, QStringLiteral("微信支付")));
            // The record has the list as its parent but lives on the stack. It is destroyed at the
            // end of this block, before the list, so the parent does not delete it a second time.
            DictionaryRecordDialog record(list->member(), list.get());
            // Mode 1 is the one for an existing record, 0 the one for a new record; it is set
            // before the dialog is shown.
            record.EditMode = 1;
            record.show();
            record.ComboBox1DropDown();
            if (!saveShot(record, out, QStringLiteral("dictionary_chargetype_edit1.png")))
                return 1;
            record.BitBtn3->click();
        }
    }
    return 0;
}
