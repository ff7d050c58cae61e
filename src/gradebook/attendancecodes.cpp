/*
 * Adds and removes attendance codes. A deletion also renumbers every student's stored day indices,
 * so the remaining days still point to the same codes.
 */
#include "gradebook/attendancecodes.h"

#include "gradebook/classtype.h"

int AddAttendanceCode(classtype& doc)
{
    AttendanceCode code;
    code.colour = 0;
    code.shown = true;
    code.points = 0;
    code.messageParents = true;
    doc.codes.push_back(code);
    doc.MarkModified();
    return doc.CodeCount();
}

bool DeleteAttendanceCode(classtype& doc, int c)
{
    if (c < 1 || c > doc.CodeCount())
        return false;
    doc.codes.erase(doc.codes.begin() + (c - 1));
    // For example, with codes 0..3 and c = 2 (index 1), days with 1 become 255, days with 2 become
    // 1, and days with 3 become 2. The 255 marker and any larger value stay as they are.
    const int removed = c - 1;
    for (studenttype& s : doc.students)
        for (quint8& day : s.attendance) {
            // Beyond the old list a day stays as it was: it counted nothing before.
            if (day == removed)
                day = kDeletedAttendanceCode;
            else if (day > removed && day <= doc.CodeCount())
                --day;
        }
    doc.MarkModified();
    return true;
}
