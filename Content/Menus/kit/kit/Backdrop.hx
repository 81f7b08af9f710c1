package kit;

import flash.display.Sprite;

/** The plate behind a screen that the game shows without the showroom: it reaches past the stage's sides, so that a
	wider screen shows no black bars either, and its light falls from above, in bands that grow darker towards the
	floor, so that no edge runs through the panels that stand on it. **/
class Backdrop extends Sprite {
	static inline var BANDS = 24;

	public function new() {
		super();
		name = "backdrop";
		graphics.beginFill(Look.INK_DARK, 1.0);
		graphics.drawRect(-Look.STAGE_WIDTH, 0, 3 * Look.STAGE_WIDTH, Look.STAGE_HEIGHT);
		graphics.endFill();
		for (band in 0...BANDS) {
			graphics.beginFill(Look.PANEL_RAISED, 0.5 * (1 - band / BANDS));
			graphics.drawRect(-Look.STAGE_WIDTH, band * Look.STAGE_HEIGHT / BANDS, 3 * Look.STAGE_WIDTH, Look.STAGE_HEIGHT / BANDS + 1);
			graphics.endFill();
		}
		mouseEnabled = false;
	}
}
