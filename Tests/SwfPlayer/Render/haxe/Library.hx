// The symbols of the library that fixtures.py writes.

@:bind class Backdrop extends flash.display.MovieClip {}

@:bind class Plate extends flash.display.MovieClip {}

@:bind class Chequers extends flash.display.BitmapData {}
