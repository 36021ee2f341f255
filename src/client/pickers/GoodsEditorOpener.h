// How the product list and the product pickers open the product editor TForm_AA_Goods_Edit1
// and the picture window TForm_AA_Picconfig: through the form registry, where the products
// register the editor (Openable::Product) and the pictures their window
// (Openable::ProductPictures) when the program starts; until then the entries that need
// them stay disabled.
//
// The editor is modal and owned by the active window. It rewrites the caller's row after
// a save, or appends one for a new product (ListCaller::listRefreshRecord), and walks the
// caller's rows with 前一记录/后一记录; the caller reads nothing back.
#pragma once

#include "client/foundation/forms/FormRegistry.h"
#include "client/frames/lists/ListColumnLayout.h"

#include <QString>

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

// The request of the form registry that opens the editor as asked (the caller's kind, price
// column and columns in its details), and the editor's request read back from it.
OpenRequest ProductEditorRequest(const GoodsEditorRequest &request);
GoodsEditorRequest GoodsEditorRequestOf(const OpenRequest &request);

// True once the products registered their editor.
bool GoodsEditorAvailable();
// Opens the editor; false (nothing opened) while none is registered.
bool OpenGoodsEditor(const GoodsEditorRequest &request);

// The owner kinds of pictures: 0 staff (aa_staffpic), 1 products (aa_goodspic).
enum class PictureOwnerKind { Staff = 0, Goods = 1 };

// True once the picture window is registered for the owner kind.
bool PictureManagerAvailable(PictureOwnerKind kind = PictureOwnerKind::Goods);
// Shows the picture window modally for one owner; false while none is registered.
bool ShowPictureManager(PictureOwnerKind kind, qint64 ownerId);

} // namespace xh::client
