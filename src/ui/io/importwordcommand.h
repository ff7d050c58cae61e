#pragma once

#include "ui/dispatch/featuredispatch.h"

#include <QString>

class AppContext;
class QWidget;
class TImportRTF;

// The "Custom" page's "Import Exam from Word to Markwright Exam": the
// markers (TImportRTF), then the document, then a new test made from it,
// saved and catalogued (the lists that show tests refill themselves).
//
// Registers the command (Feature::ImportWordDocument) with the context's
// FeatureDispatch. The dialog is created once and owned by `parent`, so the
// markers stay with it between uses; it is returned for the window list.
TImportRTF* RegisterImportCommands(AppContext& context, QWidget* parent);

// The command itself; done when a test was imported. `parent` is the window
// that asked.
FeatureResult ImportWordDocument(AppContext& context, TImportRTF& dialog, QWidget* parent);

// The document chooser's filter: "*.RTF" in either case, since Linux file
// names are case-sensitive and word processors write ".rtf".
QString RtfFileFilter();

// "Sorry, <path> is not a Rich Text Format file. ..."
QString NotRtfMessage(const QString& path);
