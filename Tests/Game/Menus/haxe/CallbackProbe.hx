import boot.Natives;
import flash.display.MovieClip;

/** Calls the game's callbacks for a test, and shows two alert boxes: one that hides itself, one that cannot. The root and
	the first box report the signals that they are given. **/
class CallbackProbe extends TestMenu {
	public function new() {
		super();
		final animated = new MovieClip();
		animated.name = "animatedBox";
		Reflect.setField(animated, "_dir", 1);
		Reflect.setField(animated, "hide", () -> calls += "hide;");
		Reflect.setField(animated, "signal", (value:Dynamic) -> calls += "box " + value + ";");
		addChild(animated);
		final plain = new MovieClip();
		plain.name = "plainBox";
		addChild(plain);
	}

	@:keep public function formatTime(seconds:Dynamic):String return Natives.call.CBGFormatTime(seconds);

	@:keep public function formatEventTime(seconds:Dynamic):String return Natives.call.CBGGetFormattedEventTime(seconds);

	@:keep public function showAlert(movie:Int, path:String, milliseconds:Int):Void
		Natives.call.CBAlertBox_Register(movie, path, milliseconds);

	@:keep public function signal(value:Dynamic):Void calls += "root " + value + ";";

	@:keep public function popUpSignal(movie:Int, path:Dynamic, value:Dynamic):Void Natives.call.CBPopUpSetSignal(movie, path, value);

	@:keep public function visibleBoxes():String {
		var shown = "";
		for (name in ["animatedBox", "plainBox"])
			if (getChildByName(name).visible)
				shown += name + ";";
		return shown;
	}

	@:keep public function showAll():Void {
		for (name in ["animatedBox", "plainBox"])
			getChildByName(name).visible = true;
	}

	@:keep public function stateOfKind(name:Dynamic):Bool return Natives.call.CBIsStateOfKind(name);

	@:keep public function menuInStack(menuId:Int):Bool return Natives.call.CBHasMenuInStack(menuId);

	@:keep public function currentMenuId():Int return Natives.call.CBGetCurrentMenuID();
}
