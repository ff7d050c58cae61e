#pragma once

#include <QWidget>

class MainCommands;

// "Custom": the commands made for schools that asked for them.
class CustomPane : public QWidget
{
    Q_OBJECT
public:
    explicit CustomPane(MainCommands& commands, QWidget* parent = nullptr);
};
