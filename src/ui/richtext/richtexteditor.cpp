/*
 * Provides a rich-text editor widget: a RichTextEdit that exchanges RTF through paste, drop and
 * copy, under a toolbar whose actions merge character formats or set paragraph alignment. Text
 * enters through SetText, which loads a stored RichText string and clears undo history, and leaves
 * through Rtf or PlainText. Toolbar actions are looked up by object name, so ShowCursorFormat can
 * mirror the format at the caret into the font box, size box and checkable buttons whenever the
 * caret or its format changes. Pictures are registered as document resources through
 * RichTextImages and referred to by name from image formats.
 */
#include "ui/richtext/richtexteditor.h"

#include "richtext/richtext.h"
#include "richtext/richtextimages.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "richtext/spellhighlighter.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QImageReader>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Tried in this order when pasting or dropping; the first type that RtfReader can read is the one
// used.
const QStringList kRtfMimeTypes = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                   QStringLiteral("text/richtext")};

} // namespace

RichTextEdit::RichTextEdit(QWidget* parent) : QTextEdit(parent)
{
    // Lets the base class take HTML when a source offers no RTF type.
    setAcceptRichText(true);
}

bool RichTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    // Any RTF type makes the source acceptable even where the base class would refuse it, so paste
    // and drop stay enabled for RTF-only sources.
    for (const QString& type : kRtfMimeTypes) {
        if (source->hasFormat(type))
            return true;
    }
    return QTextEdit::canInsertFromMimeData(source);
}

void RichTextEdit::insertFromMimeData(const QMimeData* source)
{
    for (const QString& type : kRtfMimeTypes) {
        if (!source->hasFormat(type))
            continue;
        QTextDocument pasted;
        // When reading fails the loop moves on to the next RTF type, and after the last one the
        // base class handles HTML or plain text.
        if (RtfReader::Read(source->data(type), pasted)) {
            // Pictures travel as resources of the pasted document.
            QTextCursor cursor = textCursor();
            // The pasted text is written out as RTF and read back into copy, and the fragment
            // inserted is taken from copy; before that, every image name used in copy is
            // registered in this editor's document with the picture copy holds, so the inserted
            // images can be found here.
            const QString rtf = RtfWriter::Write(pasted);
            QTextDocument copy;
            RtfReader::Read(rtf, copy);
            for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    const QTextCharFormat format = it.fragment().charFormat();
                    if (format.isImageFormat()) {
                        const QString name = format.toImageFormat().name();
                        document()->addResource(QTextDocument::ImageResource, QUrl(name),
                                                RichTextImages::Image(copy, name));
                    }
                }
            }
            cursor.insertFragment(QTextDocumentFragment(&copy));
            // Returning here keeps the base class from inserting the same data a second time.
            return;
        }
    }
    QTextEdit::insertFromMimeData(source);
}

QMimeData* RichTextEdit::createMimeDataFromSelection() const
{
    // The base class's formats are kept and an RTF copy is added beside them, so pasting back into
    // a RichTextEdit takes the RTF path above.
    QMimeData* data = QTextEdit::createMimeDataFromSelection();
    QTextDocument selection;
    // The scratch document takes the editor's default font, so characters without their own font
    // are written with the same base font.
    selection.setDefaultFont(document()->defaultFont());
    QTextCursor(&selection).insertFragment(textCursor().selection());
    // The RTF string is stored as Latin-1 bytes.
    data->setData(QStringLiteral("text/rtf"), RtfWriter::Write(selection).toLatin1());
    return data;
}

RichTextEditor::RichTextEditor(SpellChecker* checker, QWidget* parent)
    : QWidget(parent), m_edit(new RichTextEdit(this)), m_toolBar(new QToolBar(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_edit);
    BuildToolBar();
    // Spelling marks are only attached when a checker is given; with null, m_highlighter stays
    // null.
    if (checker)
        m_highlighter = new SpellHighlighter(m_edit->document(), *checker);
    // Loading an empty string gives the empty editor the plain-text default format and brings the
    // toolbar in line with it.
    SetText(QString());
}

