import flash.display.Bitmap;
import flash.display.BitmapData;
import flash.display.MovieClip;
import flash.display.Sprite;
import flash.filters.BitmapFilter;
import flash.filters.ColorMatrixFilter;
import flash.filters.DisplacementMapFilter;

/** What only scripts can ask for: drawing into bitmaps, their filters, alpha masks and 3D. */
class Effects extends MovieClip {
	var picture:BitmapData;

	public function new() {
		super();

		picture = new BitmapData(30, 20);
		picture.getPixel(0, 0);
		picture.draw(box(0, 0, 30, 10, 0xFF8000, 1));
		addChild(new Bitmap(picture));

		var tiled = new Sprite();
		tiled.graphics.beginBitmapFill(picture);
		tiled.graphics.drawRect(0, 40, 90, 40);
		addChild(tiled);

		// Red 192 moves the picture by a quarter of the scale.
		var map = new BitmapData(64, 64);
		map.draw(box(0, 0, 64, 64, 0xC08000, 1));
		var shifted = box(100, 0, 20, 40, 0xFF0000, 1);
		shifted.addChild(box(120, 0, 20, 40, 0x00FF00, 1));
		var filters:Array<BitmapFilter> = [
			new DisplacementMapFilter(map, null, 1, 2, 40, 40),
			new ColorMatrixFilter([1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 128, 0, 0, 0, 1, 0])
		];
		shifted.filters = filters;
		addChild(shifted);

		var veil = box(220, 0, 40, 20, 0, 0.5);
		var veiled = box(200, 0, 40, 40, 0xFFFFFF, 1);
		veil.cacheAsBitmap = true;
		veiled.cacheAsBitmap = true;
		addChild(veil);
		addChild(veiled);
		veiled.mask = veil;

		var turned = box(-100, -20, 200, 40, 0x0000FF, 1);
		turned.x = 240;
		turned.y = 160;
		turned.rotationY = 60;
		addChild(turned);
	}

	public function pixelAt(x:Int, y:Int):Dynamic {
		return (picture : Dynamic).getPixel(x, y);
	}

	function box(x:Float, y:Float, width:Float, height:Float, color:Int, alpha:Float):Sprite {
		var sprite = new Sprite();
		sprite.graphics.beginFill(color, alpha);
		sprite.graphics.drawRect(x, y, width, height);
		return sprite;
	}
}
