// The form registry: what each menu command opens, keyed by the command's item name
// ("N135"), and what other windows open by name: a bill or a master record by its id, in a
// mode (a new one, to change it, only to look at it), and the pickers one subsystem offers
// another. The main window's menu table says how a command opens its window (MDI child,
// modal, modeless) and what it tests first; the registry only makes the window. A command
// without a registration stays in the menu, disabled, and so do its tool bar button and
// its navigation-page link; a window asked to open what nobody registered opens nothing,
// and the entries that would open it stay disabled (opens(), picks()).
//
// Each subsystem registers its windows in one function of its own, called from
// RegisterApplicationForms (src/client/app/Forms.cpp); a subsystem needs nothing of the
// shell, nor of another subsystem, for it:
//
//     void RegisterCustomerForms(FormRegistry &r)
//     {
//         r.add<TForm_AA_Customer>(QStringLiteral("N135"));
//         r.add(QStringLiteral("N19"), [](QWidget *owner) { return NewCategoryEditor(owner, ...); });
//         r.addAction(QStringLiteral("N64"), [](FormHost &) { RunRefresh(0); });
//         r.addOpener(Openable::Customer, {OpenMode::New, OpenMode::Edit}, OpenCustomerRecord);
//     }
//
// and any window opens them by name, whoever brings them:
//
//     Forms().open(Openable::Supplier, {this, companyId, OpenMode::Edit});
//
// Bills are opened by the header table of their kind through the catalogue of bill kinds
// (src/client/frames/bill/BillKinds.h), which registers their windows here.
//
// MDI children are made without a parent (the main window puts them into its area),
// dialogs with the main window as owner. A modal dialog that saved something ends with
// accept(), which runs the command's follow-up.
#pragma once

#include "client/foundation/forms/OpenItemImport.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantHash>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>

class QMdiSubWindow;

