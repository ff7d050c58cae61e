[Main]
NumberSections=1
TestName=Posted Quiz
TestCategory=Quiz
PTOI=1
[Section1]
N=Only
NQ=1
[1Quest1]
QT=6
QS=The capital of France is ____.
QP=1
FILLINA=Paris
