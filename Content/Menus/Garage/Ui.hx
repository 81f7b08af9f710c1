import flash.display.Sprite;
import kit.Label;
import kit.Look;

/** Layout and wording that the garage's screens share. **/
class Ui {
	/** Where the screens stand on the stage: a column on the left for lists and figures, one on the right for
		actions, and the car between them. **/
	public static inline var TOP = 84;
	public static inline var LEFT_X = 24;
	public static inline var LEFT_WIDTH = 360;
	public static inline var RIGHT_WIDTH = 300;
	public static inline var RIGHT_X = 1024 - 24 - 300;
	public static inline var BOTTOM = 744;
	public static inline var PAD = 20;

	public static final CATEGORIES = ["ENGINE", "BRAKES", "SUSPENSION", "GEARBOX"];
	/** By the car data's drivetrain code: 1 all-wheel, 2 front-wheel, 3 rear-wheel drive. **/
	public static final DRIVETRAINS = ["", "ALL-WHEEL DRIVE", "FRONT-WHEEL DRIVE", "REAR-WHEEL DRIVE"];

	public static function put(parent:Sprite, child:Sprite, x:Float, y:Float, ?name:String):Sprite {
		if (name != null)
			child.name = name;
		child.x = x;
		child.y = y;
		parent.addChild(child);
		return child;
	}

	/** A line of text that shrinks to stay within its width. **/
	public static function line(parent:Sprite, text:String, x:Float, y:Float, width:Float, ?size:Int, ?colour:Int,
			heavy = false, ?name:String, ?align:String):Label {
		final label = new Label(text, width, size == null ? Look.TEXT : size, colour == null ? Look.INK : colour,
			align == null ? "left" : align, heavy, true);
		put(parent, label, x, y, name);
		return label;
	}

	/** "12,000". **/
	public static function number(value:Int):String {
		final negative = value < 0;
		var rest = negative ? -value : value;
		var text = "";
		do {
			final group = rest % 1000;
			rest = Std.int(rest / 1000);
			final digits = Std.string(group);
			text = (rest > 0 ? (group < 10 ? "00" : group < 100 ? "0" : "") + digits : digits) + (text == "" ? "" : "," + text);
		} while (rest > 0);
		return (negative ? "-" : "") + text;
	}

	/** "12,000 COINS" or "40 CASH"; price type 0 is coins. **/
	public static function price(amount:Int, priceType:Int):String {
		return number(amount) + (priceType == 0 ? " COINS" : " CASH");
	}

	public static function priceColour(priceType:Int):Int return priceType == 0 ? Look.ACCENT : Look.GOOD;

	/** "03:25" or "1:02:03". **/
	public static function duration(seconds:Int):String {
		if (seconds <= 0)
			return "00:00";
		final hours = Std.int(seconds / 3600);
		final minutes = Std.int(seconds / 60) % 60;
		final rest = seconds % 60;
		final tail = two(minutes) + ":" + two(rest);
		return hours > 0 ? hours + ":" + tail : tail;
	}

	static function two(value:Int):String return value < 10 ? "0" + value : Std.string(value);

	public static function carName(brand:String, model:String):String {
		if (brand == null || brand == "")
			return model == null ? "" : model;
		return brand + " " + model;
	}
}
