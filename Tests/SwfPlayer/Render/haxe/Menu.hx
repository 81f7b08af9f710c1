import Library;
import boot.Natives;
import flash.display.Bitmap;
import flash.display.DisplayObject;
import flash.display.MovieClip;
import flash.display.Sprite;
import flash.events.MouseEvent;
import flash.text.TextField;

/** Gradients and a bitmap from the library, shapes drawn by script, a title and three labelled buttons. **/
class Menu extends MovieClip {
	final title = label("SPEEDHALL", 28, 0xFFFFFF);
	var presses = 0;

	public function new() {
		super();
		addChild(new Backdrop());
		put(title, 28, 2);
		for (row in 0...3) {
			final plate = new Plate();
			plate.name = "plate" + row;
			plate.addChild(label(["RACE", "GARAGE", "CREW"][row], 22, 0x201008));
			plate.getChildAt(plate.numChildren - 1).x = 10;
			plate.getChildAt(plate.numChildren - 1).y = 12;
			plate.addEventListener(MouseEvent.CLICK, onPress);
			put(plate, 30, 40 + row * 80);
		}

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

	/** What the host reads back: the title's text and how many presses reached the game. **/
	public function describe():String return title.text + " " + presses;

	public function retitle(text:String):Void title.text = text;

	function onPress(event:MouseEvent):Void {
		presses += 1;
		(this : Dynamic).CBPressed(event.currentTarget.name);
	}

	function put(object:DisplayObject, x:Float, y:Float) {
		object.x = x;
		object.y = y;
		addChild(object);
	}

	static function label(text:String, size:Int, colour:Int):TextField {
		final field = new TextField();
		final dynamicField:Dynamic = field;
		final format:Dynamic = dynamicField.getTextFormat();
		format.font = "Arial";
		format.size = size;
		format.color = colour;
		dynamicField.setTextFormat(format);
		field.width = 300;
		field.height = size * 1.5;
		field.selectable = false;
		field.mouseEnabled = false;
		field.text = text;
		return field;
	}
}
