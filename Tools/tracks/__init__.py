"""Turns the short description of a circuit into its geometry and the files that cars drive by."""
