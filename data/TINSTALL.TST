[Tests]
NT=2
[TEST1]
FN=TEST\CELLSQZ.TST
N=Cells and Living Things
C=Quiz
[TEST2]
FN=TEST\FRACTHW.TST
N=Adding Fractions
C=Homework
[REPORTSs]
NT=2
[REPORTS1]
FN=REPORTS\GRADEBK.RPT
N=Gradebook
C=
[REPORTS2]
FN=REPORTS\LESSONPL.RPT
N=Lesson Plan
C=
[GBOOKSs]
NT=1
[GBOOKS1]
FN=GBOOKS\SCIENCE7.CSF
N=Science 7 - Period 2
C=Science
