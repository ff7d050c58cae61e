[Main]
NumberSections=-5
[Section1]
NQ=-1
