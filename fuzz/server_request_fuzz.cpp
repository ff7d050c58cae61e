// The server's request decoder on arbitrary bodies: the form reader, the
// file-text decoder and the readers of the posted texts it stores (test
// posting, class list, class text form). No crash, no hang, bounded output.

#include "formrequest.h"
#include "postedtext.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const Server::FormRequest form = Server::FormRequest::Parse(body);
    if (form.FieldCount() > Server::FormRequest::kMaxFields)
        std::abort();
    for (const QByteArray& key : {QByteArrayLiteral("TESTDATA"), QByteArrayLiteral("GIF1"),
                                  QByteArrayLiteral("GBOOKDATA"), QByteArrayLiteral("CLASSES")}) {
        const QByteArray value = form.Bytes(key);
        if (Server::DecodeFileText(value).size() > value.size())
            std::abort(); // decoding never grows the data
        (void)form.Text(key);
    }
    (void)Server::PostedTestName(form.Bytes("TESTDATA"));
    (void)Server::ParseClassList(form.Bytes("CLASSES"));
    (void)Server::TextFormClassNumber(form.Bytes("GBOOKDATA"));
    // The whole body as each kind of posted text, too.
    (void)Server::PostedTestName(body);
    (void)Server::ParseClassList(body);
    (void)Server::MergeSections(body);
    (void)Server::DecodeFileText(body);
    (void)Server::AccountText(form.Text("WWWNAME"));
    return 0;
}
