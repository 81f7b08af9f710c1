import flash.display.Sprite;
import kit.Button;
import kit.Label;
import kit.Look;

/** One setting on a line: its name, its value, and buttons that step it down and up. **/
class Stepper extends Sprite {
	public static inline var WIDTH = 720;
	public static inline var HEIGHT = 60;
	static inline var BUTTON = 64;
	static inline var VALUE_WIDTH = 260;

	final value:Label;
	final down:Button;
	final up:Button;

	public function new(name:String, caption:String, onStep:Int->Void) {
		super();
		this.name = name;
		final title = new Label(caption, WIDTH - VALUE_WIDTH - 2 * BUTTON - 3 * Look.GAP, Look.TEXT, Look.INK, "left", true, true);
		title.y = (HEIGHT - Look.TEXT * 1.3) / 2;
		addChild(title);
		down = new Button("btnDown", "<", () -> onStep(-1), BUTTON, HEIGHT - 8);
		down.x = WIDTH - VALUE_WIDTH - 2 * BUTTON - Look.GAP;
		down.y = 4;
		addChild(down);
		value = new Label("", VALUE_WIDTH, Look.TEXT, Look.ACCENT, "center", true, true);
		value.x = WIDTH - VALUE_WIDTH - BUTTON - Look.GAP / 2;
		value.y = (HEIGHT - Look.TEXT * 1.3) / 2;
		addChild(value);
		up = new Button("btnUp", ">", () -> onStep(1), BUTTON, HEIGHT - 8);
		up.x = WIDTH - BUTTON;
		up.y = 4;
		addChild(up);
	}

	public function show(text:String):Void value.text = text;
}
