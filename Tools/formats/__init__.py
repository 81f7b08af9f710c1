"""Writers of the game's file formats. They share no code with the C++ readers, so each checks the other."""
