import boot.Natives;
import flash.events.MouseEvent;
import kit.Button;
import kit.MenuRoot;
/** A menu whose one button, over the whole stage, asks for the next screen; what it is told, it reports. **/
class TestMenu extends MenuRoot {
	final button:Button;
	var calls = "";

	public function new() {
		super();
		button = new Button("next", "Next", press, 1024, 768);
		addChild(button);
	}

	function press():Void {}

	override function showScreen(menuId:Int):Void calls += "show " + menuId + ";";

	override function hideScreen(menuId:Int):Void calls += "hidden " + menuId + ";";

	@:keep override public function HideMenuInternal(menuId:Int, flag:Bool):Void {
		calls += "hide " + menuId + " " + flag + ";";
		super.HideMenuInternal(menuId, flag);
	}

	@:keep public function takeCalls():String {
		final taken = calls;
		calls = "";
		return taken;
	}
}
