[Main]
NumberSections=1
TestName=Chapter 5 Review
TestCategory=Test
TestHeader=Answer every question.~!~@!a1~Show your work.
SHARE=0
[Section1]
N=Vocabulary
D=Match the words
UP=0
P=0.75
NQ=3
[1Quest1]
QT=0
QS=Which planet is closest to the sun?
QC=3
QP=0.75
TAFN=Wingdings Fancy
TAFS=22
QC1TA=1
QC1ANS=Mercury
QC2TA=0
QC2ANS=Vénus
QC3TA=0
[1Quest2]
RANDQ=1
QT=2
QS=Match the capital to its state.
QC=2
QP=3
PVIEW1=0
EPL=0
QC1TA=2
QC1ANS=Austin
QC1ANM=Ohio
QC2TA=1
QC2ANS=Columbus
QC2ANM=Texas
[1Quest3]
QT=4
QS=Crossword
QC=1
CR_CCW=1
CR_CL=18
CR_NR=0
CR_NC=9
MWAC=40
CR_1WS1=1
CR_1WS2=1
CR_1WS4=1
QC1TA=1
QC1ANS=Red planet
QC1ANM=MARS
