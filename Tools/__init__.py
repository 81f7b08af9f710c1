"""Turns the sources in Content/ into the files that the game loads."""
