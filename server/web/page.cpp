/*
 * Builds the HTML frame shared by the web pages, a screen-reader alert box, and the stylesheet
 * served to them. Page escapes only the title; the body is inserted as given, so callers must
 * already have escaped or sanitized it.
 */
#include "page.h"

#include "html.h"

namespace Server::Web {

QString Page(const QString& title, const QString& body, bool withScript)
{
    // All three values go into one multi-argument arg() call, which substitutes in a single pass,
    // so a "%2" or "%3" inside the title or body stays as text rather than being replaced.
    return QStringLiteral("<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                          "<title>%1</title><link rel=\"stylesheet\" href=\"/web/style.css\">%2</head>"
                          "<body><main>%3</main></body></html>")
        .arg(Escape(title),
             withScript ? QStringLiteral("<script src=\"/web/test.js\" defer></script>") : QString(), body);
}

QString ErrorBox(const QString& message)
{
    // Escaping keeps markup in the message from being rendered; an empty message gives an empty
    // string, so callers can append the result unconditionally.
    return message.isEmpty() ? QString()
                             : QStringLiteral("<p class=\"error\" role=\"alert\">") + Escape(message) +
                                   QStringLiteral("</p>");
}

const QByteArray& StyleSheet()
{
    // The function-local static is built once on the first call, with initialization the language
    // makes thread-safe, and the returned reference stays valid for the program's lifetime. The
    // media query at the end shrinks padding and grid cells on narrow screens.
    static const QByteArray css = R"CSS(
body{margin:0;font:1.05rem/1.5 system-ui,-apple-system,"Segoe UI",Arial,sans-serif;color:#111;background:#fff}
main{max-width:52rem;margin:0 auto;padding:1rem}
h1{font-size:1.5rem}h2{font-size:1.25rem;border-bottom:2px solid #234;margin-top:2rem}
a{color:#0645ad}
label{display:block;margin:.6rem 0 .2rem;font-weight:600}
input[type=text],input[type=password],input[type=number],textarea,select{font:inherit;width:100%;max-width:28rem;
 box-sizing:border-box;padding:.45rem;border:1px solid #555;border-radius:4px}
textarea{max-width:100%}
button{font:inherit;padding:.5rem 1.1rem;border-radius:4px;border:1px solid #234;background:#234;color:#fff;cursor:pointer}
button:disabled{background:#777;border-color:#777}
button:focus,input:focus,select:focus,textarea:focus,.cell:focus{outline:3px solid #e8a200;outline-offset:1px}
.question{border:1px solid #ccc;border-radius:6px;padding:.8rem;margin:1rem 0}
.question .points{color:#444;font-size:.9rem}
.choices label{font-weight:400;display:flex;gap:.5rem;align-items:baseline}
.matching td{padding:.25rem .5rem;vertical-align:top}
.grid{border-collapse:collapse;touch-action:manipulation;margin:.5rem 0}
.grid td{width:2.2rem;height:2.2rem;padding:0;text-align:center;border:1px solid #333;position:relative}
.grid td.blank{background:#333}
.grid input{width:100%;height:100%;border:0;text-align:center;text-transform:uppercase;font:inherit;font-weight:700;padding:0;background:transparent}
.grid .num{position:absolute;top:0;left:2px;font-size:.6rem;pointer-events:none}
.wordfind td{cursor:pointer;user-select:none;font-weight:700}
.wordfind td.on{background:#ffe28a}.wordfind td.found{background:#9fd59f}
.status{position:sticky;top:0;background:#eef3f8;border:1px solid #234;padding:.4rem .8rem;border-radius:4px;z-index:2}
.status.unsaved{background:#fff3cd;border-color:#8a6d00}.status.offline{background:#f8d7da;border-color:#842029}
.notice{background:#e7f4e4;border:1px solid #2d6a2d;padding:.8rem;border-radius:6px}
.error{background:#f8d7da;border:1px solid #842029;padding:.8rem;border-radius:6px}
table.rows{border-collapse:collapse}table.rows td,table.rows th{border:1px solid #999;padding:.3rem .6rem;text-align:left}
.words{font-size:.9rem;color:#333}
.sr{position:absolute;left:-9999px;width:1px;height:1px;overflow:hidden}
@media (max-width:600px){main{padding:.5rem}.grid td{width:1.7rem;height:1.7rem}}
)CSS";
    return css;
}

} // namespace Server::Web
