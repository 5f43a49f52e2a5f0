"""End-to-end tests: the programs run through their console."""
