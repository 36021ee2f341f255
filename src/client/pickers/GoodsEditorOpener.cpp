#include "client/pickers/GoodsEditorOpener.h"

namespace xh::client {

namespace {

GoodsEditorOpener &goodsEditorOpener()
{
    static GoodsEditorOpener opener;
    return opener;
}

PictureManagerOpener &pictureManagerOpener()
{
    static PictureManagerOpener opener;
    return opener;
}

} // namespace

void SetGoodsEditorOpener(GoodsEditorOpener opener)
{
    goodsEditorOpener() = std::move(opener);
}

bool GoodsEditorAvailable()
{
    return bool(goodsEditorOpener());
}

bool OpenGoodsEditor(const GoodsEditorRequest &request)
{
    // A copy: the opener may be replaced while its window is open.
    const GoodsEditorOpener opener = goodsEditorOpener();
    if (!opener)
        return false;
    opener(request);
    return true;
}

void SetPictureManagerOpener(PictureManagerOpener opener)
{
    pictureManagerOpener() = std::move(opener);
}

bool PictureManagerAvailable()
{
    return bool(pictureManagerOpener());
}

bool ShowPictureManager(PictureOwnerKind kind, int ownerId)
{
    const PictureManagerOpener opener = pictureManagerOpener();
    if (!opener)
        return false;
    opener(kind, ownerId);
    return true;
}

} // namespace xh::client
