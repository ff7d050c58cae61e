[Main]
NumberSections=1
TestName=Prüfung ∑
[Section1]
N=Teil €
NQ=0
