#pragma once

#include "common/testdatafolder.h"
#include "core/inidocument.h"
#include "core/settings.h"
#include "gradebook/gradescales.h"

#include <gtest/gtest.h>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A data folder whose master file is open, with the grade scales hooked into
// the settings and read from it (the two standard scales on a fresh folder).
class GradebookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallGradeScales(Ctx());
        Ctx().OpenMaster();
        ReadSettings(Ctx());
    }
    AppContext& Ctx() { return folder.Ctx(); }
    ScaleSet& Scales() { return GradeScales(Ctx()); }

    TestDataFolder folder;
};
