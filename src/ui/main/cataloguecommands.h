#pragma once

#include "core/fileioobj.h"
#include "ui/main/featuredispatch.h"

#include <QString>

class AppContext;
class QWidget;

// The document commands of the main window's pages and of "Open Test":
// open, new, browse and delete on one category's catalogue. They talk to the
// user through the context's Prompter and reach editors through the
// FeatureDispatch. None of them writes the master file; the caller does,
// once the command is over.
namespace CatalogueCommands {

// Opens a catalogued document by its position.
FeatureResult Open(AppContext& context, Category category, int index, QWidget* parent);
// Opens a document file in its editor, without further checks.
FeatureResult OpenFile(AppContext& context, Category category, const QString& fileName, int index,
                       QWidget* parent);
FeatureResult New(AppContext& context, Category category, QWidget* parent);
// Asks for a file, catalogues it when it is new to the catalogue, opens it.
FeatureResult Browse(AppContext& context, Category category, QWidget* parent);
// Asks, applies the checks of the category and deletes the entry and its
// file. True when something was deleted.
bool Delete(AppContext& context, Category category, int index, const QString& rowText);

// The browse filter of a category's documents.
QString BrowseFilter(Category category);
// True when a graded exam refers to the test by its name.
bool TestHasGradedExams(AppContext& context, const QString& testName);
// The online account check of every command that talks to the server: tells
// the user and offers the "Registration" dialog when there is no account.
bool EnsureOnlineAccount(AppContext& context, QWidget* parent);

} // namespace CatalogueCommands
