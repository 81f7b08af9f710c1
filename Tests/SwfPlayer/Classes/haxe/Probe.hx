import flash.display.Loader;
import flash.display.MovieClip;
import flash.events.Event;
import flash.geom.Matrix;
import flash.geom.Point;
import flash.geom.Rectangle;
import flash.media.Video;
import flash.net.URLRequest;
import flash.utils.Dictionary;

/** Each public method uses some built-in classes and notes what it saw. **/
class Probe extends MovieClip {
	public var loader:Loader;

	var log = "";
	var interval:Int;

	public function takeLog():String {
		var taken = log;
		log = "";
		return taken;
	}

	function note(values:Array<Dynamic>):Void log += values.join(",") + " ";

	function notePoint(point:Point):Void note([Math.round(point.x), Math.round(point.y)]);

	function noteRect(rect:Rectangle):Void note([rect.left, rect.top, rect.right, rect.bottom]);

	public function points():Void {
		var point = new Point(3, 4);
		note([point.length]);
		notePoint(point.add(new Point(1, 1)).subtract(new Point(0, 2)));
		point.normalize(10);
		notePoint(point);
		notePoint(new Point());
	}

	public function matrices():Void {
		notePoint(new Matrix(1, 2, 3, 4, 5, 6).transformPoint(new Point(1, 1)));
		var matrix = new Matrix();
		matrix.translate(1, 1);
		matrix.scale(2, 3);
		note([matrix.tx, matrix.ty]);
		matrix.rotate(Math.PI / 2);
		notePoint(matrix.transformPoint(new Point(4, 1)));
		var inverse = matrix.clone();
		inverse.invert();
		matrix.concat(inverse);
		notePoint(matrix.transformPoint(new Point(7, 9)));
		matrix.tx = 1e60;
		note([matrix.tx]);
	}

	public function rectangles():Void {
		var rect = new Rectangle(10, 20, 30, 40);
		note([rect.contains(40, 60), rect.containsPoint(new Point(9, 20)), rect.containsRect(new Rectangle(10, 20, 5, 41))]);
		noteRect(rect.intersection(new Rectangle(40, 0, 10, 30)));
		noteRect(rect.intersection(new Rectangle(41, 0, 10, 30)));
		rect.x = 0;
		rect.height = 5;
		note([rect.width, rect.bottom]);
	}

	public function dictionaries():Void {
		var table:Dynamic = new Dictionary();
		var first:Dynamic = {}, second:Dynamic = {};
		untyped {
			table[first] = "a";
			table[second] = "b";
			table[1] = "c";
			note([table[first], table[second], table["1"]]);
		}
	}

	public function reflection():Void {
		var name:String = untyped __global__["flash.utils.getQualifiedClassName"](new Point());
		note([name, untyped __global__["flash.utils.getQualifiedClassName"](5)]);
		note([untyped __global__["flash.utils.getDefinitionByName"](name) == Point]);
		note([untyped __global__["flash.utils.getDefinitionByName"]("flash.geom::Point") == null]);
	}

	public function videos():Void {
		var video = new Video(100);
		addChild(video);
		note([width, height]);
	}

	public function startTimers():Void {
		interval = untyped __global__["flash.utils.setInterval"](note, 1, ["tick"]);
		untyped __global__["flash.utils.setTimeout"](note, 0, ["once"]);
		untyped __global__["flash.utils.setTimeout"](note, "soon", ["never"]);
	}

	public function stopTimers():Void untyped __global__["flash.utils.clearTimeout"](interval);

	public function load(url:String):Void {
		if (loader == null) {
			loader = new Loader();
			loader.contentLoaderInfo.addEventListener(Event.COMPLETE, onComplete);
			addChild(loader);
		}
		loader.load(new URLRequest(url));
		note([loader.numChildren]);
	}

	function onComplete(_):Void note(["complete", loader.numChildren]);

	public function describePage():Void {
		var page:Dynamic = loader.content;
		note([page.car, page.root == page, loader.contentLoaderInfo.parameters.odd == null]);
	}
}
