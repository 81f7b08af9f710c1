import Library;
import flash.display.Bitmap;
import flash.display.DisplayObject;
import flash.display.MovieClip;
import flash.display.Sprite;

/** Gradients and a bitmap from the library, and shapes drawn by script. */
class Menu extends MovieClip {
	public function new() {
		super();
		addChild(new Backdrop());
		for (row in 0...3)
			put(new Plate(), 30, 40 + row * 80);

		var flag = new Bitmap(new Chequers(0, 0));
		put(flag, 360, 40);

		var dial = new Sprite();
		var pen = dial.graphics;
		pen.lineStyle(4, 0xFFFFFF);
		pen.beginFill(0x102030);
		pen.drawCircle(0, 0, 70);
		pen.endFill();
		pen.lineStyle();
		pen.beginFill(0xFF3020);
		pen.moveTo(-6, 6);
		pen.lineTo(42, -42);
		pen.lineTo(8, 6);
		pen.curveTo(0, 16, -6, 6);
		pen.endFill();
		put(dial, 360, 210);
	}

	function put(object:DisplayObject, x:Float, y:Float) {
		object.x = x;
		object.y = y;
		addChild(object);
	}
}
