package kit;

import boot.Natives;
import flash.display.Loader;
import flash.display.Sprite;
import flash.net.URLRequest;

/** A team's badge: a disc of its first colour within a ring of its second, and its logo's emblem over them. The
	game knows the logos and the colours: it is asked by the logo's id and the colours' numbers, as the team stores
	them. Without the emblem's picture the badge shows the logo's number. **/
class TeamBadge extends Sprite {
	/** The side of the emblems' pictures, in pixels. **/
	static inline var PICTURE = 128;

	function new() super();

	/** The badge of a team, by what the team stores: its logo's id and its colours' numbers. **/
	public static function forTeam(logoId:Int, colour1:Int, colour2:Int, size:Float):TeamBadge {
		final found:Dynamic = call("CBMenu_TeamCreate_TeamLogoUpdateByObjId", {clan_logo_obj_id: logoId});
		final index = found == null ? 0 : Std.int(found.clan_logo_idx);
		return of(call("CBMenu_TeamCreate_TeamLogoUpdateByIdx", {clan_logo_idx: index, clan_col1: colour1, clan_col2: colour2}), index,
			size);
	}

	/** The badge of a row of the teams' board, which names its logo's picture ("" for none) and its colours. **/
	public static function forRow(picture:String, colour1:Int, colour2:Int, size:Float):TeamBadge {
		final look:Dynamic = call("CBMenu_TeamCreate_TeamLogoUpdateByIdx", {clan_logo_idx: 0, clan_col1: colour1, clan_col2: colour2});
		if (look != null)
			look.clan_logo_icon_name = picture;
		return of(look, -1, size);
	}

	/** The badge of the logo at that index, from the description of the logo and colours that the game gave. **/
	public static function of(look:Dynamic, logoIndex:Int, size:Float):TeamBadge {
		final badge = new TeamBadge();
		badge.draw(look, logoIndex, size);
		return badge;
	}

	function draw(look:Dynamic, index:Int, size:Float):Void {
		final ring = size * 0.12;
		graphics.beginFill(colour(look, "ColS"), 1.0);
		Shapes.roundRect(graphics, 0, 0, size, size, size / 2);
		graphics.endFill();
		graphics.beginFill(colour(look, "ColP"), 1.0);
		Shapes.roundRect(graphics, ring, ring, size - 2 * ring, size - 2 * ring, (size - 2 * ring) / 2);
		graphics.endFill();
		final picture = look == null || look.clan_logo_icon_name == null ? "" : Std.string(look.clan_logo_icon_name);
		if (picture != "") {
			final emblem = new Loader();
			emblem.name = "emblem";
			final side = size - 2.6 * ring;
			emblem.scaleX = emblem.scaleY = side / PICTURE;
			emblem.x = emblem.y = (size - side) / 2;
			addChild(emblem);
			emblem.load(new URLRequest(picture));
		} else if (index >= 0) {
			final number = new Label(Std.string(index + 1), size, size > 80 ? Look.TEXT_LARGE : Look.TEXT, Look.INK, "center", true, true);
			number.y = size / 2 - (size > 80 ? 24 : 14);
			addChild(number);
		}
	}

	static function call(name:String, argument:Dynamic):Dynamic {
		final f:Dynamic = Reflect.field(Natives.call, name);
		return f == null ? null : f(argument);
	}

	static function colour(look:Dynamic, prefix:String):Int {
		if (look == null || Reflect.field(look, prefix + "_r") == null)
			return Look.INK_MUTED;
		final r = Std.int(Reflect.field(look, prefix + "_r"));
		final g = Std.int(Reflect.field(look, prefix + "_g"));
		final b = Std.int(Reflect.field(look, prefix + "_b"));
		return (r << 16) | (g << 8) | b;
	}
}
