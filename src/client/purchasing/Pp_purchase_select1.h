// 引用采购单 (TForm_PP_Purchase_Select1): the lines of audited purchase receipts that returns have
// not taken in full (v_pp_purchase_select1) on the paged bill list as a modal picker. A return
// takes its lines from it: PickPurchaseReceiptLines shows it and gives the lines chosen, which
// TakeSourceLines (PpTakeLines.h) turns into return lines of kind 2.
#pragma once

#include "client/frames/BillListWindow.h"
#include "client/purchasing/PpTakeLines.h"

namespace xh::client {

// The settings of the picker: receipt lines with quantity left, a keyword over eight columns
// that always keeps that restriction, no state.
BillListDescriptor PpPurchaseSelectDescriptor();

class TForm_PP_Purchase_Select1 : public BillListWindow {
    Q_OBJECT
public:
    explicit TForm_PP_Purchase_Select1(QWidget *parent = nullptr);
};

// 引用采购入库单 of the receipt and return windows: shows 引用采购单 modally over owner and gives
// the receipt lines chosen there (the ticked rows, else the selected one; none when the operator
// left it or it listed nothing), each with its receipt's code, supplier, department, salesman,
// product, warehouse, price, qty and referqty (what returns took of it). For a return:
//     const PpTaking t = TakeSourceLines(PickPurchaseReceiptLines(this), 2, receiptLinesOnBill);
QList<PpSourceLine> PickPurchaseReceiptLines(QWidget *owner);

} // namespace xh::client
