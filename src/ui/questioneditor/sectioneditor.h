#pragma once

#include <QDialog>

class AppContext;
class PointsSpin;
class QCheckBox;
class QLineEdit;
class RichTextEditor;
class TestDocument;

// The section editor: name, directions, the fixed points total and the
// data-bank flag of one section, new or taken from the test.
class TSectionEditor : public QDialog
{
    Q_OBJECT
public:
    TSectionEditor(AppContext& context, TestDocument& document, QWidget* parent = nullptr);

    // Section s, or a new section when s is 0 or less.
    void Open(int s);
    // Stores the section (replacing section s, or appending a new one) and
    // discards the undo copy; false when its directions could not be
    // converted (the teacher was told, nothing stored).
    bool Store();
    void Accept();
    void CheckSpelling();

    QLineEdit* Name() const { return m_name; }
    RichTextEditor* Directions() const { return m_directions; }
    QCheckBox* FixedPoints() const { return m_fixed; }
    PointsSpin* Points() const { return m_points; }
    QCheckBox* DataBank() const { return m_dataBank; }

protected:
    void reject() override;

private:
    AppContext& m_context;
    TestDocument& m_document;
    int m_section = 0;
    QLineEdit* m_name;
    RichTextEditor* m_directions;
    QCheckBox* m_fixed;
    PointsSpin* m_points;
    QCheckBox* m_dataBank;
};
