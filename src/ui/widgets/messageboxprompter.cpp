#include "ui/widgets/messageboxprompter.h"

#include "core/appcontext.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QWidget* Parent()
{
    return QApplication::activeWindow();
}

} // namespace

bool MessageBoxPrompter::AskYesNo(const QString& question)
{
    return QMessageBox::question(Parent(), Build::kProductName, question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

Prompter::Answer MessageBoxPrompter::AskYesNoCancel(const QString& question)
{
    const auto button = QMessageBox::question(Parent(), Build::kProductName, question,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::Cancel);
    if (button == QMessageBox::Yes)
        return Answer::Yes;
    if (button == QMessageBox::No)
        return Answer::No;
    return Answer::Cancel;
}

void MessageBoxPrompter::Inform(const QString& message)
{
    QMessageBox::information(Parent(), Build::kProductName, message);
}

std::optional<QString> MessageBoxPrompter::AskText(const QString& caption, const QString& prompt,
                                                   const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(Parent(), caption, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

Prompter::FileChoice MessageBoxPrompter::ChooseFile(const QString& caption, const QStringList& names, bool allowNew)
{
    QDialog dialog(Parent());
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->addItems(names);
    if (!names.isEmpty())
        list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    bool newFile = false;
    if (allowNew) {
        QPushButton* create = buttons->addButton(QStringLiteral("New File. . ."), QDialogButtonBox::ActionRole);
        QObject::connect(create, &QPushButton::clicked, &dialog, [&] {
            newFile = true;
            dialog.accept();
        });
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.resize(420, 360);
    FileChoice choice;
    if (dialog.exec() != QDialog::Accepted)
        return choice;
    if (newFile) {
        choice.kind = FileChoice::Kind::NewFile;
        return choice;
    }
    if (list->currentRow() < 0)
        return choice;
    choice.kind = FileChoice::Kind::Chosen;
    choice.index = list->currentRow() + 1;
    return choice;
}
