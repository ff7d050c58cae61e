#pragma once

#include "ui/dispatch/featuredispatch.h"
#include "ui/main/cataloguepage.h"

class MainCommands;

// A page of the main window for one kind of document (tests, gradebooks,
// reports, lesson plans): the catalogue list with its filter and the
// commands on it. The list refills itself when the catalogue changes.
class DocumentsPane : public CataloguePage
{
    Q_OBJECT
public:
    DocumentsPane(MainCommands& commands, Category category, QWidget* parent = nullptr);

    void OpenSelected();
    void NewDocument();
    void BrowseDocument();
    void DeleteSelected();
    void PostSelectedTest();
    void SendSelectedFile();
    void PostSelectedGradebook();
    void GetSelectedGradebook();

private:
    void AddCommandButtons();
    void AfterCommand(const FeatureResult& result);

    MainCommands& m_commands;
};
