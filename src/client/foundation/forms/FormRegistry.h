// The form registry: what each menu command opens, keyed by the command's item name
// ("N135"). The main window's menu table says how a command opens its window (MDI child,
// modal, modeless) and what it tests first; the registry only makes the window. A command
// without a registration stays in the menu, disabled, and so do its tool bar button and
// its navigation-page link.
//
// Each subsystem registers its windows in one function of its own, called from
// RegisterApplicationForms (src/client/app/Forms.cpp); a subsystem needs nothing of the
// shell for it:
//
//     void RegisterCustomerForms(FormRegistry &r)
//     {
//         r.add<TForm_AA_Customer>(QStringLiteral("N135"));
//         r.add(QStringLiteral("N19"), [](QWidget *owner) { return NewCategoryEditor(owner, ...); });
//         r.addAction(QStringLiteral("N64"), [](FormHost &) { RunRefresh(0); });
//     }
//
// MDI children are made without a parent (the main window puts them into its area),
// dialogs with the main window as owner. A modal dialog that saved something ends with
// accept(), which runs the command's follow-up.
#pragma once

#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>
#include <type_traits>

class QMdiSubWindow;

namespace xh::client {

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
};

// The main window of the process as a host; nullptr before it is made and after it is gone.
FormHost *CurrentFormHost();
void SetCurrentFormHost(FormHost *host);

struct FormEntry {
    // Makes the window; owner is the main window.
    std::function<QWidget *(QWidget *owner)> create;
    // An operation of its own instead of a window.
    std::function<void(FormHost &host)> run;
};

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
    void remove(const QString &item);

    // nullptr when nothing is registered under the name.
    const FormEntry *find(const QString &item) const;
    bool contains(const QString &item) const { return find(item) != nullptr; }

private:
    QHash<QString, FormEntry> entries_;
};

// The registry of the process.
FormRegistry &Forms();

} // namespace xh::client
