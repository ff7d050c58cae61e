[Main]
NumberSections=2
TestName=Plant Biology
TestCategory=Quiz
TestHeader=Plants
TestDate=09-01-2026
NF=1
F1=Name
[Section1]
N=Leaves
DB=1
NQ=2
[1Quest1]
QT=6
QS=Leaves are green because of ____.
QP=2
FILLINA=chlorophyll
[1Quest2]
QT=1
QS=Leaves breathe through stomata.
QC=2
QP=1
QC1TA=1
QC1ANS=
QC2TA=0
QC2ANS=
[Section2]
N=Not in the bank
NQ=1
[2Quest1]
QT=3
QS=Describe a root.
QP=5
