#pragma once

#include "core/fileioobj.h"
#include "ui/dispatch/featuredispatch.h"

#include <QString>
#include <optional>

class AppContext;
class QWidget;

// The document commands of the main window's pages and of "Open Test":
// open, new, browse and delete on one category's catalogue. They talk to the
// user through the context's Prompter and reach editors through the
// FeatureDispatch. A command that changes the catalogue commits it, and the
// lists refill themselves on the change.
namespace CatalogueCommands {

// A catalogued document: its 1-based position and its entry.
struct CataloguedDocument
{
    int index = -1;
    CatalogueEntry entry;
};

// "This file [%1] cannot be found."
QString MissingFileMessage();

// The first steps of every command on a list's selection: nothing when no
// row is selected (the user reads `noSelection`) or, when `missingFile` is
// given, when the document's file is gone (the user reads `missingFile`
// with "%1" replaced by the path).
std::optional<CataloguedDocument> SelectedDocument(AppContext& context, Category category, int index,
                                                   const QString& noSelection,
                                                   const QString& missingFile = MissingFileMessage());

// Opens a catalogued document by its position.
FeatureResult Open(AppContext& context, Category category, int index, QWidget* parent);
// Opens a document file in its editor, without further checks.
FeatureResult OpenFile(AppContext& context, Category category, const QString& path, int index,
                       QWidget* parent);
FeatureResult New(AppContext& context, Category category, QWidget* parent);
// Asks for a file, catalogues it when it is new to the catalogue, opens it.
FeatureResult Browse(AppContext& context, Category category, QWidget* parent);
// Asks (No is the default answer), applies the checks of the category,
// moves the document's file to the trash (or deletes it where there is
// none) and removes its entry. A file that could not be removed keeps its
// entry. A file outside the data folder is removed only when the user says
// so after reading where it is. True when the entry was removed.
bool Delete(AppContext& context, Category category, int index, const QString& rowText);

// The browse filter of a category's documents.
QString BrowseFilter(Category category);
// True when a graded exam refers to the test by its name.
bool TestHasGradedExams(AppContext& context, const QString& testName);
// The online account check of every command that talks to the server: tells
// the user and offers the "Registration" dialog when there is no account.
bool EnsureOnlineAccount(AppContext& context, QWidget* parent);

} // namespace CatalogueCommands
