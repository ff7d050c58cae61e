/*
 * Converts an editor's contents with Rtf(). It fails only when the document does not look empty
 * yet the result does not look like RTF. On failure, stored is left unchanged.
 */
#include "ui/questioneditor/storedtext.h"

#include "richtext/richtext.h"
#include "ui/richtext/richtexteditor.h"

Status StoredRichText(const RichTextEditor& editor, QString& stored)
{
    const QString rtf = editor.Rtf();
    if (!RichText::LooksEmpty(*editor.Edit()->document()) && !RichText::IsRtf(rtf))
        return Status::Failure(QStringLiteral("Sorry, the text could not be converted for saving. "
                                              "Please change it and try again."));
    stored = rtf;
    return Status::Success();
}
