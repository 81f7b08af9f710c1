package kit;

import flash.display.Sprite;

/** A row of stars, `earned` of them filled, drawn so that no face needs the glyph. **/
class Stars extends Sprite {
	public function new(earned:Int, count:Int, ?size:Float, ?colour:Int) {
		super();
		final side = size == null ? 22.0 : size;
		final fill = colour == null ? Look.ACCENT : colour;
		for (i in 0...count)
			star(i * (side + 4), 0, side, i < earned ? fill : Look.PANEL_RAISED);
		mouseEnabled = false;
	}

	function star(x:Float, y:Float, side:Float, colour:Int):Void {
		final outer = side / 2;
		final inner = outer * 0.45;
		final cx = x + outer;
		final cy = y + outer;
		graphics.beginFill(colour, 1.0);
		for (point in 0...10) {
			final radius = point % 2 == 0 ? outer : inner;
			final angle = -Math.PI / 2 + point * Math.PI / 5;
			final px = cx + Math.cos(angle) * radius;
			final py = cy + Math.sin(angle) * radius;
			if (point == 0)
				graphics.moveTo(px, py);
			else
				graphics.lineTo(px, py);
		}
		graphics.lineTo(cx, cy - outer);
		graphics.endFill();
	}
}