void RichTextEditor::BuildToolBar()
{
    m_font = new QFontComboBox(m_toolBar);
    m_font->setObjectName(QStringLiteral("font"));
    m_toolBar->addWidget(m_font);
    // textActivated fires only on a user's choice, so setCurrentFont in ShowCursorFormat does not
    // apply the font again.
    connect(m_font, &QFontComboBox::textActivated, this, [this](const QString& family) {
        QTextCharFormat format;
        format.setFontFamilies({family});
        MergeFormat(format);
    });
    m_size = new QComboBox(m_toolBar);
    m_size->setObjectName(QStringLiteral("size"));
    // Editable so a size missing from the list can be typed in.
    m_size->setEditable(true);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72})
        m_size->addItem(QString::number(size));
    m_toolBar->addWidget(m_size);
    connect(m_size, &QComboBox::textActivated, this, [this](const QString& text) {
        const qreal points = text.toDouble();
        if (points <= 0)
            return;
        QTextCharFormat format;
        format.setFontPointSize(points);
        MergeFormat(format);
    });

    // The object name is how Action finds the action later; an empty key sequence leaves it
    // without a shortcut.
    const auto add = [this](const QString& name, const QString& text, const QKeySequence& key, auto slot) {
        QAction* action = m_toolBar->addAction(text);
        action->setObjectName(name);
        action->setToolTip(text);
        if (!key.isEmpty())
            action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(QStringLiteral("color"), tr("Colour"), QKeySequence(), [this] { ChooseColor(); });
    QAction* bold = add(QStringLiteral("bold"), tr("Bold"), QKeySequence::Bold, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        MergeFormat(format);
    });
    QAction* italic = add(QStringLiteral("italic"), tr("Italic"), QKeySequence::Italic, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        MergeFormat(format);
    });
    QAction* underline =
        add(QStringLiteral("underline"), tr("Underline"), QKeySequence::Underline, [this](bool on) {
            QTextCharFormat format;
            format.setFontUnderline(on);
            MergeFormat(format);
        });
    // Checkable, so triggered passes the new on or off state to the lambdas above;
    // ShowCursorFormat uses setChecked, which does not emit triggered, so syncing the buttons
    // never reapplies a format.
    for (QAction* action : {bold, italic, underline})
        action->setCheckable(true);
    m_toolBar->addSeparator();
    // A QActionGroup is exclusive by default, so checking one alignment unchecks the others.
    auto* aligns = new QActionGroup(this);
    const struct
    {
        const char* name;
        const char* text;
        Qt::Alignment align;
    } alignments[] = {{"alignLeft", "Align Left", Qt::AlignLeft | Qt::AlignAbsolute},
                      {"alignCenter", "Center", Qt::AlignHCenter},
                      {"alignRight", "Align Right", Qt::AlignRight | Qt::AlignAbsolute},
                      {"justify", "Justify", Qt::AlignJustify}};
    for (const auto& a : alignments) {
        // The alignment is copied into a local so the lambda captures the value rather than the
        // loop variable.
        const Qt::Alignment align = a.align;
        QAction* action = add(QLatin1String(a.name), tr(a.text), QKeySequence(),
                              [this, align] { m_edit->setAlignment(align); });
        action->setCheckable(true);
        aligns->addAction(action);
    }
    m_toolBar->addSeparator();
    add(QStringLiteral("picture"), tr("Picture"), QKeySequence(), [this] { ChoosePicture(); });
    m_toolBar->addSeparator();
    add(QStringLiteral("undo"), tr("Undo"), QKeySequence::Undo, [this] { m_edit->undo(); });
    add(QStringLiteral("redo"), tr("Redo"), QKeySequence::Redo, [this] { m_edit->redo(); });
    add(QStringLiteral("cut"), tr("Cut"), QKeySequence::Cut, [this] { m_edit->cut(); });
    add(QStringLiteral("copy"), tr("Copy"), QKeySequence::Copy, [this] { m_edit->copy(); });
    add(QStringLiteral("paste"), tr("Paste"), QKeySequence::Paste, [this] { m_edit->paste(); });

    // Both signals resync the toolbar, since moving the caret can change the format without a
    // format signal and the reverse.
    connect(m_edit, &QTextEdit::currentCharFormatChanged, this, [this] { ShowCursorFormat(); });
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, [this] { ShowCursorFormat(); });
}

QAction* RichTextEditor::Action(const QString& name) const
{
    // findChild searches the toolbar's children by object name and returns null when none matches;
    // ShowCursorFormat uses the result without a check, so the names it asks for must be the ones
    // given in BuildToolBar.
    return m_toolBar->findChild<QAction*>(name);
}

void RichTextEditor::MergeFormat(const QTextCharFormat& format)
{
    // With a selection the edit merges into it (one undo step); without one
    // the word under the cursor takes the format, and so does what is typed next.
    QTextCursor cursor = m_edit->textCursor();
    if (!cursor.hasSelection()) {
        cursor.select(QTextCursor::WordUnderCursor);
        cursor.mergeCharFormat(format);
    }
    // Besides any selection, this sets the format for the next characters typed at the caret.
    m_edit->mergeCurrentCharFormat(format);
    m_edit->setFocus();
}

