import flash.display.MovieClip;
import flash.display.Sprite;

/** Stands in for the HUD movie: it notes every call of the game, with its arguments. **/
class HudProbe extends MovieClip {
	public static var calls = "";

	public function new() {
		super();
		addChild(new ProbeControls());
	}

	public function takeCalls():String {
		final taken = calls;
		calls = "";
		return taken;
	}

	static function note(name:String, ?arguments:Array<Dynamic>):Void {
		calls += name + "(" + (arguments == null ? "" : arguments.join(",")) + ");";
	}

	public function ShowHUD():Void note("ShowHUD");
	public function HideHUD():Void note("HideHUD");
	public function HideCountDown():Void note("HideCountDown");
	public function ShowGo():Void note("ShowGo");
	public function SetAssists(b:Bool, s:Bool):Void note("SetAssists", [b, s]);
	public function ShowAssistIcons():Void note("ShowAssistIcons");
	public function instantShowAssists():Void note("instantShowAssists");
	public function instantHideAssists():Void note("instantHideAssists");
	public function HideAssistIcons():Void note("HideAssistIcons");
	public function SetSpeed(v:Float):Void note("SetSpeed", [v]);
	public function SetRPM(v:Float):Void {}
	public function SetGear(v:Float):Void {}
	public function SetPosition(p:Float, c:Float):Void note("SetPosition", [p, c]);
	public function SetLaps(l:Float, n:Float):Void note("SetLaps", [l, n]);
	public function SetRival(side:Float, text:Dynamic):Void note("SetRival", [Math.round(side * 100) / 100, text]);
	public function HideRival(side:Float, text:Dynamic):Void note("HideRival");
	public function Set2Timers(a:String, b:String):Void {}
	public function SetTimeLeft(t:String):Void note("SetTimeLeft", [t]);
	public function SetTimeToOvertake(t:String):Void note("SetTimeToOvertake", [t]);
	public function SetOvertake(a:Float, b:Float):Void note("SetOvertake", [a, b]);
	public function SetOvertakeTimeBonus(b:Float):Void note("SetOvertakeTimeBonus", [b]);
	public function HideOvertakeTimeBonus():Void note("HideOvertakeTimeBonus");
	public function SetInfo(t:String):Void note("SetInfo", [t]);
	public function SetInfoColor(k:Float):Void note("SetInfoColor", [k]);
	public function ShowWrongWaySign():Void note("ShowWrongWaySign");
	public function HideWrongWaySign():Void note("HideWrongWaySign");
	public function SetKingOfTheHillInfo(l:Float, r:Float, s:Float, h:Bool):Void note("Hill", [l, r, s, h]);
	public function SetKingOfTheHillAvatar(l:Float, a:String):Void note("Avatar", [l, a]);
	public function HideKingOfTheHillInfo(l:Float):Void note("HideHill", [l]);
	public function InitCameraMode():Void {}
}

/** The clip "MenuHUD". **/
@:keep
class ProbeControls extends Sprite {
	public var forceHide = false;

	public function new() {
		super();
		name = "MenuHUD";
	}

	public function setControlScheme():Void HudProbe.calls += "setControlScheme();";

	public function hideAndDisableAllControlSchemes():Void HudProbe.calls += "hideAndDisableAllControlSchemes();";

	public function instantHideAssists():Void HudProbe.calls += "MenuHUD.instantHideAssists();";
}
