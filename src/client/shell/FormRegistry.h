// The form registry: what each menu command opens, keyed by the command's item name
// ("N135"). The menu table (MenuTable.h) says how a command opens its window (MDI child,
// modal, modeless) and what it tests first; the registry only makes the window. A
// command without a registration stays in the menu, disabled.
//
// Adding a window is one line in RegisterApplicationForms (src/client/app/Forms.cpp):
//
//     r.add<TForm_AA_Customer>(QStringLiteral("N135"));
//     r.add(QStringLiteral("N19"), [](QWidget *owner) { auto *d = new TForm_AA_Tree(owner); d->TreeMode = 0; ...; return d; });
//     r.addAction(QStringLiteral("N64"), [](TForm_main &main) { RunRefresh(0); });
//
// MDI children are made without a parent (the main window puts them into its area),
// dialogs with the main window as owner. A modal dialog that saved something ends with
// accept(), which runs the command's follow-up (MenuTable.h).
#pragma once

#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>
#include <type_traits>

namespace xh::client {

class TForm_main;

struct FormEntry {
    // Makes the window; owner is the main window.
    std::function<QWidget *(QWidget *owner)> create;
    // An operation of its own instead of a window.
    std::function<void(TForm_main &main)> run;
};

class FormRegistry {
public:
    // A later registration under the same name replaces the earlier one.
    void add(const QString &item, std::function<QWidget *(QWidget *owner)> create);
    void addAction(const QString &item, std::function<void(TForm_main &main)> run);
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

// The navigation page is registered under its caption.
const QString &NavigationPageKey();

// The windows the shell and the client foundation provide: the navigation page, the
// password change, the tips, the update log and the about box.
void RegisterShellForms(FormRegistry &r);

} // namespace xh::client
