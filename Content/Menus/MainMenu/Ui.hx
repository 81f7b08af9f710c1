import boot.Natives;
import flash.display.Sprite;
import flash.events.MouseEvent;
import kit.Label;
import kit.Look;
import kit.Panel;
import kit.RaceTypes;
import kit.TutorialStep;

/** What the main menu's screens share: placing, labels whose alignment holds, the race types' names and the calls
	of the game that may be missing. **/
class Ui {
	/** The menu ids of the screens, as the game's tables give them. **/
	public static inline var HOME = 101;
	public static inline var CAREER = 102;
	public static inline var EVENTS = 103;
	public static inline var PRE_RACE = 104;
	public static inline var DAILY = 110;
	public static inline var GARAGE = 201;
	public static inline var DEALER = 206;
	/** The pause menu's settings, which open over the main menu too. **/
	public static inline var SETTINGS = 402;
	/** The multiplayer hub and the player's profile, each a movie of its own. **/
	public static inline var MULTIPLAYER = 606;
	public static inline var PLAYER_PROFILE = 901;
	public static inline var RACE_LOAD = 301;
	/** The running time-limited event over its prize car, and its races. **/
	public static inline var EVENT = 115;
	public static inline var EVENT_RACES = 107;

	/** The top of the area below the currency bar. **/
	public static inline var TOP = 84;

	public static function raceType(type:Int):String return RaceTypes.name(type);

	public static function raceRule(type:Int):String return RaceTypes.goal(type);

	public static function put(parent:Sprite, child:Sprite, x:Float, y:Float, ?name:String):Sprite {
		if (name != null)
			child.name = name;
		child.x = x;
		child.y = y;
		parent.addChild(child);
		return child;
	}

	/** A label whose lines keep `align` within its width. **/
	public static function label(text:String, width:Float, size:Int, colour:Int, align = "left", heavy = false, fit = false):Label {
		final line = new Label(text, width, size, colour, align, heavy, fit);
		final field:Dynamic = line.getChildAt(0);
		final format:Dynamic = field.getTextFormat();
		format.align = align;
		field.setTextFormat(format);
		return line;
	}

	/** A plate that answers a press, named for the scripts that drive the menus. **/
	public static function pressable(name:String, width:Float, height:Float, colour:Int, onPress:Void->Void):Sprite {
		final plate = new Sprite();
		plate.name = name;
		final back = new Panel(width, height, colour, 1.0);
		plate.addChild(back);
		final hitzone = new Sprite();
		hitzone.name = "hitzone";
		hitzone.graphics.beginFill(0, 0);
		hitzone.graphics.drawRect(0, 0, width, height);
		hitzone.graphics.endFill();
		plate.addChild(hitzone);
		plate.addEventListener(MouseEvent.MOUSE_DOWN, _ -> back.paint(Look.ACCENT_PRESSED, 1.0));
		plate.addEventListener(MouseEvent.MOUSE_UP, _ -> back.paint(colour, 1.0));
		plate.addEventListener(MouseEvent.MOUSE_OUT, _ -> back.paint(colour, 1.0));
		plate.addEventListener(MouseEvent.CLICK, _ -> onPress());
		return plate;
	}

	/** Texts of the game come as numbers or strings; nothing reads as "". **/
	public static function text(value:Dynamic):String return value == null ? "" : Std.string(value);

	public static function number(value:Dynamic):Int return value == null ? 0 : Std.int(value);

	public static function offers(name:String):Bool return Reflect.field(Natives.call, name) != null;

	/** The text without its markup. **/
	public static function plain(text:String):String {
		var out = "";
		var inTag = false;
		for (i in 0...text.length) {
			final c = text.charAt(i);
			if (c == "<")
				inTag = true;
			else if (c == ">")
				inTag = false;
			else if (!inTag)
				out += c;
		}
		return out;
	}

	public static function ordinal(place:Int):String {
		final tens = place % 100;
		final suffix = tens >= 11 && tens <= 13 ? "TH" : switch (place % 10) {
			case 1: "ST";
			case 2: "ND";
			case 3: "RD";
			default: "TH";
		};
		return place + suffix;
	}

	/** The menu tutorial's step on screen, or `TutorialStep.NONE`. **/
	public static function tutorialStep():Int
		return offers("CBGetActiveMenuTutorial") ? number(Natives.call.CBGetActiveMenuTutorial()) : TutorialStep.NONE;

	/** The step is taught by the move that the player has just made. **/
	public static function passTutorial(step:Int):Void {
		if (tutorialStep() == step)
			Natives.call.CBSetMenuTutorialPassed(step);
	}

	/** A back button of the screen's own, while the bar's is locked. **/
	public static function backWhileBarLocked(parent:Sprite):Void {
		final step = tutorialStep();
		if (step != TutorialStep.NONE && step <= TutorialStep.LAST_STEP_LOCKING_BAR)
			put(parent, new kit.Button("btnBack", "BACK", () -> Natives.call.CBHideMenu(), 200), 40, 668);
	}

	/** A line that tells the player what the tutorial's step asks. **/
	public static function hint(parent:Sprite, text:String, x:Float, y:Float, width:Float):Void {
		final box = new Sprite();
		box.addChild(new Panel(width, 64, Look.ACCENT, 1.0));
		put(box, label(text, width - 24, Look.TEXT_SMALL, Look.INK_DARK, "center", true), 12, 8);
		put(parent, box, x, y, "tutorialHint");
	}

	/** A title line across the stage. **/
	public static function title(parent:Sprite, text:String, y:Float):Void {
		put(parent, label(text, Look.STAGE_WIDTH - 80, Look.TITLE, Look.ACCENT, "center", true, true), 40, y, "title");
	}
}
