"""The bundled career as game-data records, read from the short tables in Content/GameData."""
