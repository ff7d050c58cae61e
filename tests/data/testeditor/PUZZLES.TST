[Main]
NumberSections=1
TestName=Cells
TestCategory=Test
TestDate=09-01-2026
[Section1]
N=Cell puzzles
DB=1
NQ=3
[1Quest1]
QT=4
QS=Solve the crossword.
QC=6
QP=6
CR_CCW=0
QC1TA=1
QC1ANS=Holds the cell's DNA
QC1ANM=NUCLEUS
QC2TA=2
QC2ANS=Thin layer around the cell
QC2ANM=MEMBRANE
QC3TA=3
QC3ANS=Jelly that fills the cell
QC3ANM=CYTOPLASM
QC4TA=4
QC4ANS=Makes proteins
QC4ANM=RIBOSOME
QC5TA=5
QC5ANS=Stores water in plant cells
QC5ANM=VACUOLE
QC6TA=6
QC6ANS=Built from amino acids
QC6ANM=PROTEIN
[1Quest2]
QT=5
QS=Find the words.
QC=6
QP=6
MWAC=12
CR_CCW=0
QC1ANS=NUCLEUS
QC2ANS=MEMBRANE
QC3ANS=CYTOPLASM
QC4ANS=RIBOSOME
QC5ANS=VACUOLE
QC6ANS=PROTEIN
[1Quest3]
QT=5
QS=Find the long words.
QC=2
QP=2
MWAC=10
CR_CCW=0
QC1ANS=PHOTOSYNTHESIS
QC2ANS=CELL
