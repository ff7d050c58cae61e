#pragma once

#include <QString>

class AppContext;

// Where the HTML form of rich text puts its pictures: numbered GIF files
// "<folder><counter>.gif". The program keeps one store, pointed at the data
// folder; each picture written raises the counter, and the test posting
// starts it again from 0.
struct HtmlPictureStore
{
    QString folder; // ends with "/"
    int counter = 0;

    // The program's store, set to the data folder on first use.
    static HtmlPictureStore& ForContext(AppContext& context);
    void Reset() { counter = 0; }
};
