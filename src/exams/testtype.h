#pragma once

#include "exams/sectiontype.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A test: its header and its sections in order. Copying a test copies every
// field, section and question (the copy never points into the source).
struct testtype
{
    QString TestName;
    QString TestCategory;
    QString TestHeader;
    QString TestDate; // "mm-dd-yyyy"
    bool headerMarked = false;
    bool headerSelected = false;
    QStringList inputRequests; // F1..Fn; the first identifies the student
    bool SHARE = false;
    QString SHARE_GL;
    QString SHARE_SU;
    double TM = 0, BM = 0, LM = 0, RM = 0; // margins in inches
    bool GIVA = false;
    bool MATA = false;
    bool PTOI = false;
    std::vector<std::unique_ptr<sectiontype>> sections;

    testtype() = default;
    testtype(const testtype& other);
    testtype& operator=(const testtype& other);
    testtype(testtype&&) noexcept = default;
    testtype& operator=(testtype&&) noexcept = default;

    int SectionCount() const { return int(sections.size()); }
};
