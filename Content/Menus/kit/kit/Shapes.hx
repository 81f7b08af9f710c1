package kit;

import flash.display.Graphics;

/** Outlines that the player's canvas lacks. **/
class Shapes {
	/** A filled rectangle with rounded corners; the fill must have begun. **/
	public static function roundRect(pen:Graphics, x:Float, y:Float, width:Float, height:Float, radius:Float):Void {
		final r = Math.min(radius, Math.min(width, height) / 2);
		pen.moveTo(x + r, y);
		pen.lineTo(x + width - r, y);
		pen.curveTo(x + width, y, x + width, y + r);
		pen.lineTo(x + width, y + height - r);
		pen.curveTo(x + width, y + height, x + width - r, y + height);
		pen.lineTo(x + r, y + height);
		pen.curveTo(x, y + height, x, y + height - r);
		pen.lineTo(x, y + r);
		pen.curveTo(x, y, x + r, y);
	}
}
