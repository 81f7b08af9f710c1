import boot.Natives;
import flash.display.Sprite;
import flash.events.MouseEvent;
import kit.Button;
import kit.Label;
import kit.Look;

/** Layout and wording that the multiplayer screens share. **/
class Ui {
	/** The top of the area below the currency bar, and the foot of the stage that the screens keep clear. **/
	public static inline var TOP = 84;
	public static inline var BOTTOM = 744;
	public static inline var MARGIN = 24;
	public static inline var PAD = 20;
	/** A row of a list. **/
	public static inline var ROW_HEIGHT = 64;
	public static inline var BACK_WIDTH = 200;
	/** The player-profile movie's screen. **/
	public static inline var PLAYER_PROFILE = 901;

	public static function put(parent:Sprite, child:Sprite, x:Float, y:Float, ?name:String):Sprite {
		if (name != null)
			child.name = name;
		child.x = x;
		child.y = y;
		parent.addChild(child);
		return child;
	}

	/** A line of text that shrinks to stay within its width. Other players' names go through here too: a label shows
		its text as it stands, never as markup. **/
	public static function line(parent:Sprite, text:String, x:Float, y:Float, width:Float, ?size:Int, ?colour:Int,
			heavy = false, ?name:String, ?align:String):Label {
		final label = new Label(text, width, size == null ? Look.TEXT : size, colour == null ? Look.INK : colour,
			align == null ? "left" : align, heavy, true);
		put(parent, label, x, y, name);
		return label;
	}

	/** A paragraph that breaks its lines within its width. **/
	public static function paragraph(parent:Sprite, text:String, x:Float, y:Float, width:Float, ?size:Int, ?colour:Int,
			?name:String):Label {
		final label = new Label(text, width, size == null ? Look.TEXT : size, colour == null ? Look.INK : colour);
		put(parent, label, x, y, name);
		return label;
	}

	/** The screen's title, at its top left. **/
	public static function title(parent:Sprite, text:String, ?x:Float, ?width:Float):Void
		line(parent, text, x == null ? MARGIN : x, TOP, width == null ? 600 : width, Look.TITLE, Look.ACCENT, true, "title");

	/** The way back to the screen before, at the stage's bottom left. **/
	public static function back(parent:Sprite):Button {
		final button = new Button("mc_btn_back", "BACK", () -> Natives.call.CBHideMenu(), BACK_WIDTH);
		put(parent, button, MARGIN, BOTTOM - Look.BUTTON_HEIGHT);
		return button;
	}

	/** A plate that answers a press, with a "hitzone" child that takes the touches; the caller draws its face. **/
	public static function pressable(width:Float, height:Float, onPress:Void->Void):Sprite {
		final plate = new Sprite();
		final hitzone = new Sprite();
		hitzone.name = "hitzone";
		hitzone.graphics.beginFill(0, 0);
		hitzone.graphics.drawRect(0, 0, width, height);
		hitzone.graphics.endFill();
		plate.addChild(hitzone);
		// The plate takes the touches on whatever its face holds.
		plate.mouseChildren = false;
		plate.addEventListener(MouseEvent.CLICK, _ -> onPress());
		return plate;
	}

	public static function go(menuId:Int):Void Natives.call.CBShowMenu(menuId);

	/** The player-profile screen of the player of that credential, which the game reads first; "" for the player's
		own. **/
	public static function openProfile(credential:String):Void {
		if (credential == "")
			Natives.call.CBGSetMenuPlayerProfileMode(1);
		else
			Natives.call.CBGSetMenuPlayerProfileMode(0, credential);
		go(PLAYER_PROFILE);
	}

	/** Values of the game come as numbers, strings or nothing; nothing reads as "", 0 or false. **/
	public static function text(value:Dynamic):String return value == null ? "" : Std.string(value);

	public static function number(value:Dynamic):Int return value == null ? 0 : Std.int(value);

	public static function flag(value:Dynamic):Bool return value == true;

	/** "12,000". **/
	public static function grouped(value:Int):String {
		final negative = value < 0;
		var rest = negative ? -value : value;
		var out = "";
		do {
			final group = rest % 1000;
			rest = Std.int(rest / 1000);
			final digits = Std.string(group);
			out = (rest > 0 ? (group < 10 ? "00" : group < 100 ? "0" : "") + digits : digits) + (out == "" ? "" : "," + out);
		} while (rest > 0);
		return (negative ? "-" : "") + out;
	}

	/** "300 COINS" or "4 CASH"; price type 0 is coins. **/
	public static function price(amount:Int, priceType:Int):String
		return grouped(amount) + (priceType == 0 ? " COINS" : " CASH");

	public static function offers(name:String):Bool return Reflect.field(Natives.call, name) != null;

	/** A track's name in the player's language; "" for an unknown track. **/
	public static function trackName(trackId:Int):String
		return offers("CBGGetTrackNameString") ? text(Natives.call.CBGGetTrackNameString(trackId)) : "";

	/** A car's model name; "" for an unknown car. **/
	public static function carName(carId:Int):String
		return offers("CBGGetCarModelName") ? text(Natives.call.CBGGetCarModelName(carId)) : "";

	/** Gold, silver and bronze medals, as "3 GOLD  1 SILVER  0 BRONZE". **/
	public static function medals(gold:Int, silver:Int, bronze:Int):String
		return gold + " GOLD   " + silver + " SILVER   " + bronze + " BRONZE";

	/** "+450" or "-12". **/
	public static function signed(value:Int):String return (value > 0 ? "+" : "") + value;
}
