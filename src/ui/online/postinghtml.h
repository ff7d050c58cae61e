#pragma once

#include "net/testposting.h"

class AppContext;

// The test posting with the program's rich-text component: RTF becomes HTML
// through the rich-text library, whose pictures are written as numbered GIF
// files in the data folder (the numbering starts again for every posting).
Net::TestPostingWriter RichTextPostingWriter(AppContext& context);
// The same conversion on its own, for the other postings.
Net::RtfToHtml RichTextToPostingHtml(AppContext& context);
