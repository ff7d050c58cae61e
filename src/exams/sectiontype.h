#pragma once

#include "exams/questiontype.h"

#include <QString>
#include <memory>
#include <vector>

// One section of a test: a heading, directions, points and its questions.
// Copying a section copies its questions; the copy owns its own.
struct sectiontype
{
    QString SSFN = kDefaultFontName;
    int SSFS = kDefaultFontSize;
    QString N;        // name
    QString D;        // directions (rich text)
    bool UP = false;  // the section has the fixed point total P
    double P = 0;     // fixed total, or the computed sum
    double share = 0; // not stored: points of each automatic question
    bool DB = false;  // offered in the question data bank
    std::vector<std::unique_ptr<questiontype>> questions;
    bool marked = false;
    bool selected = false;

    sectiontype() = default;
    sectiontype(const sectiontype& other);
    sectiontype& operator=(const sectiontype& other);
    sectiontype(sectiontype&&) noexcept = default;
    sectiontype& operator=(sectiontype&&) noexcept = default;

    int QuestionCount() const { return int(questions.size()); }
    // Copies the stored fields (name, directions, points, data bank, font),
    // leaving questions and marks alone.
    void CopyStoredFields(const sectiontype& other);
};
