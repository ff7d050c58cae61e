#pragma once

#include "core/status.h"

class RichTextEditor;

// The stored form (one-line RTF, empty when nothing shows) of what a
// rich-text editor holds. The conversion runs in memory; a text it cannot
// turn into RTF is a failure, so the dialog that asked stays open instead of
// storing an empty text.
Status StoredRichText(const RichTextEditor& editor, QString& stored);
