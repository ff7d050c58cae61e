[Main]
TestName=Two