void RichTextEditor::ChooseColor()
{
    // The dialog returns an invalid colour when cancelled, and then nothing changes.
    const QColor color = QColorDialog::getColor(m_edit->textColor(), this);
    if (!color.isValid())
        return;
    QTextCharFormat format;
    format.setForeground(color);
    MergeFormat(format);
}

void RichTextEditor::ShowCursorFormat()
{
    const QTextCharFormat format = m_edit->currentCharFormat();
    const QFont font = format.font();
    Action(QStringLiteral("bold"))->setChecked(font.bold());
    Action(QStringLiteral("italic"))->setChecked(font.italic());
    Action(QStringLiteral("underline"))->setChecked(font.underline());
    m_font->setCurrentFont(font);
    m_size->setEditText(
        QString::number(font.pointSizeF() > 0 ? font.pointSizeF() : RichText::kDefaultPointSize));
    // Only the horizontal bits are compared, centre first; AlignLeft, AlignLeading or no
    // horizontal bit at all fall through to "alignLeft".
    const Qt::Alignment align = m_edit->alignment() & Qt::AlignHorizontal_Mask;
    const char* name = align & Qt::AlignHCenter   ? "alignCenter"
                       : align & Qt::AlignRight   ? "alignRight"
                       : align & Qt::AlignJustify ? "justify"
                                                  : "alignLeft";
    Action(QLatin1String(name))->setChecked(true);
}

void RichTextEditor::SetText(const QString& stored)
{
    QTextDocument* document = m_edit->document();
    RichText::Load(*document, stored);
    // Clearing the stacks keeps Undo from reverting to the text that was there before the load.
    document->clearUndoRedoStacks();
    QTextCursor cursor(document);
    m_edit->setTextCursor(cursor);
    // Plain stored text has no formats of its own, so the caret gets the default family and size;
    // RTF keeps the formats it loaded.
    if (!RichText::IsRtf(stored)) {
        QTextCharFormat format;
        format.setFontFamilies({RichText::kDefaultFamily});
        format.setFontPointSize(RichText::kDefaultPointSize);
        m_edit->setCurrentCharFormat(format);
    }
    ShowCursorFormat();
}

QString RichTextEditor::Rtf() const
{
    return RichText::SaveAsRtf(*m_edit->document());
}

QString RichTextEditor::PlainText() const
{
    return RichText::SaveAsPlainText(*m_edit->document());
}

bool RichTextEditor::InsertPicture(const QString& path)
{
    QImageReader reader(path);
    // The format must be taken from the reader; it is reported in lower case, as the "gif"
    // comparison below needs.
    const QByteArray kind = reader.format();
    const QImage image = reader.read();
    // Nothing is added to the document when the file cannot be read, since the image is only
    // registered after this check.
    if (image.isNull())
        return false;
    QTextImageFormat format;
    // AddImage registers the picture in the document and returns the name the image format refers
    // to.
    format.setName(RichTextImages::AddImage(*m_edit->document(), image));
    if (kind == "gif") {
        // A GIF keeps its size in inches at the screen's resolution.
        const qreal dpi = screen() ? screen()->logicalDotsPerInchX() : 96.0;
        format.setWidth(image.width() * 96.0 / dpi);
        format.setHeight(image.height() * 96.0 / dpi);
    } else {
        // Other pictures fill a box of 3000 by 1000 twips, keeping their shape.
        const qreal scale = std::min(200.0 / image.width(), (1000 / 15.0) / image.height());
        format.setWidth(image.width() * scale);
        format.setHeight(image.height() * scale);
    }
    format.setProperty(QTextFormat::ImageTitle,
                       QStringLiteral("Click to load ") + QFileInfo(path).fileName());
    m_edit->textCursor().insertImage(format);
    return true;
}

void RichTextEditor::ChoosePicture()
{
    const QString gifFilter = QStringLiteral("Gif Files (*.Gif *.gif)");
    // Presetting the selected filter makes the dialog open on the GIF filter.
    QString selected = gifFilter;
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Picture"), QString(), QStringLiteral("All Files (*.*);;") + gifFilter, &selected);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    if (!InsertPicture(path))
        QMessageBox::information(
            this, QString(),
            QStringLiteral("Sorry, the graphic file you selected is not currently supported."));
}
