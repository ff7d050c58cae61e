// Feeds arbitrary bytes to the RTF reader, then writes the document back
// and reads that again: no crash, no hang, memory bounded by the input.

#include "richtext/richtext.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "richtext_rtfreader_fuzz";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Kept to the end of the process: destroying it among the static
        // destructors at exit crashes.
        new QGuiApplication(argc, argv);
    }
    if (size > 1 << 20)
        return 0;
    QTextDocument document;
    RtfReader::Read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), document);
    const QString plain = RichText::SaveAsPlainText(document);
    const QString rtf = RtfWriter::Write(document);
    QTextDocument again;
    RtfReader::Read(rtf, again);
    (void)plain;
    return 0;
}
