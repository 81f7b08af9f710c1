import boot.Natives;

/** The currency bar: what the game tells it. **/
class BarTestMenu extends TestMenu {
	public function toggleFreemiumBarVisibility(shown:Bool):Void calls += "visible " + shown + ";";

	public function SetFreemiumBarType(type:String):Void calls += "type " + type + ";";

	public function callFreemiumBarOnNewMenu(menuId:Int):Void calls += "menu " + menuId + ";";

	public function GetActivePopupsCount():Int return 2;

	override function press():Void Natives.call.CBTestTouch("bar");
}
