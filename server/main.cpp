// markwright-server: the form handler the program talks to.
//
//   markwright-server [--db sqlite:PATH | --db postgres://...] [--listen HOST:PORT]...
//                     [--cert FILE --key FILE | --self-signed] [--allow-http] [--data DIR]
//   markwright-server handin --db ... --account N --test NAME --student NAME ...
//   markwright-server enroll --db ... --account N --class NUMBER --name NAME ...

#include "commandline.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("markwright-server"));
    return Server::RunCommandLine(QCoreApplication::arguments());
}
