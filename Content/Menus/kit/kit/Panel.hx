package kit;

import flash.display.Sprite;

/** A rounded plate behind a group of widgets. **/
class Panel extends Sprite {
	public final panelWidth:Float;
	public final panelHeight:Float;

	public function new(width:Float, height:Float, ?colour:Int, ?alpha:Float) {
		super();
		panelWidth = width;
		panelHeight = height;
		paint(colour == null ? Look.PANEL : colour, alpha == null ? Look.PANEL_ALPHA : alpha);
	}

	public function paint(colour:Int, alpha:Float):Void {
		graphics.clear();
		graphics.beginFill(colour, alpha);
		Shapes.roundRect(graphics, 0, 0, panelWidth, panelHeight, Look.CORNER);
		graphics.endFill();
	}
}
