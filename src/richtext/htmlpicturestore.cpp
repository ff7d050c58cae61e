#include "richtext/htmlpicturestore.h"

#include "core/appcontext.h"

HtmlPictureStore& HtmlPictureStore::ForContext(AppContext& context)
{
    HtmlPictureStore& store = context.Slot<HtmlPictureStore>();
    if (store.folder.isEmpty())
        store.folder = context.DataFolder();
    return store;
}
