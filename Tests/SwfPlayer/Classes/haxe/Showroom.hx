import cvuic.extensions.Model3D;
import flash.display.MovieClip;
import flash.display.Sprite;

/** Cubes of 60 pixels between a backdrop and a bar. **/
class Showroom extends MovieClip {
	public var upright:Model3D;
	public var turned:Model3D;
	public var satellite:Model3D;
	public var ends = "";

	public function new() {
		super();
		box(0, 0, 480, 320, 0x203040);
		upright = cube(100, 160, 30);
		turned = cube(310, 150, 55);
		turned.rotationX = 30;
		turned.rotationY = 35;
		satellite = cube(0, -2, 0.5);
		upright.addChildNode(satellite);
		box(0, 175, 480, 10, 0xFFFFFF);
		upright.addEventListener("timeline_end", onEnd);
	}

	function onEnd(event:Dynamic):Void {
		ends += event.animatorID + ":" + event.ANIMATIONID + ":" + event.currentClipIndex + " ";
		if (event.animationID == 0)
			(upright : Dynamic).unload();
	}

	public function animate():Void upright.load("cube.bdae", ["rise.bdae", "slide.bdae"]);

	function cube(x:Float, y:Float, scale:Float):Model3D {
		var model = new Model3D();
		model.load("cube.bdae");
		model.x = x;
		model.y = y;
		model.scale = scale;
		addChild(model);
		return model;
	}

	function box(x:Float, y:Float, width:Float, height:Float, color:Int):Void {
		var sprite = new Sprite();
		sprite.graphics.beginFill(color);
		sprite.graphics.drawRect(x, y, width, height);
		addChild(sprite);
	}
}
