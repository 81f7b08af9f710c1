"""What the engine's GUI toolkit carries: its built-in font and GUI files."""
