package kit;

import flash.display.Sprite;

/** A track that fills from the left; `value` runs from 0 to 1. **/
class ProgressBar extends Sprite {
	public var value(default, set):Float = 0;

	final track:Panel;
	final fill = new Sprite();
	final barWidth:Float;
	final barHeight:Float;

	public function new(width:Float, ?height:Float, ?colour:Int) {
		super();
		barWidth = width;
		barHeight = height == null ? Look.BAR_HEIGHT : height;
		track = new Panel(barWidth, barHeight, Look.PANEL_RAISED, 1.0);
		addChild(track);
		fill.name = "fill";
		addChild(fill);
		paintFill(colour == null ? Look.ACCENT : colour);
		mouseEnabled = false;
	}

	function paintFill(colour:Int):Void {
		fill.graphics.clear();
		fill.graphics.beginFill(colour);
		Shapes.roundRect(fill.graphics, 0, 0, barWidth, barHeight, barHeight / 2);
		fill.graphics.endFill();
		fill.scaleX = value;
	}

	function set_value(v:Float):Float {
		value = v < 0 ? 0 : v > 1 ? 1 : v;
		fill.scaleX = value;
		fill.visible = value > 0;
		return value;
	}
}
