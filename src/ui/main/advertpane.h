#pragma once

#include <QWidget>

class MainCommands;

// A page about one of the maker's offers, with a link to its web page.
class AdvertPane : public QWidget
{
    Q_OBJECT
public:
    AdvertPane(MainCommands& commands, const QString& heading, const QString& text, const QString& path,
               QWidget* parent = nullptr);
};
