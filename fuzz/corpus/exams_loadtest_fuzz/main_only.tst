[Main]
NumberSections=0
NF=2
F1=Name
F2=ID
