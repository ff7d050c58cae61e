[Main]
TestName=One
