#pragma once

#include <QDialog>
#include <vector>

class AppContext;
class QLabel;
class QListWidget;

// "Select Classes": the catalogued classes, either as a check list (any
// number ticked) or as one choice whose first entry is "All Classes".
class TSelectClasses : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { CheckList, SingleChoice };
    struct Selection
    {
        bool chosen = false;
        // Catalogue positions (1-based) of the ticked classes; for a single
        // choice one position, or 0 for "All Classes".
        std::vector<int> classes;
    };

    TSelectClasses(AppContext& context, QWidget* parent = nullptr);

    // Fills the list; an empty prompt shows the usual one.
    void Open(Mode mode, const QString& prompt = QString());
    Selection Choose(Mode mode, const QString& prompt = QString());
    // What the dialog holds now.
    Selection Current() const;

    QListWidget* List() const { return m_list; }
    QLabel* Prompt() const { return m_prompt; }

private:
    AppContext& m_context;
    Mode m_mode = Mode::CheckList;
    QLabel* m_prompt;
    QListWidget* m_list;
};
