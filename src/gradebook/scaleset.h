#pragma once

#include "gradebook/scaletype.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

class TMemIniFile2;

// The grade scales every class refers to by name. One set per program, kept
// in the master file beside the settings. Scale positions are 1-based.
class ScaleSet
{
public:
    // "Now" for change times; without a clock the system time is used.
    void SetClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    bool HasClock() const { return bool(m_now); }

    // Reads the set (sorted) from the settings document; a document without
    // scales gives the two standard scales.
    void LoadScales(const TMemIniFile2& store);
    // Sorts the grades and writes the set into the settings document,
    // replacing whatever scales it held.
    void SaveScales(TMemIniFile2& store);
    // The text form that follows the class text form in server messages.
    QString ScalesToText() const;

    int ScaleCount() const { return int(m_scales.size()); }
    QString FirstScaleName() const;
    ScaleType& Scale(int k) { return m_scales[size_t(k - 1)]; }
    const ScaleType& Scale(int k) const { return m_scales[size_t(k - 1)]; }
    const std::vector<ScaleType>& Scales() const { return m_scales; }

    // First scale named exactly `name` that the class with this ID may use
    // ("~" names only when the class owns them); -1 when none.
    int FindScale(const QString& name, int classId) const;
    bool ScaleIsAvailable(const QString& name, int classId) const;
    // True when any scale has exactly this name, whatever its owner.
    bool NameExists(const QString& name) const;

    int AddScale(const QString& name);
    void DeleteScale(int k);
    int CopyScale(int source, const QString& name, int owner);
    void AddGrade(int k, const GradeType& grade);
    void DeleteGrade(int k, int g);
    // Records an edit of scale k (its change time becomes now).
    void Touch(int k);
    // Highest minimum score first, equal ones in their present order.
    void SortGrades();
    void ScalePointsForAvg(double number);
    // Adds the shared "GPA GradeScale" when there is none; true when added.
    bool EnsureGradePointScale();
    // Descriptions lose leading and trailing blanks and become upper case.
    void NormaliseDescriptions();
    void SetStandardScales();
    // Takes over a set read from a retrieved class. Its text form carries
    // neither interpolation nor change times, so a scale that has the name
    // of a local one keeps the local values of both.
    void AdoptRetrieved(ScaleSet retrieved);

    // The description a score earns on scale k with the given maximum.
    QString LookupGrade(int scale, double points, double score) const;

    // The font every grade's display font is made from.
    QString FontFamily() const { return m_fontFamily; }
    int FontSize() const { return m_fontSize; }

    // DOS date-time packing of change times; 0 outside 1980..2099.
    static qint32 PackChangeTime(const QDateTime& when);
    static QDateTime UnpackChangeTime(qint32 packed);

private:
    qint32 NowStamp() const;

    std::vector<ScaleType> m_scales;
    std::function<QDateTime()> m_now;
    QString m_fontFamily = QStringLiteral("MS Sans Serif");
    int m_fontSize = 8;
};

// Names the program's texts use.
inline const QString kGpaScaleName = QStringLiteral("GPA GradeScale");
inline const QString kDefaultScaleName = QStringLiteral("Default GradeScale");
inline const QString kPassFailScaleName = QStringLiteral("Pass/Fail GradeScale");
