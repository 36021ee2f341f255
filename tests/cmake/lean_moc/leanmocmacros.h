// A macro of the tree's own headers that moc must expand: the wrapper keeps the include
// folders of the source tree, so the signal it declares must reach the meta-object code.
#pragma once

#define XH_LEAN_MOC_CHANGED_SIGNAL \
Q_SIGNALS: \
    void changedByMacro(int row);
