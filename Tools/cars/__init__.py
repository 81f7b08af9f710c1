"""Turns the descriptions in Content/Cars into the files of a car."""