namespace xh::client {

// The list a master-record editor walks and writes its saved row back to
// (src/client/frames/ListCaller.h).
class ListCaller;

// What the windows and operations of menu commands see of the main window.
class FormHost {
public:
    virtual ~FormHost() = default;
    // The main window: the owner of dialogs.
    virtual QWidget *HostWindow() = 0;
    // Runs a menu command by its item name as the menu does (its right is tested first);
    // false when refused, unknown or not available.
    virtual bool RunCommand(const QString &item) = 0;
    // The command can run here: an operation of the main window or a registered window.
    virtual bool CommandAvailable(const QString &item) const = 0;
    // Puts a made form into the main window's area as a child with its tab.
    virtual QMdiSubWindow *OpenChild(QWidget *form, const QString &caption = QString()) = 0;
    // Brings the open child with this caption forward; false when there is none.
    virtual bool ActivateChild(const QString &caption) = 0;
    // Opens the receipt (kind 0) or payment (1) window (the command's window registered with
    // addImporter), or brings the one it made forward, without testing its browse right, and
    // hands it the open items to import; false when that window is not available here.
    virtual bool OpenChargeBillImport(int kind, const OpenItemImport &import)
    {
        (void)kind;
        (void)import;
        return false;
    }
};

// The main window of the process as a host; nullptr before it is made and after it is gone.
FormHost *CurrentFormHost();
void SetCurrentFormHost(FormHost *host);

struct FormEntry {
    // Makes the window; owner is the main window.
    std::function<QWidget *(QWidget *owner)> create;
    // An operation of its own instead of a window.
    std::function<void(FormHost &host)> run;
    // A window that starts a bill from open items (FormHost::OpenChargeBillImport): the window
    // create made, as the importer it is; empty for every other window.
    std::function<OpenItemImporter *(QWidget *made)> importer;
};

// How a window is opened on a bill or record: a new one, to change it, or only to look at it
// (its save buttons disabled, captioned 单据明细 where the window has that caption).
enum class OpenMode { New, Edit, ViewOnly };

struct OpenRequest {
    QWidget *owner = nullptr; // the window it is modal over
    qint64 id = 0;            // the bill or record (0 with New)
    OpenMode mode = OpenMode::ViewOnly;
    // A master-record editor opened from a list: the list it walks (前一记录/后一记录) and
    // rewrites or appends its row in after a save; a new record's category (0 and "" for none).
    ListCaller *caller = nullptr;
    int typeId = 0;
    QString typeName;
    // A window opened on several records at once (发送短信 to the ticked staff members).
    QList<qint64> ids;
    // What else the caller tells the window, by name (the product editor's caller kind).
    QVariantHash details;
};

// Opens the window of a request, modally; 1 when it stored something (the caller reads its
// rows again), else 0.
using Opener = std::function<int(const OpenRequest &request)>;

// A row a picker gives: its id, code and name (a code the list has not: empty).
struct PickedRecord {
    qint64 id = 0;
    QString code;
    QString name;
    bool operator==(const PickedRecord &) const = default;
};
// Shows a picker modally; the rows picked, nothing when it was not confirmed.
using Picker = std::function<std::optional<QList<PickedRecord>>(QWidget *owner)>;

// The names under which the master records and the windows over them are opened.
namespace Openable {
inline const QString Customer = QStringLiteral("aa_customer");      // the customer editor
inline const QString Supplier = QStringLiteral("aa_provider");      // the supplier and outsourcer editor
inline const QString Product = QStringLiteral("aa_goods");          // the product editor
inline const QString Staff = QStringLiteral("aa_staff");            // the staff editor
inline const QString ProductPictures = QStringLiteral("aa_goodspic"); // 图片管理 of a product
inline const QString StaffPictures = QStringLiteral("aa_staffpic");   // 图片管理 of a staff member
// 发送短信 to several staff members or customers (ids), with OpenMode::New.
inline const QString StaffMessages = QStringLiteral("sms_staff");
inline const QString CustomerMessages = QStringLiteral("sms_customer");
// 发送短信 about one business order or one open item (ShowSmsSend): OpenMode::New, the
// record's id, and details "target" (0 the order's customer; 1 staff, or the open item's
// partner) and "subkind" (0, 3, 4, 5 or 6).
inline const QString RecordMessage = QStringLiteral("sms_record");
// 提成奖惩明细 of one staff member (the id): his audited commission and reward/penalty lines of
// the days from details "from" to "to" (QDate, both included), OpenMode::ViewOnly.
inline const QString StaffCommissionLines = QStringLiteral("oa_staffcommissions");
// 出入库明细 of one product (the id): its stock movements as the books posted them, in the
// warehouse of details "store" (qint64) when given, OpenMode::ViewOnly.
inline const QString StockMoves = QStringLiteral("st_moves");
} // namespace Openable

// The pickers one subsystem offers another.
namespace Pickable {
inline const QString Operators = QStringLiteral("operators");                // 选择操作员 (staff who may sign in)
inline const QString PermissionGroups = QStringLiteral("permission_groups"); // 选择权限组
} // namespace Pickable

class FormRegistry {
public:
    // A later registration under the same name replaces the earlier one.
    void add(const QString &item, std::function<QWidget *(QWidget *owner)> create);
    void addAction(const QString &item, std::function<void(FormHost &host)> run);
    // The form class made with its default construction: dialogs owned by the main
    // window, other windows without a parent.
    template <class Form>
    void add(const QString &item)
    {
        add(item, [](QWidget *owner) -> QWidget * {
            if constexpr (std::is_base_of_v<QDialog, Form> && std::is_constructible_v<Form, QWidget *>)
                return new Form(owner);
            else
                return new Form;
        });
    }
    // A window that starts a bill from open items (the receipt and payment window): made by
    // create, and handed the items through its own importOpenItems, known by its type.
    template <class Form>
    void addImporter(const QString &item, std::function<Form *(QWidget *owner)> create)
    {
        static_assert(std::is_base_of_v<OpenItemImporter, Form> && std::is_base_of_v<QWidget, Form>);
        entries_.insert(item, FormEntry{[create = std::move(create)](QWidget *owner) -> QWidget * { return create(owner); },
                                        {},
                                        [](QWidget *made) -> OpenItemImporter * { return static_cast<Form *>(made); }});
    }
    // Removes the menu command's window, or what is opened or picked under the name.
    void remove(const QString &item);

    // nullptr when nothing is registered under the name.
    const FormEntry *find(const QString &item) const;
    bool contains(const QString &item) const { return find(item) != nullptr; }

    // --- Opening by name and id ---------------------------------------------------------
    // Registers the window that opens what the name stands for in these modes; a later
    // registration of a name and mode replaces the earlier one.
    void addOpener(const QString &name, std::initializer_list<OpenMode> modes, Opener open);
    bool opens(const QString &name, OpenMode mode) const;
    // Opens the window of the request's mode; 0 (nothing opened) when none is registered.
    int open(const QString &name, const OpenRequest &request) const;

    void addPicker(const QString &name, Picker pick);
    bool picks(const QString &name) const;
    // The picker's answer; nothing (as if cancelled) while none is registered.
    std::optional<QList<PickedRecord>> pick(const QString &name, QWidget *owner) const;

private:
    QHash<QString, FormEntry> entries_;
    QHash<QString, QHash<int, Opener>> openers_;
    QHash<QString, Picker> pickers_;
};

// The registry of the process.
FormRegistry &Forms();

// Opens the window of what the name stands for on one record (Forms().open; a master-record
// editor walking and refreshing caller), and a new one (OpenMode::New) on several records at
// once (发送短信 to the ticked rows); 0 when none is registered.
int OpenRecord(const QString &name, QWidget *owner, qint64 id, OpenMode mode, ListCaller *caller = nullptr);
int OpenForRecords(const QString &name, QWidget *owner, const QList<qint64> &ids);
// The SMS dialog about one order (target 0/1 with its sub-kind, the order's id) or one open
// item (target 1, sub-kind 3, its counteractid); false when no such dialog is registered.
bool ShowSmsSend(int target, int subKind, qint64 id, QWidget *owner);

} // namespace xh::client
