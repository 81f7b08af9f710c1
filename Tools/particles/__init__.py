"""The engine's emitters that the generated scenes place: smoke, dust and spray, with the forces that move them."""
