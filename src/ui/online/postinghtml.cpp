#include "ui/online/postinghtml.h"

#include "richtext/htmlpicturestore.h"
#include "richtext/richtext.h"

Net::TestPostingWriter RichTextPostingWriter(AppContext& context)
{
    HtmlPictureStore& store = HtmlPictureStore::ForContext(context);
    return Net::TestPostingWriter(
        [&store](const QString& rtf, QStringList& written) {
            const int before = store.counter;
            const QString html = RichText::ToHtml(rtf, store);
            for (int n = before + 1; n <= store.counter; ++n)
                written << store.folder + QString::number(n) + QStringLiteral(".gif");
            return html;
        },
        [&store] { store.Reset(); });
}
