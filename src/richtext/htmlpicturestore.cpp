/*
 * Hands out the program's one picture store, kept in the context's state, and gives it the data
 * folder while its folder is empty.
 */
#include "richtext/htmlpicturestore.h"

#include "core/appcontext.h"

namespace {
const StateKey<HtmlPictureStore> kHtmlPictures{"pictures of exported HTML"};
} // namespace

HtmlPictureStore& HtmlPictureStore::ForContext(AppContext& context)
{
    HtmlPictureStore& store = context.State(kHtmlPictures);
    if (store.folder.isEmpty())
        store.folder = context.DataFolder();
    return store;
}
