// The game library (behaviour components live beside this file and in the other game folders).
