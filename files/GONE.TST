[Main]
