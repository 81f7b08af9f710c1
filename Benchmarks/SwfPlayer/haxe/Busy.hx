import flash.display.MovieClip;
import flash.display.Sprite;
import flash.events.Event;
import flash.text.TextField;

/** 200 clips that move and turn every frame, in ten rows, and 20 fields whose numbers change each frame. **/
class Busy extends MovieClip {
	static inline var CLIPS = 200;
	static inline var FIELDS = 20;

	final clips:Array<Sprite> = [];
	final fields:Array<TextField> = [];
	var frame = 0;

	public function new() {
		super();
		for (i in 0...CLIPS) {
			final clip = new Sprite();
			final pen = clip.graphics;
			pen.beginFill(0x204060 + (i % 16) * 0x0C0800);
			pen.drawRect(-20, -12, 40, 24);
			pen.endFill();
			clip.x = 40 + (i % 20) * 48;
			clip.y = 40 + Std.int(i / 20) * 60;
			clips.push(clip);
			addChild(clip);
		}
		for (i in 0...FIELDS) {
			final field = new TextField();
			final dynamicField:Dynamic = field;
			final format:Dynamic = dynamicField.getTextFormat();
			format.font = "Arial";
			format.size = 18;
			format.color = 0xFFFFFF;
			dynamicField.setTextFormat(format);
			field.width = 200;
			field.height = 28;
			field.x = 20 + (i % 4) * 250;
			field.y = 640 + Std.int(i / 4) * 24;
			fields.push(field);
			addChild(field);
		}
		addEventListener(Event.ENTER_FRAME, onFrame);
	}

	function onFrame(event:Event):Void {
		frame += 1;
		for (i in 0...CLIPS) {
			final clip = clips[i];
			clip.rotation = (frame * 3 + i * 7) % 360;
			clip.y = 40 + Std.int(i / 20) * 60 + (frame + i) % 10;
		}
		for (i in 0...FIELDS)
			fields[i].text = "Lap " + (frame % 100) + " / " + (i + 1) + ": " + (frame * 37 + i * 1013) % 100000;
	}

	public function frames():Int return frame;
}
