/*
 * Wraps RichText::ToHtml with the context's picture store and lists the GIF files that each
 * conversion wrote.
 */
#include "ui/online/postinghtml.h"

#include "richtext/htmlpicturestore.h"
#include "richtext/richtext.h"

Net::RtfToHtml RichTextToPostingHtml(AppContext& context)
{
    HtmlPictureStore& store = HtmlPictureStore::ForContext(context);
    return [&store](const QString& rtf, QStringList& written) {
        // The store's counter before and after the conversion gives the new pictures: going from 3
        // to 5 adds 4.gif and 5.gif in the store's folder.
        const int before = store.counter;
        const QString html = RichText::ToHtml(rtf, store);
        for (int n = before + 1; n <= store.counter; ++n)
            written << store.folder + QString::number(n) + QStringLiteral(".gif");
        return html;
    };
}

Net::TestPostingWriter RichTextPostingWriter(AppContext& context)
{
    HtmlPictureStore& store = HtmlPictureStore::ForContext(context);
    return Net::TestPostingWriter(RichTextToPostingHtml(context), [&store] { store.Reset(); });
}
