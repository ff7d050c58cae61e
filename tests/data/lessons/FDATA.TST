[Forms]
NumF=3
[Forms1]
FNAME=Tampered Default
NITEMS=1
CAP1=Ignored:
[Forms2]
FNAME=Lab Sheet
NITEMS=2
CAP1=Aim:
CAP2=Method:
[Forms3]
FNAME=Short
NITEMS=1
CAP1=Notes:
