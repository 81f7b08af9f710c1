"""The synthesiser that turns Content/Sounds into the game's sound pack."""
