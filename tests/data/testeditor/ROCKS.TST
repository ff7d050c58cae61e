[Main]
NumberSections=1
TestName=Rocks
TestCategory=Test
TestDate=09-01-2026
[Section1]
N=Minerals
DB=1
NQ=2
[1Quest1]
QT=0
QS=Which is the hardest?
QC=3
QP=2
QC1TA=1
QC1ANS=Diamond
QC2TA=0
QC2ANS=Quartz
QC3TA=0
QC3ANS=Talc
[1Quest2]
QT=6
QS=Molten rock underground is ____.
QP=1
FILLINA=magma
