"""What a circuit looks like: its ground, land, buildings, trees and sky, with their light baked in."""
