// How the product list (and later the product pickers) open the product editor
// TForm_AA_Goods_Edit1, and how they open the picture manager TForm_AA_Picconfig. Both
// windows come with their own units, which install their opener here when the program
// starts (their registration); until then the entries that need them stay disabled.
//
// The editor is modal and owned by the active window. It rewrites the caller's row after
// a save, or appends one for a new product (ListCaller::listRefreshRecord), and walks the
// caller's rows with 前一记录/后一记录; the caller reads nothing back.
#pragma once

#include "client/frames/lists/ListColumnLayout.h"

#include <QString>
#include <functional>

namespace xh::client {

class ListCaller;

struct GoodsEditorRequest {
    int callerKind = 0;      // 0 the product list, 1 TForm_AA_Goods_Select1, 2 TForm_AA_Goods_Select4
    int editMode = 0;        // 0 a new product, 1 the product goodsId
    int goodsId = 0;
    int defaultTypeId = 0;   // the category of a new product (0: none)
    QString defaultTypeName;
    QString priceColumn;     // a picker's price column
    ListColumnSlots columnSlots; // the caller's columns
    ListCaller *caller = nullptr;
};

using GoodsEditorOpener = std::function<void(const GoodsEditorRequest &)>;

// Installs the editor's opener (an empty one takes it away).
void SetGoodsEditorOpener(GoodsEditorOpener opener);
bool GoodsEditorAvailable();
// Opens the editor; false (nothing opened) while no opener is installed.
bool OpenGoodsEditor(const GoodsEditorRequest &request);

// The owner kinds of pictures: 0 staff (aa_staffpic), 1 products (aa_goodspic).
enum class PictureOwnerKind { Staff = 0, Goods = 1 };
using PictureManagerOpener = std::function<void(PictureOwnerKind kind, int ownerId)>;

void SetPictureManagerOpener(PictureManagerOpener opener);
bool PictureManagerAvailable();
// Shows the picture manager modally for one owner; false while none is installed.
bool ShowPictureManager(PictureOwnerKind kind, int ownerId);

} // namespace xh::client
