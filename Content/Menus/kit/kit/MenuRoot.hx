package kit;

import boot.Natives;
import flash.display.MovieClip;
import flash.events.Event;

/** The root clip of a menu movie. The game shows a menu with ShowMenuInternal(menu id) and hides it with
	HideMenuInternal(menu id, flag); the hide animation ends with CBMenuFinishTransition, after which the game changes
	state. A subclass builds its screens in `showScreen` and takes them down in `hideScreen`. **/
class MenuRoot extends MovieClip {
	/** The script id of the menu on screen; -1 when none. **/
	public var currentMenu:Int = -1;

	var fadeStep = 0;
	var fadeDirection = 0;

	public function new() {
		super();
		addEventListener(Event.ENTER_FRAME, _ -> stepFade());
	}

	@:keep public function ShowMenuInternal(menuId:Int):Void {
		currentMenu = menuId;
		visible = true;
		mouseChildren = true;
		showScreen(menuId);
		fadeDirection = 1;
		fadeStep = 0;
		alpha = 0;
	}

	@:keep public function HideMenuInternal(menuId:Int, flag:Bool):Void {
		// A menu on its way out takes no more presses: a second press of a purchase or a race start would run it again.
		mouseChildren = false;
		fadeDirection = -1;
		fadeStep = 0;
	}

	/** The platform's back button. **/
	@:keep public function goBack():Void Natives.call.CBHideMenu();

	function showScreen(menuId:Int):Void {}

	function hideScreen(menuId:Int):Void {}

	function stepFade():Void {
		if (fadeDirection == 0)
			return;
		fadeStep++;
		final done = fadeStep >= Look.TRANSITION_FRAMES;
		final shown = done ? 1.0 : fadeStep / Look.TRANSITION_FRAMES;
		alpha = fadeDirection > 0 ? shown : 1.0 - shown;
		if (!done)
			return;
		final hiding = fadeDirection < 0;
		fadeDirection = 0;
		if (hiding) {
			visible = false;
			hideScreen(currentMenu);
			currentMenu = -1;
			Natives.call.CBMenuFinishTransition();
		}
	}
}
